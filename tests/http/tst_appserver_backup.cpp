// pkg-appserver --backup: a copy of the live SQLite database, taken while a registration
// is under way, opens as a sound database holding the data as it was at one moment.

#include "apiclient.h"
#include "appserverprocess.h"
#include "testdatabase.h"

#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Suppliers 1001 and 1002, all branches through flag "T", region South and lead time 5.
const QVariantList kRegistration{QStringLiteral("_1001_1002_"), QString(), QString(), QStringLiteral("T"),
                                 QStringLiteral("07"), QStringLiteral("_S_"), 5.0};

// The -1 counts and the empty integrity text stay as they are when the copy cannot be opened or
// lacks a table, which keeps that case apart from a count of zero.
struct Copy {
    QString integrity;
    qint64 pairs = -1;
    qint64 users = -1;
};

// Opens the copy on a connection of its own: its integrity check and what it holds.
Copy readCopy(const QString &path)
{
    Copy copy;
    // Putting the path in the connection name gives each copy file its own connection.
    const QString name = QStringLiteral("copia-") + path;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        // Opened read-only, so checking the copy cannot change it.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(QStringLiteral("PRAGMA integrity_check")) && query.next())
                copy.integrity = query.value(0).toString();
            if (query.exec(QStringLiteral("SELECT COUNT(*) FROM FORNATENDE")) && query.next())
                copy.pairs = query.value(0).toLongLong();
            if (query.exec(QStringLiteral("SELECT COUNT(*) FROM USUARIO")) && query.next())
                copy.users = query.value(0).toLongLong();
        }
    }
    // Called after the block, once db is destroyed, so that no handle to the connection remains.
    QSqlDatabase::removeDatabase(name);
    return copy;
}

} // namespace

class TestAppServerBackup : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    // Every database and copy in this test goes into this temporary folder.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void copiesTheLiveDatabaseDuringARegistration()
    {
        std::unique_ptr<TestDatabase> db = TestDatabase::sqlite(m_dir.path(), QStringLiteral("viva"));
        QString error;
        QVERIFY2(db->addUser(QStringLiteral("ana"), QStringLiteral("senha-da-ana"), &error), qPrintable(error));
        AppServerProcess server;
        QVERIFY2(server.start(db->serverOptions(), &error), qPrintable(error));
        ApiClient client(server.baseUrl());
        const QString token = client.token(QStringLiteral("ana"), QStringLiteral("senha-da-ana"));
        QVERIFY(!token.isEmpty());
        // The pair count before the registration, to compare both copies against.
        const qint64 before = db->count(QStringLiteral("SELECT COUNT(*) FROM FORNATENDE"));

        // Another writer holds the database: the registration, sent in full, waits for it
        // inside the server while the copy is taken.
        QVERIFY(db->exec(QStringLiteral("BEGIN IMMEDIATE")));
        // Started without waiting for the answer, so the backup can run while the request is
        // pending.
        QNetworkReply *registration = client.startCall(QStringLiteral("CadAutoAtende"), kRegistration, token);
        QSignalSpy sent(registration, &QNetworkReply::uploadProgress);
        // uploadProgress carries bytes sent and total bytes. The loop waits until they are equal
        // and nonzero, so the whole request has reached the server before the backup runs.
        while (sent.isEmpty() || sent.constLast().at(0) != sent.constLast().at(1) || sent.constLast().at(0) == 0)
            QVERIFY(sent.wait(kWaitLimitMs));
        // The backup runs while the test still holds the write lock, so it has to succeed
        // alongside a waiting writer.
        const AppServerProcess::Result backup =
            AppServerProcess::run(db->serverOptions() + QStringList{QStringLiteral("--backup"), path("durante.db")});
        // Releasing the lock lets the server finish the registration and answer.
        QVERIFY(db->exec(QStringLiteral("ROLLBACK")));
        const ApiReply written = ApiClient::finish(registration);

        QCOMPARE(backup.exitCode, 0);
        QVERIFY2(backup.err.contains(QStringLiteral("gravada em ") + path("durante.db")), qPrintable(backup.err));
        QCOMPARE(written.status, 200);
        QVERIFY2(written.result().value(QStringLiteral("ok")).toBool(), qPrintable(written.message()));
        const qint64 pairs = written.result().value(QStringLiteral("value")).toInteger();
        QVERIFY(pairs > 0);
        const Copy during = readCopy(path("durante.db"));
        QCOMPARE(during.integrity, QStringLiteral("ok"));
        // The only user is ana, added before the server started.
        QCOMPARE(during.users, 1);
        QCOMPARE(during.pairs, before);   // the registration was not committed yet

        // A copy after it holds its pairs; the copy's file is replaced whole.
        QCOMPARE(AppServerProcess::run(db->serverOptions()
                                       + QStringList{QStringLiteral("--backup"), path("durante.db")}).exitCode, 0);
        // The second copy is read from the same file name, so this checks that the old copy's
        // contents were replaced by the new ones.
        const Copy after = readCopy(path("durante.db"));
        QCOMPARE(after.integrity, QStringLiteral("ok"));
        QCOMPARE(after.pairs, before + pairs);
        // A successful backup leaves no partial file next to the copy.
        QVERIFY(!QFile::exists(path("durante.db.parcial")));
    }

    void refusesWhatItCannotCopy_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("no such database") << QStringList{"--database", path("nao-existe.db"), "--backup", path("x.db")}
                                          << "não existe; nada foi copiado";
        // --backup refuses PostgreSQL and points to pg_dump instead.
        QTest::newRow("PostgreSQL") << QStringList{"--pg-database", "compras", "--backup", path("x.db")}
                                    << "para o PostgreSQL use pg_dump";
        QTest::newRow("copy in a folder that is not there")
            << QStringList{"--database", path("viva.db"), "--backup", path("nao/existe/x.db")}
            << "Não foi possível gravar a cópia";
    }

    void refusesWhatItCannotCopy()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        const AppServerProcess::Result result = AppServerProcess::run(arguments);
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.contains(message), qPrintable(result.err));
        // None of the failing runs creates the missing source database.
        QVERIFY(!QFile::exists(path("nao-existe.db")));
    }
};

QTEST_GUILESS_MAIN(TestAppServerBackup)
#include "tst_appserver_backup.moc"
