// The server's database: schema versions applied to an empty file and to older
// databases, keys enforced by the database, the sample data loaded on request and its
// promises, the SQL script splitter, the registration-number check digits and the large
// data generator.

#include "datagenerator.h"
#include "inscricao.h"
#include "servererror.h"
#include "serverdatabase.h"
#include "sqlscript.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace appserver;

namespace {

// The connection name is shared by init, cleanup and every test. After a refused open, the tests
// check that no connection under this name is left registered.
const QString kConnection = QStringLiteral("schemaTest");

// Runs the query and returns the first column of every row as text. A failing query only logs a
// warning and yields an empty list, so the caller's QCOMPARE fails rather than this helper.
QStringList column(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery query(db);
    if (!query.exec(sql))
        qWarning("query failed: %s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
    QStringList values;
    while (query.next())
        values.append(query.value(0).toString());
    return values;
}

// Returns whether the statement executed. It is used both to set up data and, negated, to assert
// that the database itself rejects a statement.
bool runs(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery query(db);
    return query.exec(sql);
}

// Splits a resource script with the same splitSqlScript the server uses and runs each statement in
// order. A failing QVERIFY2 only returns from this helper, so callers must check
// QTest::currentTestFailed afterwards.
void runScript(const QSqlDatabase &db, const QString &resource)
{
    QFile script(resource);
    QVERIFY2(script.open(QIODevice::ReadOnly), qPrintable(resource));
    for (const QString &statement : splitSqlScript(QString::fromUtf8(script.readAll())))
        QVERIFY2(runs(db, statement), qPrintable(statement));
}

// A database as an earlier server left it: the schema file, then, when given, the
// sample data recorded as schema version 2 under its old file name.
void makeOlderDatabase(const QString &path, bool withSampleDataAsVersion2)
{
    {
        // A separate raw connection builds SCHEMAVERSAO and records version 1 by hand, bypassing
        // ServerDatabase, so that the server later sees a file it did not create in this run.
        QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        raw.setDatabaseName(path);
        QVERIFY(raw.open());
        QVERIFY(runs(raw, QStringLiteral("CREATE TABLE SCHEMAVERSAO (NRVERSAO INTEGER NOT NULL PRIMARY KEY,"
                                         " NMARQUIVO VARCHAR(100) NOT NULL, DTAPLICACAO TIMESTAMP NOT NULL)")));
        runScript(raw, QStringLiteral(":/appserver/sql/0001_esquema.sql"));
        QVERIFY(runs(raw, QStringLiteral("INSERT INTO SCHEMAVERSAO VALUES (1, '0001_esquema.sql', CURRENT_TIMESTAMP)")));
        if (withSampleDataAsVersion2) {
            runScript(raw, QStringLiteral(":/appserver/sql/dados_exemplo.sql"));
            QVERIFY(runs(raw, QStringLiteral("INSERT INTO SCHEMAVERSAO VALUES (2, '0002_dados_exemplo.sql',"
                                             " CURRENT_TIMESTAMP)")));
        }
        raw.close();
    }
    // The inner block must end first so the QSqlDatabase handle is destroyed before
    // removeDatabase. Otherwise Qt warns that the connection is still in use.
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));
}

const QStringList kDataTables{"PAIS", "ESTADO", "MUNICIPIO", "REGIAO", "FILIAL", "FORNECEDOR", "FORNREGIAO",
                              "PERIENTR", "FORNATENDE", "PARAMGERAL", "LOGCADAUTO", "LOGCADAUTOFORN",
                              "LOGCADAUTOFIL", "LOGCADAUTOSUBST"};

// The row count of every data table, "TABLE=n", in kDataTables' order.
QStringList rowCounts(const QSqlDatabase &db)
{
    // value(0) gives an empty string when the count query failed, so a failure shows as "TABLE="
    // in the comparison instead of crashing.
    QStringList counts;
    for (const QString &table : kDataTables)
        counts.append(table + QLatin1Char('=') + column(db, QStringLiteral("SELECT COUNT(*) FROM ") + table).value(0));
    return counts;
}

} // namespace

class TestServerDatabase : public QObject {
    Q_OBJECT

private:
    // One temporary directory serves the whole test object. Each test function gets its own file
    // in it, named after the function.
    QTemporaryDir dir;
    QString path;
    QSqlDatabase db;

private slots:
    // Runs before every test function and every data row. It deletes any file left by an earlier
    // row of the same function, opens the file through the server so every schema version is
    // applied, and loads the sample data. Each test therefore starts from the 40-branch sample
    // set.
    void init()
    {
        path = dir.filePath(QStringLiteral("%1.db").arg(QTest::currentTestFunction()));
        QFile::remove(path);
        db = ServerDatabase::openSqlite(path, kConnection);
        QVERIFY(ServerDatabase::loadSampleData(db));
    }

    // The test's handle is dropped first so ServerDatabase::close can remove a connection nobody
    // references. Tests also call this midway, to reopen the same file or to switch to another
    // one.
    void cleanup()
    {
        db = QSqlDatabase();
        ServerDatabase::close(kConnection);
    }

    void emptyFileGetsEveryVersion()
    {
        // init opened an empty file, so every version up to the latest is recorded once, in order.
        // Version 2 appears under a name different from the older sample-data file.
        QCOMPARE(ServerDatabase::schemaVersion(db), ServerDatabase::latestSchemaVersion());
        QCOMPARE(column(db, QStringLiteral("SELECT NMARQUIVO FROM SCHEMAVERSAO ORDER BY NRVERSAO")),
                 (QStringList{"0001_esquema.sql", "0002_sem_alteracao.sql", "0003_usuarios_sessoes.sql",
                              "0004_historico.sql", "0005_acesso.sql"}));
        for (const QString &table : kDataTables)
            QVERIFY2(db.tables().contains(table), qPrintable(table));
        // The server is expected to leave the file in write-ahead logging mode with foreign key
        // enforcement on for its connection.
        QCOMPARE(column(db, QStringLiteral("PRAGMA journal_mode")), QStringList{"wal"});
        QCOMPARE(column(db, QStringLiteral("PRAGMA foreign_keys")), QStringList{"1"});
    }

    void reopeningAppliesNothingTwice()
    {
        // The rows are emptied and the file reopened, proving that no recorded script, the sample
        // data included, runs again. FORNATENDE stays at 0, FILIAL keeps its 40 rows and
        // SCHEMAVERSAO still holds five rows.
        QVERIFY(runs(db, QStringLiteral("DELETE FROM FORNATENDE")));
        cleanup();
        db = ServerDatabase::openSqlite(path, kConnection);
        QCOMPARE(column(db, QStringLiteral("SELECT COUNT(*) FROM SCHEMAVERSAO")), QStringList{"5"});
        QCOMPARE(column(db, QStringLiteral("SELECT COUNT(*) FROM FORNATENDE")), QStringList{"0"});
        QCOMPARE(column(db, QStringLiteral("SELECT COUNT(*) FROM FILIAL")), QStringList{"40"});
    }

    void newDatabaseHasTheSchemaAndNoRows()
    {
        cleanup();
        // This file name is used by no test function, so init's sample data is not in it. Opening
        // alone must create every table and insert no rows.
        const QString fresh = dir.filePath(QStringLiteral("producao.db"));
        db = ServerDatabase::openSqlite(fresh, kConnection);
        QCOMPARE(ServerDatabase::schemaVersion(db), ServerDatabase::latestSchemaVersion());
        QStringList empty;
        for (const QString &table : kDataTables)
            empty.append(table + QStringLiteral("=0"));
        QCOMPARE(rowCounts(db), empty);
    }

    void laterVersionsAreAppliedToAnOlderDatabase()
    {
        cleanup();
        // A database made when only the schema file existed.
        const QString older = dir.filePath(QStringLiteral("versao1.db"));
        // With only version 1 recorded, opening must apply the later versions without inserting
        // sample rows. The data tables are still empty afterwards, so the sample data can be
        // loaded then.
        makeOlderDatabase(older, false);
        // makeOlderDatabase reports failures with QVERIFY, which only leaves the helper, so the
        // test must stop here itself.
        if (QTest::currentTestFailed())
            return;

        db = ServerDatabase::openSqlite(older, kConnection);
        QCOMPARE(ServerDatabase::schemaVersion(db), ServerDatabase::latestSchemaVersion());
        QCOMPARE(column(db, QStringLiteral("SELECT COUNT(*) FROM FILIAL")), QStringList{"0"});   // no demo rows
        QVERIFY(ServerDatabase::loadSampleData(db));
        QCOMPARE(column(db, QStringLiteral("SELECT COUNT(*) FROM FILIAL")), QStringList{"40"});
    }

    void databaseWithSampleDataAsVersion2StillOpens()
    {
        cleanup();
        const QString older = dir.filePath(QStringLiteral("versao2_exemplo.db"));
        // Here the sample rows were recorded as version 2. The server keeps that record under its
        // old name and applies only the later versions. A further load is refused and leaves every
        // count unchanged.
        makeOlderDatabase(older, true);
        if (QTest::currentTestFailed())
            return;

        db = ServerDatabase::openSqlite(older, kConnection);
        QCOMPARE(ServerDatabase::schemaVersion(db), ServerDatabase::latestSchemaVersion());
        QCOMPARE(column(db, QStringLiteral("SELECT NMARQUIVO FROM SCHEMAVERSAO ORDER BY NRVERSAO")),
                 (QStringList{"0001_esquema.sql", "0002_dados_exemplo.sql", "0003_usuarios_sessoes.sql",
                              "0004_historico.sql", "0005_acesso.sql"}));
        const QStringList before = rowCounts(db);
        QVERIFY(before.contains(QStringLiteral("FILIAL=40")));
        QVERIFY(!ServerDatabase::loadSampleData(db));
        QCOMPARE(rowCounts(db), before);
    }

    void sampleDataLoadsOnlyIntoAnEmptyDatabase_data()
    {
        // Each row prepares a new database differently. Only the untouched one may take the sample
        // data; a previous load or a single row of the user's own in REGIAO or PARAMGERAL must
        // make loadSampleData return false.
        QTest::addColumn<QString>("ownData");   // run on a new database before the load
        QTest::addColumn<bool>("loads");
        QTest::newRow("empty database") << QString() << true;
        QTest::newRow("sample data loaded before") << QString() << false;
        QTest::newRow("a region of the user's own") << "INSERT INTO REGIAO VALUES ('X', 'Própria')" << false;
        QTest::newRow("a general parameter of the user's own")
            << "INSERT INTO PARAMGERAL (NRPARAMGERAL, VLPARAMGERAL, DSPARAMGERAL) VALUES (0, '1', 'x')" << false;
    }

    void sampleDataLoadsOnlyIntoAnEmptyDatabase()
    {
        QFETCH(QString, ownData);
        QFETCH(bool, loads);
        cleanup();
        // The file is named by data tag, so each row gets a new file that init never filled.
        db = ServerDatabase::openSqlite(dir.filePath(QStringLiteral("carga_%1.db").arg(QTest::currentDataTag())),
                                        kConnection);
        // A row with no statement that expects a refusal first loads the sample data itself, so
        // the load checked below is the second one.
        if (!ownData.isEmpty())
            QVERIFY(runs(db, ownData));
        else if (!loads)
            QVERIFY(ServerDatabase::loadSampleData(db));
        // The counts are taken after the setup, so a refused load must leave each table exactly as
        // the row prepared it.
        const QStringList before = rowCounts(db);

        QCOMPARE(ServerDatabase::loadSampleData(db), loads);
        if (loads)
            QVERIFY(rowCounts(db).contains(QStringLiteral("FILIAL=40")));
        else
            QCOMPARE(rowCounts(db), before);   // nothing added, nothing removed
    }

    void foreignDatabaseIsRefused()
    {
        cleanup();
        const QString other = dir.filePath(QStringLiteral("alheio.db"));
        {
            QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
            raw.setDatabaseName(other);
            QVERIFY(raw.open());
            QVERIFY(runs(raw, QStringLiteral("CREATE TABLE QUALQUER (X INTEGER)")));
            raw.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("raw"));
        try {
            // The file is a valid SQLite database with a table but no SCHEMAVERSAO. Opening must
            // throw a ServerError that names that table, and must remove the connection it
            // registered.
            ServerDatabase::openSqlite(other, kConnection);
            QFAIL("a database without SCHEMAVERSAO was accepted");
        } catch (const ServerError &error) {
            QVERIFY(error.message().contains(QStringLiteral("SCHEMAVERSAO")));
        }
        QVERIFY(!QSqlDatabase::contains(kConnection));   // no connection left behind
    }

    // Files the server must not take: each is refused with a message naming the problem,
    // before anything is written, so the file is byte for byte as it was.
    void refusedFilesStayAsTheyWere_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("another program's database") << "foreign" << "não foi criado por este servidor";
        QTest::newRow("a text file") << "text" << "não é um banco de dados SQLite";
        QTest::newRow("a truncated database") << "truncated" << "truncado ou corrompido";
        QTest::newRow("a corrupt database") << "corrupt" << "corrompido";
        QTest::newRow("a folder") << "folder" << "não é um arquivo";
    }
    void refusedFilesStayAsTheyWere()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        cleanup();
        // `path` holds this server's own database, written and closed.
        QFile own(path);
        QVERIFY(own.open(QIODevice::ReadOnly));
        const QByteArray ownBytes = own.readAll();
        own.close();
        const QString target = dir.filePath(QStringLiteral("alvo-%1.db").arg(kind));
        QFile file(target);
        if (kind == QLatin1String("foreign")) {
            {
                QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
                raw.setDatabaseName(target);
                QVERIFY(raw.open());
                QVERIFY(runs(raw, QStringLiteral("CREATE TABLE QUALQUER (X INTEGER)")));
                raw.close();
            }
            QSqlDatabase::removeDatabase(QStringLiteral("raw"));
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(target));
        } else {
            // The text row repeats a CSV snippet 200 times. The truncated row keeps the first 1000
            // bytes. The corrupt row overwrites 3900 bytes from offset 100, so the file length is
            // unchanged.
            QByteArray bytes = ownBytes;
            if (kind == QLatin1String("text"))
                bytes = QByteArray("CDFILIAL;NMFILIAL\n0001;MATRIZ\n").repeated(200);
            else if (kind == QLatin1String("truncated"))
                bytes.truncate(1000);
            else   // the first page's schema tree overwritten, the length still whole pages
                bytes.replace(100, 3900, QByteArray(3900, '\xff'));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
            file.close();
        }
        // Gives the SHA-256 of the file, or the fixed marker "folder" when the path cannot be
        // opened for reading. The before/after comparison thus also covers the directory case.
        const auto fingerprint = [&] {
            QFile read(target);
            return read.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(read.readAll(), QCryptographicHash::Sha256)
                                                  : QByteArray("folder");
        };
        const QByteArray before = fingerprint();

        try {
            ServerDatabase::openSqlite(target, kConnection);
            QFAIL("the file was accepted");
        } catch (const ServerError &error) {
            QVERIFY2(error.message().contains(message), qPrintable(error.message()));
        }
        // Equal hashes show the server wrote nothing to the refused file. A missing -wal companion
        // shows it did not start a write-ahead log either.
        QCOMPARE(fingerprint(), before);
        QVERIFY(!QFileInfo::exists(target + QStringLiteral("-wal")));
        QVERIFY(!QSqlDatabase::contains(kConnection));
    }

    void unopenableFileIsAPortugueseError()
    {
        cleanup();
        try {
            // The folders nao/existe do not exist, so SQLite cannot create the file. The server
            // must turn this into a ServerError whose message starts with the Portuguese text, and
            // leave no connection behind.
            ServerDatabase::openSqlite(dir.filePath(QStringLiteral("nao/existe/aqui.db")), kConnection);
            QFAIL("opened a file in a missing folder");
        } catch (const ServerError &error) {
            QVERIFY(error.message().startsWith(QStringLiteral("Não foi possível abrir o banco de dados")));
        }
        QVERIFY(!QSqlDatabase::contains(kConnection));
    }

    void keysAreEnforcedByTheDatabase_data()
    {
        QTest::addColumn<QString>("statement");
        // This is the shared start of the FORNATENDE inserts. Each row changes one value against
        // the sample data so that the database rejects the statement.
        const QString pair = QStringLiteral("INSERT INTO FORNATENDE (CDFORNECED, CDFILIAL, CDPERIENTR,"
                                            " QTDIASPRAZEXPED, DTULTALTER, NMUSUULTALTER) VALUES ");
        // The test expects supplier 1002 and branch 0001 with periodicity 01 to already be a pair
        // in the sample data, so this insert repeats a key.
        QTest::newRow("duplicate pair") << pair + "('1002', '0001', '01', 0, '2026-01-01', 'x')";
        QTest::newRow("pair with unknown supplier") << pair + "('9999', '0001', '01', 0, '2026-01-01', 'x')";
        QTest::newRow("pair with unknown branch") << pair + "('1001', '9999', '01', 0, '2026-01-01', 'x')";
        QTest::newRow("pair with unknown periodicity") << pair + "('1001', '0003', 'ZZ', 0, '2026-01-01', 'x')";
        QTest::newRow("lead time out of range") << pair + "('1001', '0003', '01', 1000, '2026-01-01', 'x')";
        QTest::newRow("branch in unknown region")
            << "INSERT INTO FILIAL VALUES ('0999', 'XX', 'Loja', '1058', 'SP', '0001')";
        QTest::newRow("branch in unknown municipality")
            << "INSERT INTO FILIAL VALUES ('0999', 'SE', 'Loja', '1058', 'SP', '0999')";
        QTest::newRow("supplier of unknown type")
            << "INSERT INTO FORNECEDOR VALUES ('2001', 'X', '12345678901', 'A', 'B')";
        QTest::newRow("served region unknown") << "INSERT INTO FORNREGIAO VALUES ('1001', 'XX')";
        // Branch 0001 is referenced by sample rows, so deleting it must fail rather than remove or
        // orphan those references.
        QTest::newRow("deleting a served branch") << "DELETE FROM FILIAL WHERE CDFILIAL = '0001'";
    }

    void keysAreEnforcedByTheDatabase()
    {
        QFETCH(QString, statement);
        // The rejection has to come from the database itself: these statements run directly on the
        // connection, not through server code.
        QVERIFY(!runs(db, statement));
    }

    void sampleDataKeepsItsPromises()
    {
        QCOMPARE(column(db, QStringLiteral("SELECT CDREGIAO FROM REGIAO ORDER BY CDREGIAO")),
                 (QStringList{"CO", "N", "NE", "S", "SE"}));
        QCOMPARE(column(db, QStringLiteral("SELECT COUNT(*) FROM FILIAL")), QStringList{"40"});
        QCOMPARE(column(db, QStringLiteral("SELECT COUNT(DISTINCT CDREGIAO) FROM FILIAL")), QStringList{"5"});
        QVERIFY(column(db, QStringLiteral("SELECT COUNT(DISTINCT SGESTADO) FROM FILIAL")).value(0).toInt() >= 10);
        // Each result is the type letter followed by its row count: 10 suppliers of type F and 20
        // of type J.
        QCOMPARE(column(db, QStringLiteral("SELECT IDTPIJURFORN || COUNT(*) FROM FORNECEDOR"
                                           " GROUP BY IDTPIJURFORN ORDER BY 1")),
                 (QStringList{"F10", "J20"}));
        QCOMPARE(column(db, QStringLiteral("SELECT CDPERIENTR FROM PERIENTR ORDER BY CDPERIENTR")),
                 (QStringList{"01", "07", "0A", "15", "1A", "30"}));
        QCOMPARE(column(db, QStringLiteral("SELECT VLPARAMGERAL FROM PARAMGERAL WHERE NRPARAMGERAL = 0")),
                 QStringList{"3"});
        // foreign_key_check returns one row per broken reference, so an empty result means every
        // reference in the sample data resolves.
        QCOMPARE(column(db, QStringLiteral("PRAGMA foreign_key_check")), QStringList{});
        // Every branch lies in its state's region and uses codes of the documented sizes.
        QCOMPARE(column(db, QStringLiteral("SELECT COUNT(*) FROM FILIAL WHERE LENGTH(CDFILIAL) <> 4"
                                           " OR LENGTH(CDMUNICIPIO) <> 4 OR LENGTH(CDPAIS) <> 4")),
                 QStringList{"0"});
    }

    void sampleRegistrationNumbersHaveValidCheckDigits()
    {
        QSqlQuery query(db);
        QVERIFY(query.exec(QStringLiteral("SELECT IDTPIJURFORN, NRINSJURFORN FROM FORNECEDOR")));
        int checked = 0;
        while (query.next()) {
            const QString type = query.value(0).toString();
            const QString number = query.value(1).toString();
            QVERIFY2(isValidRegistrationNumber(type, number), qPrintable(type + QLatin1Char(' ') + number));
            ++checked;
        }
        // This must match the 10 plus 20 suppliers counted in sampleDataKeepsItsPromises, so no
        // supplier escaped the check.
        QCOMPARE(checked, 30);
    }

    void registrationNumberCheckDigits_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("valid");
        QTest::newRow("cnpj") << "J" << "11222333000181" << true;
        QTest::newRow("cnpj last digit 0") << "J" << "11444777000161" << true;
        QTest::newRow("cnpj wrong digit") << "J" << "11222333000182" << false;
        // A number valid as J is refused as F, so the type letter decides the expected length and
        // rule.
        QTest::newRow("cnpj as individual") << "F" << "11222333000181" << false;
        QTest::newRow("cnpj formatted") << "J" << "11.222.333/0001-81" << false;
        // With all zeros, every weighted sum is 0, which gives check digits of 0, so only a
        // separate rule for repeated digits can refuse it.
        QTest::newRow("cnpj repeated digit") << "J" << "00000000000000" << false;
        QTest::newRow("cpf") << "F" << "52998224725" << true;
        QTest::newRow("cpf wrong digit") << "F" << "52998224726" << false;
        QTest::newRow("cpf repeated digit") << "F" << "11111111111" << false;
        QTest::newRow("cpf short") << "F" << "5299822472" << false;
        QTest::newRow("unknown type") << "X" << "52998224725" << false;
        QTest::newRow("empty") << "J" << "" << false;
    }

    void registrationNumberCheckDigits()
    {
        QFETCH(QString, type);
        QFETCH(QString, number);
        QFETCH(bool, valid);
        QCOMPARE(isValidRegistrationNumber(type, number), valid);
    }

    void checkDigitsAreComputedFromTheBase()
    {
        // Under the CNPJ rule, the weights 5,4,3,2,9,8,7,6,5,4,3,2 over 112223330001 sum to 102.
        // 102 mod 11 is 3, so the first check digit is 11-3=8. With the 8 appended, the weights 6
        // down to 2 sum to 120. 120 mod 11 is 10, so the second digit is 1.
        QCOMPARE(cnpjFromBase(QStringLiteral("112223330001")), QStringLiteral("11222333000181"));
        // Under the CPF rule, the weights 10 down to 2 over 529982247 sum to 295. 295 mod 11 is 9,
        // so the first check digit is 11-9=2. The weights 11 down to 2 over 5299822472 sum to 347.
        // 347 mod 11 is 6, so the second digit is 5.
        QCOMPARE(cpfFromBase(QStringLiteral("529982247")), QStringLiteral("52998224725"));
        // A base of the wrong length, or one containing a non-digit, yields an empty string
        // instead of a number.
        QCOMPARE(cnpjFromBase(QStringLiteral("1122233300")), QString());
        QCOMPARE(cpfFromBase(QStringLiteral("52998224a")), QString());
    }

    void scriptSplitter_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("statements");
        // Statements come back trimmed and without their semicolons. Comments are dropped,
        // semicolons inside quoted text or comments do not split, and blank statements are left
        // out.
        QTest::newRow("two statements") << "SELECT 1; SELECT 2;" << QStringList{"SELECT 1", "SELECT 2"};
        QTest::newRow("no final semicolon") << "SELECT 1" << QStringList{"SELECT 1"};
        QTest::newRow("semicolon in text") << "INSERT INTO T VALUES ('a;b');" << QStringList{"INSERT INTO T VALUES ('a;b')"};
        QTest::newRow("escaped quote") << "SELECT 'D''Ávila; x'; SELECT 2"
                                       << QStringList{"SELECT 'D''Ávila; x'", "SELECT 2"};
        QTest::newRow("line comment with semicolon") << "-- a; b\nSELECT 1; -- fim;\n"
                                                     << QStringList{"SELECT 1"};
        QTest::newRow("dashes in text") << "SELECT '--x';" << QStringList{"SELECT '--x'"};
        // The block comment turns into one space, and the blanks on either side of it stay, giving
        // three spaces.
        QTest::newRow("block comment") << "SELECT /* ; */ 1;" << QStringList{"SELECT   1"};
        QTest::newRow("blank statements") << " ; ;\n;" << QStringList{};
    }

    void scriptSplitter()
    {
        QFETCH(QString, script);
        QFETCH(QStringList, statements);
        QCOMPARE(splitSqlScript(script), statements);
    }

    void generatorFillsTheRequestedSizes()
    {
        // The counts equal the requested sizes exactly although init had loaded 40 sample
        // branches, so no sample branch or supplier remains. Each supplier gets all five regions,
        // which is 45 times 5 rows, and no supplier-branch pairs are made.
        DataGenerator::populate(db, 120, 45);
        QCOMPARE(column(db, QStringLiteral("SELECT COUNT(*) FROM FILIAL")), QStringList{"120"});
        QCOMPARE(column(db, QStringLiteral("SELECT COUNT(*) FROM FORNECEDOR")), QStringList{"45"});
        QCOMPARE(column(db, QStringLiteral("SELECT COUNT(*) FROM FORNREGIAO")), QStringList{QString::number(45 * 5)});
        QCOMPARE(column(db, QStringLiteral("SELECT COUNT(*) FROM FORNATENDE")), QStringList{"0"});
        QCOMPARE(column(db, QStringLiteral("SELECT COUNT(DISTINCT CDREGIAO) FROM FILIAL")), QStringList{"5"});
        QCOMPARE(column(db, QStringLiteral("PRAGMA foreign_key_check")), QStringList{});
        QSqlQuery query(db);
        QVERIFY(query.exec(QStringLiteral("SELECT IDTPIJURFORN, NRINSJURFORN FROM FORNECEDOR")));
        while (query.next())
            QVERIFY(isValidRegistrationNumber(query.value(0).toString(), query.value(1).toString()));
        // Branches are placed in their state's region (São Paulo in the Southeast).
        QCOMPARE(column(db, QStringLiteral("SELECT DISTINCT CDREGIAO FROM FILIAL WHERE SGESTADO = 'SP'")),
                 QStringList{"SE"});
    }

    void generatorCodesFitTheColumns()
    {
        // Numbers below 10000 become zero-padded decimals. Larger ones still give four characters,
        // and maxBranches maps to ZZZZ, so every code fits the four-character branch column.
        QCOMPARE(DataGenerator::branchCode(7, 1000), QStringLiteral("0007"));
        QCOMPARE(DataGenerator::branchCode(9999, 9999), QStringLiteral("9999"));
        QCOMPARE(DataGenerator::branchCode(10000, 20000).size(), 4);
        QCOMPARE(DataGenerator::branchCode(DataGenerator::maxBranches(), DataGenerator::maxBranches()),
                 QStringLiteral("ZZZZ"));
        QVERIFY(DataGenerator::supplierCode(1).size() <= 21);
        // A request for zero branches is refused with a ServerError.
        QVERIFY_THROWS_EXCEPTION(ServerError, DataGenerator::populate(db, 0, 10));
    }
};

QTEST_GUILESS_MAIN(TestServerDatabase)
#include "tst_serverdatabase.moc"
