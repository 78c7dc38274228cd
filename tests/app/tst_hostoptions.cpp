/*
 * Checks HostOptions::parse and HostOptions::usage against argument lists that begin with the
 * program name. Each data-driven slot passes its rows to parse with "/dados" as the second
 * argument. The defaults row shows that the database path then comes out as that folder joined
 * with fornatende.db. A row meant to fail is judged only by a non-empty error, and its other
 * columns are never compared. The options fall into three groups (database and branch, module,
 * shared server and PostgreSQL), and each group has its own slot, so a row states only the fields
 * its group sets.
 */
#include "hostoptions.h"

#include <QTest>

class TestHostOptions : public QObject {
    Q_OBJECT
private slots:
    void parse_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("branch");
        QTest::addColumn<int>("port");
        QTest::addColumn<bool>("fails");
        // With no options, the database is the folder given to parse plus fornatende.db, the
        // branch is empty and the VNC port is 5900.
        QTest::newRow("defaults") << QStringList{"pkg-host"} << "/dados/fornatende.db" << "" << 5900 << false;
        // The branch value is trimmed: " 0003 " comes back as "0003".
        QTest::newRow("database and branch")
            << QStringList{"pkg-host", "--database", "/tmp/x.db", "--filial", " 0003 "}
            << "/tmp/x.db" << "0003" << 5900 << false;
        QTest::newRow("vnc port") << QStringList{"pkg-host", "--vnc-port", "5999"}
                                  << "/dados/fornatende.db" << "" << 5999 << false;
        // 70000 lies outside the 16-bit port range, and the row only asks for an error; its port
        // column is never compared because failing rows return early.
        QTest::newRow("bad port") << QStringList{"pkg-host", "--vnc-port", "70000"}
                                  << "/dados/fornatende.db" << "" << 70000 << true;
        // An option parse does not know, and an option with no value after it, both fail;
        // portugueseHelpAndErrors pins the exact wording of these two.
        QTest::newRow("unknown option") << QStringList{"pkg-host", "--nada"} << "" << "" << 5900 << true;
        QTest::newRow("missing value") << QStringList{"pkg-host", "--database"} << "" << "" << 5900 << true;
    }
    void parse()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, database);
        QFETCH(QString, branch);
        QFETCH(int, port);
        QFETCH(bool, fails);
        const HostOptions o = HostOptions::parse(args, "/dados");
        // A failing row is told apart only by error being non-empty; for such rows the early
        // return skips every other field.
        QCOMPARE(!o.error.isEmpty(), fails);
        if (fails)
            return;
        QCOMPARE(o.databasePath, database);
        QCOMPARE(o.branch, branch);
        QCOMPARE(o.vncPort, port);
        // Without --module or --check-module, the module path stays empty and no check is asked
        // for.
        QVERIFY(o.modulePath.isEmpty());
        QVERIFY(!o.checkModule);
    }

    void moduleOptions_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("modulePath");
        QTest::addColumn<bool>("checkModule");
        // --module alone gives the path without a check, --check-module alone asks for a check
        // with an empty path, and both together set both.
        QTest::newRow("explicit module") << QStringList{"pkg-host", "--module", "/m/lib.so"} << "/m/lib.so" << false;
        QTest::newRow("check the found module") << QStringList{"pkg-host", "--check-module"} << "" << true;
        QTest::newRow("check an explicit module")
            << QStringList{"pkg-host", "--check-module", "--module", "/m/lib.so"} << "/m/lib.so" << true;
    }
    void moduleOptions()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, modulePath);
        QFETCH(bool, checkModule);
        const HostOptions o = HostOptions::parse(args, "/dados");
        // QVERIFY2 prints the parser's own error text if one of these rows is refused.
        QVERIFY2(o.error.isEmpty(), qPrintable(o.error));
        QCOMPARE(o.modulePath, modulePath);
        QCOMPARE(o.checkModule, checkModule);
    }

    // With no language chosen, help and errors are in Portuguese, and usage must not contain the
    // placeholder text executable_name: the program name pkg-host has to appear instead.
    void portugueseHelpAndErrors()
    {
        const QString usage = HostOptions::usage();
        QVERIFY2(usage.startsWith(QStringLiteral("Uso: pkg-host")), qPrintable(usage));
        QVERIFY(!usage.contains(QStringLiteral("executable_name")));
        QVERIFY(usage.contains(QStringLiteral("Opções:")));
        // The unknown option is named without its leading dashes: --nada is reported as nada.
        QCOMPARE(HostOptions::parse({"pkg-host", "--nada"}, "/dados").error, QStringLiteral("Opção desconhecida: nada"));
        QCOMPARE(HostOptions::parse({"pkg-host", "--database"}, "/dados").error,
                 QStringLiteral("Falta o valor da opção --database"));
    }

    void serverOptions_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("pgDatabase");
        QTest::addColumn<int>("pgPort");
        QTest::addColumn<int>("timeout");
        QTest::addColumn<bool>("fails");
        // With no server the defaults hold: URL and PostgreSQL database empty, PostgreSQL port
        // 5432 and server timeout 600.
        QTest::newRow("in process") << QStringList{"pkg-host"} << "" << "" << 5432 << 600 << false;
        QTest::newRow("server and postgres")
            << QStringList{"pkg-host", "--server", "https://compras:7402", "--user", "ana", "--pg-database",
                           "compras", "--pg-port", "5433", "--server-timeout", "30"}
            << "https://compras:7402" << "compras" << 5433 << 30 << false;
        // A server address with no host part (plain "compras") is refused, and so is a PostgreSQL
        // port that is not a number.
        QTest::newRow("address without host") << QStringList{"pkg-host", "--server", "compras"}
                                              << "" << "" << 5432 << 600 << true;
        QTest::newRow("bad postgres port") << QStringList{"pkg-host", "--pg-port", "x"}
                                           << "" << "" << 5432 << 600 << true;
        // PostgreSQL options are accepted only together with --server, and a server timeout of
        // zero is refused.
        QTest::newRow("postgres without a server") << QStringList{"pkg-host", "--pg-database", "compras"}
                                                   << "" << "" << 5432 << 600 << true;
        QTest::newRow("zero timeout") << QStringList{"pkg-host", "--server-timeout", "0"}
                                      << "" << "" << 5432 << 600 << true;
    }
    void serverOptions()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, url);
        QFETCH(QString, pgDatabase);
        QFETCH(int, pgPort);
        QFETCH(int, timeout);
        QFETCH(bool, fails);
        const HostOptions o = HostOptions::parse(args, "/dados");
        QCOMPARE(!o.error.isEmpty(), fails);
        if (fails)
            return;
        // serverUrl is compared through toString, so an unset URL must come out as an empty
        // string.
        QCOMPARE(o.serverUrl.toString(), url);
        QCOMPARE(o.postgres.database, pgDatabase);
        QCOMPARE(o.postgres.port, pgPort);
        QCOMPARE(o.serverTimeoutSeconds, timeout);
    }
};

QTEST_GUILESS_MAIN(TestHostOptions)
#include "tst_hostoptions.moc"
