// pkg-appserver --import / --export of the reference tables, as the administrator runs
// them, on SQLite and on PostgreSQL: a table of bad files (each check fails once, with
// its line and column, and the database stays exactly as it was), upserts with their
// report, --dry-run, --sync and its refusal, Windows-1252, and a round trip.

#include "appserverprocess.h"
#include "testengines.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <map>
#include <memory>

namespace {

// Every fresh database gets ana with this password.
const QString kPassword = QStringLiteral("senha-dos-cadastros-7402");
// Every table snapshot compares. FORNATENDE is not an import kind, but it is included so a refused
// --sync is shown to leave it alone.
const QStringList kTables{QStringLiteral("PAIS"), QStringLiteral("ESTADO"), QStringLiteral("MUNICIPIO"),
                          QStringLiteral("REGIAO"), QStringLiteral("FILIAL"), QStringLiteral("FORNECEDOR"),
                          QStringLiteral("FORNREGIAO"), QStringLiteral("PERIENTR"), QStringLiteral("FORNATENDE")};
// The eight import and export kinds covered by the round-trip test.
const QStringList kKinds{QStringLiteral("paises"), QStringLiteral("estados"), QStringLiteral("municipios"),
                         QStringLiteral("regioes"), QStringLiteral("filiais"), QStringLiteral("fornecedores"),
                         QStringLiteral("cobertura"), QStringLiteral("periodicidades")};
// The headers end in CRLF. The bad-file cases and the sync refusal append their rows after them.
const QByteArray kBranchHeader = "CDFILIAL;CDREGIAO;NMFILIAL;CDPAIS;SGESTADO;CDMUNICIPIO\r\n";
const QByteArray kSupplierHeader = "CDFORNECED;IDTPIJURFORN;NRINSJURFORN;NMFANTFORN;NMRAZSOCFORN\r\n";

// Returns the literal's bytes with no conversion.
QByteArray utf8(const char *text)
{
    return QByteArray(text);
}

} // namespace

class TestMasterData : public QObject {
    Q_OBJECT

    TestEngines m_engines{QStringLiteral("cadastros")};
    // One shared database per engine, created on first use and reused by every case that must
    // leave it as it was. cleanupTestCase clears the map while the engines still run.
    std::map<QString, std::unique_ptr<TestDatabase>> m_shared;
    QTemporaryDir m_files;
    // Incremented before each write, so the first file is arquivo1.csv and no earlier file is
    // overwritten.
    int m_fileNumber = 0;

    std::unique_ptr<TestDatabase> freshDatabase(const QString &engine)
    {
        return m_engines.newDatabase(engine, {{QStringLiteral("ana"), kPassword}});
    }

    // The database of the cases that must leave it as it was: one per engine.
    TestDatabase *sharedDatabase(const QString &engine)
    {
        // operator[] inserts an empty pointer on first use. If freshDatabase returns null, the
        // next call tries again.
        auto &db = m_shared[engine];
        if (!db)
            db = freshDatabase(engine);
        return db.get();
    }

    QString writeFile(const QByteArray &bytes)
    {
        const QString path = m_files.filePath(QStringLiteral("arquivo%1.csv").arg(++m_fileNumber));
        QFile file(path);
        // A failed or short write only warns. The import that follows then reports the missing or
        // short file.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qWarning("não gravou %s", qPrintable(path));
        return path;
    }

    static AppServerProcess::Result run(TestDatabase *db, const QStringList &arguments)
    {
        // The test's own connection is closed first, so it holds no connection open while the
        // server process works on the same database.
        db->closeConnection();
        return AppServerProcess::run(db->serverOptions() + arguments);
    }

    AppServerProcess::Result import(TestDatabase *db, const QString &kind, const QByteArray &bytes,
                                    const QStringList &options = {})
    {
        return run(db, QStringList{QStringLiteral("--import"), kind, writeFile(bytes)} + options);
    }

    // Every row of every table the import touches or guards, as text, sorted.
    static QStringList snapshot(TestDatabase *db)
    {
        // Each row is written as table|value|value… and the list is sorted, so the comparison does
        // not depend on SELECT order.
        QStringList rows;
        for (const QString &table : kTables) {
            QSqlQuery query(db->connection());
            // A failed query only warns and adds no rows for that table. The comparison with the
            // earlier snapshot then fails.
            if (!query.exec(QStringLiteral("SELECT * FROM %1").arg(table)))
                qWarning("consulta falhou: %s", qPrintable(table));
            while (query.next()) {
                QStringList values{table};
                for (int i = 0; i < query.record().count(); ++i)
                    values.append(query.value(i).toString());
                rows.append(values.join(QLatin1Char('|')));
            }
        }
        rows.sort();
        db->closeConnection();
        return rows;
    }

    // Builds the report's counts block. For example, counts(1, 1, 1, 0) gives "  novas: 1\n
    // alteradas: 1\n  sem alteração: 1\n  excluídas: 0\n".
    static QString counts(qint64 added, qint64 changed, qint64 unchanged, qint64 deleted)
    {
        return QStringLiteral("  novas: %1\n  alteradas: %2\n  sem alteração: %3\n  excluídas: %4\n")
            .arg(added).arg(changed).arg(unchanged).arg(deleted);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_files.isValid());
        m_engines.start();
    }

    void cleanupTestCase() { m_shared.clear(); }

    // Every case has its engine first in its row's name; PostgreSQL's skip when it is
    // not installed.
    void init()
    {
        // Rows of the postgresql engine are skipped when it is not installed. optionsAreChecked
        // has no data tag, so it is never skipped here.
        if (QByteArray(QTest::currentDataTag()).startsWith("postgresql") && m_engines.missing(QStringLiteral("postgresql")))
            QSKIP(qPrintable(m_engines.postgresMissing()));
    }

    void badFileChangesNothing_data();
    void badFileChangesNothing();
    void upsertReportsWhatChanged_data() { TestEngines::addEngineRows(); }
    void upsertReportsWhatChanged();
    void dryRunAndSync_data() { TestEngines::addEngineRows(); }
    void dryRunAndSync();
    void syncRefusesReferencedRows_data() { TestEngines::addEngineRows(); }
    void syncRefusesReferencedRows();
    void exportImportRoundTripChangesNothing_data() { TestEngines::addEngineRows(); }
    void exportImportRoundTripChangesNothing();
    void errorScreenFileImportsCoverage_data() { TestEngines::addEngineRows(); }
    void errorScreenFileImportsCoverage();
    void optionsAreChecked();
};

void TestMasterData::badFileChangesNothing_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("expected");

    // 150 rows with a dash in the code, each one a problem. The import refuses the file and
    // reports the total of 150.
    QByteArray manyBad = "CDREGIAO;NMREGIAO\n";
    for (int i = 0; i < 150; ++i)
        manyBad += "X-" + QByteArray::number(i) + ";Ruim\n";
    const struct {
        const char *name;
        const char *kind;
        QByteArray file;
        QStringList options;
        const char *expected;
    } cases[] = {
        {"empty file", "paises", "\xEF\xBB\xBF\r\n\r\n", {}, "linha 1: o arquivo está vazio"},
        {"column of another table", "paises", "CDPAIS;NMPAIS;CDREGIAO\r\n9999;X;SE\r\n", {},
         "linha 1, coluna 3 (CDREGIAO): a coluna não pertence à tabela PAIS"},
        {"column twice", "regioes", "CDREGIAO;cdregiao;NMREGIAO\n", {}, "linha 1, coluna 2 (cdregiao): coluna repetida"},
        {"required column missing", "estados", "CDPAIS,SGESTADO\n1058,XX\n", {}, "linha 1: falta a coluna NMESTADO"},
        {"too many values", "regioes", "CDREGIAO;NMREGIAO\nXX;a;b\n", {},
         "linha 2: a linha tem 3 valores; o cabeçalho tem 2 colunas."},
        {"blank value", "regioes", "CDREGIAO;NMREGIAO\r\n\r\nXX;   \r\n", {},
         "linha 3, coluna 2 (NMREGIAO): valor obrigatório em branco."},
        {"name too long", "municipios",
         "cdpais;sgestado;cdmunicipio;nmmunicipio\n1058;SP;0009;" + QByteArray(31, 'a') + "\n", {},
         "linha 2, coluna 4 (nmmunicipio): o texto tem 31 caracteres; o máximo é 30."},
        {"name with a line break", "regioes", "CDREGIAO;NMREGIAO\nXX;\"duas\nlinhas\"\n", {},
         "linha 2, coluna 2 (NMREGIAO): o texto contém caracteres de controle"},
        {"code with a dash", "regioes", "NMREGIAO;CDREGIAO\nSudeste;S-E\n", {},
         "linha 2, coluna 2 (CDREGIAO): código \"S-E\" contém caracteres não permitidos"},
        {"code too long", "regioes", "CDREGIAO;NMREGIAO\nABCD;Longa\n", {},
         "linha 2, coluna 1 (CDREGIAO): código \"ABCD\" tem 4 caracteres; o máximo é 3."},
        {"legal-person type", "fornecedores", kSupplierHeader + "2001;K;12.345.678/0001-95;Alfa;Alfa Ltda\n", {},
         "linha 2, coluna 2 (IDTPIJURFORN): \"K\" não é um tipo de pessoa"},
        {"CNPJ check digit", "fornecedores", kSupplierHeader + "2001;J;12.345.678/0001-96;Alfa;Alfa Ltda\n", {},
         "linha 2, coluna 3 (NRINSJURFORN): \"12.345.678/0001-96\" não é um CNPJ válido"},
        {"CPF for a company", "fornecedores", kSupplierHeader + "2001;J;123.456.789-09;Alfa;Alfa Ltda\n", {},
         "linha 2, coluna 3 (NRINSJURFORN): \"123.456.789-09\" não é um CNPJ válido"},
        {"CPF check digit", "fornecedores", kSupplierHeader + "2001;F;123.456.789-00;Ana;Ana Silva\n", {},
         "linha 2, coluna 3 (NRINSJURFORN): \"123.456.789-00\" não é um CPF válido"},
        {"registration number of another supplier", "fornecedores",
         kSupplierHeader + "2001;J;66.086.112/0001-15;Alfa;Alfa Ltda\n", {},
         "linha 2, coluna 3 (NRINSJURFORN): NRINSJURFORN \"66086112000115\" já pertence a FORNECEDOR \"1001\""},
        {"registration number twice in the file", "fornecedores",
         kSupplierHeader + "2001;F;123.456.789-09;Ana;Ana\n2002;F;12345678909;Bia;Bia\n", {},
         "linha 3, coluna 3 (NRINSJURFORN): valor repetido de NRINSJURFORN no arquivo: \"12345678909\" já está na linha 2."},
        {"key twice in the file", "periodicidades", "CDPERIENTR;NMPERIENTR\n99;A\n98;B\n99;C\n", {},
         "linha 4, coluna 1 (CDPERIENTR): valor repetido de CDPERIENTR no arquivo: \"99\" já está na linha 2."},
        {"state of no country", "estados", "CDPAIS;SGESTADO;NMESTADO\n9999;XX;Nada\n", {},
         "linha 2, coluna 1 (CDPAIS): não há país \"9999\" em PAIS."},
        {"branch of no region", "filiais", kBranchHeader + "0099;XX;Nova;1058;SP;0001\n", {},
         "linha 2, coluna 2 (CDREGIAO): não há região \"XX\" em REGIAO."},
        {"branch of no municipality", "filiais", kBranchHeader + "0099;SE;Nova;1058;SP;0999\n", {},
         "linha 2, coluna 6 (CDMUNICIPIO): não há município \"1058/SP/0999\" em MUNICIPIO."},
        {"coverage of no supplier", "cobertura", "CDFORNECED;CDREGIAO\n1001;SE\n9999;SE\n", {},
         "linha 3, coluna 1 (CDFORNECED): não há fornecedor \"9999\" em FORNECEDOR."},
        {"error screen file, unknown CNPJ", "cobertura",
         "\xEF\xBB\xBF" "Fornecedor,Região,Filial\r\n\"12.345.678/0001-95 - Alfa, \"\"Ltda\"\"\",SE - Sudeste,0001 - X\r\n",
         {}, "linha 2, coluna 1 (Fornecedor): nenhum fornecedor cadastrado tem o CNPJ/CPF \"12345678000195\"."},
        {"not UTF-8", "regioes", "CDREGIAO;NMREGIAO\nXX;ok\nYY;S\xe3o\n", {}, "linha 3: o texto não é UTF-8 válido"},
        {"quote left open", "regioes", "CDREGIAO;NMREGIAO\nXX;ok\nYY;\"aberto\n", {},
         "linha 3: aspas abertas e não fechadas"},
        {"text after a closing quote", "regioes", "CDREGIAO;NMREGIAO\nXX;\"a\"b\n", {},
         "linha 2: texto depois das aspas"},
        {"sync of a referenced region", "regioes", "CDREGIAO;NMREGIAO\nN;Norte\nNE;Nordeste\nCO;Centro-Oeste\nSE;Sudeste\n",
         {QStringLiteral("--sync")},
         "--sync excluiria 1 linha(s) de REGIAO ausentes do arquivo que ainda têm filial (FILIAL): \"S\"."},
        {"more than a hundred problems", "regioes", manyBad, {}, "Importação recusada: 150 problemas"},
    };
    // Every case runs once per engine, tagged like "sqlite: empty file". init reads that prefix to
    // decide whether to skip.
    for (const QString &engine : {QStringLiteral("sqlite"), QStringLiteral("postgresql")})
        for (const auto &c : cases)
            QTest::addRow("%s: %s", qPrintable(engine), c.name)
                << engine << QString::fromLatin1(c.kind) << c.file << c.options << QString::fromUtf8(c.expected);
}

void TestMasterData::badFileChangesNothing()
{
    QFETCH(QString, engine);
    QFETCH(QString, kind);
    QFETCH(QByteArray, file);
    QFETCH(QStringList, options);
    QFETCH(QString, expected);
    // These cases run on the shared database, whose sample data they rely on. Supplier 1001
    // already holds the repeated CNPJ, and region S still has a branch for the --sync case.
    TestDatabase *db = sharedDatabase(engine);
    QVERIFY(db);
    const QStringList before = snapshot(db);

    // Each bad file runs twice, plain and with --dry-run. Both runs must exit with 1, name the
    // same problem and state that nothing was written.
    for (const QStringList &mode : {options, options + QStringList{QStringLiteral("--dry-run")}}) {
        const AppServerProcess::Result result = import(db, kind, file, mode);
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.contains(expected), qPrintable(result.err));
        QVERIFY2(result.err.contains(QStringLiteral("nada foi gravado")), qPrintable(result.err));
    }
    QCOMPARE(snapshot(db), before);
}

// New, changed and unchanged rows in one file, a file saved in Windows-1252, numbers
// written with punctuation stored as digits.
void TestMasterData::upsertReportsWhatChanged()
{
    QFETCH(QString, engine);
    // A fresh database, since these imports write.
    auto db = freshDatabase(engine);
    QVERIFY(db);

    // Windows-1252: "Ceará e Piauí", "Sudeste – SP" with an en dash (0x96).
    const QByteArray regions = "cdregiao;nmregiao\r\nS;Sul\r\nSE;Sudeste \x96 SP\r\nCE;Cear\xe1 e Piau\xed\r\n";
    AppServerProcess::Result result = import(db.get(), QStringLiteral("regioes"), regions);
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.err.contains(QStringLiteral("linha 3: o texto não é UTF-8 válido")), qPrintable(result.err));
    result = import(db.get(), QStringLiteral("regioes"), regions,
                    {QStringLiteral("--encoding"), QStringLiteral("windows-1252")});
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    // Three data lines: one new, one changed and one unchanged against the sample regions, and
    // nothing deleted without --sync.
    QVERIFY2(result.out.contains(QStringLiteral("linhas lidas: 3\n") + counts(1, 1, 1, 0)), qPrintable(result.out));
    QCOMPARE(db->column(QStringLiteral("SELECT NMREGIAO FROM REGIAO WHERE CDREGIAO IN ('CE', 'SE') ORDER BY CDREGIAO")),
             (QStringList{QStringLiteral("Ceará e Piauí"), QStringLiteral("Sudeste – SP")}));

    // "," as the separator, columns in another order, quoted values, LF line ends.
    result = import(db.get(), QStringLiteral("fornecedores"),
                    utf8("NMRAZSOCFORN,NMFANTFORN,NRINSJURFORN,IDTPIJURFORN,CDFORNECED\n"
                         "\"Alfa, \"\"Beta\"\" \\ Comércio\",Alfa, 12.345.678/0001-95 ,J,2001\n"
                         "Ana Souza,Ana,123.456.789-09,F,2002\n"));
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QVERIFY2(result.out.contains(counts(2, 0, 0, 0)), qPrintable(result.out));
    // The CNPJ is stored as digits only, with its padding spaces gone. The quoted value keeps its
    // comma, turns doubled quotes into one and leaves the backslash as it is.
    QCOMPARE(db->column(QStringLiteral("SELECT NRINSJURFORN || '|' || NMRAZSOCFORN FROM FORNECEDOR"
                                       " WHERE CDFORNECED IN ('2001', '2002') ORDER BY CDFORNECED")),
             (QStringList{QStringLiteral("12345678000195|Alfa, \"Beta\" \\ Comércio"), QStringLiteral("12345678909|Ana Souza")}));
}

void TestMasterData::dryRunAndSync()
{
    QFETCH(QString, engine);
    auto db = freshDatabase(engine);
    QVERIFY(db);
    // 0A and 1A are not in the file and no pair uses them; 15 gets a new name.
    const QByteArray file = "CDPERIENTR;NMPERIENTR\r\n01;Diária\r\n07;Semanal\r\n15;Cada 15 dias\r\n30;Mensal\r\n"
                            "60;Bimestral\r\n";
    const QStringList before = snapshot(db.get());
    // The dry run reports the same counts the real run reports next, but the snapshot must stay
    // the same.
    AppServerProcess::Result result = import(db.get(), QStringLiteral("periodicidades"), file,
                                             {QStringLiteral("--sync"), QStringLiteral("--dry-run")});
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QVERIFY2(result.out.contains(QStringLiteral("simulação (--dry-run): nada foi gravado")), qPrintable(result.out));
    QVERIFY2(result.out.contains(counts(1, 1, 3, 2)), qPrintable(result.out));
    QCOMPARE(snapshot(db.get()), before);

    result = import(db.get(), QStringLiteral("periodicidades"), file, {QStringLiteral("--sync")});
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QVERIFY2(result.out.contains(counts(1, 1, 3, 2)), qPrintable(result.out));
    QCOMPARE(db->column(QStringLiteral("SELECT CDPERIENTR || '=' || NMPERIENTR FROM PERIENTR ORDER BY CDPERIENTR")),
             (QStringList{QStringLiteral("01=Diária"), QStringLiteral("07=Semanal"), QStringLiteral("15=Cada 15 dias"),
                          QStringLiteral("30=Mensal"), QStringLiteral("60=Bimestral")}));

    // Without --sync nothing is deleted: the same file again changes nothing.
    result = import(db.get(), QStringLiteral("periodicidades"), "CDPERIENTR;NMPERIENTR\n01;Diária\n");
    QVERIFY2(result.out.contains(counts(0, 0, 1, 0)), qPrintable(result.out));
    QCOMPARE(db->count(QStringLiteral("SELECT COUNT(*) FROM PERIENTR")), 5);
}

// A supplier file of one supplier with --sync would delete the 29 others, which serve
// regions and branches: refused, ten of them named, nothing written.
void TestMasterData::syncRefusesReferencedRows()
{
    QFETCH(QString, engine);
    TestDatabase *db = sharedDatabase(engine);
    QVERIFY(db);
    const QStringList before = snapshot(db);
    const AppServerProcess::Result result = import(
        db, QStringLiteral("fornecedores"),
        kSupplierHeader + "1001;J;66086112000115;Distribuidora Nacional;Distribuidora Nacional de Alimentos S.A.\n",
        {QStringLiteral("--sync")});
    QCOMPARE(result.exitCode, 1);
    // The number of other suppliers still serving a region is read from the database. The message
    // lists the first ten codes and then "e mais" followed by the rest.
    const qint64 serving = db->count(QStringLiteral("SELECT COUNT(DISTINCT CDFORNECED) FROM FORNREGIAO"
                                                    " WHERE CDFORNECED <> '1001'"));
    QVERIFY(serving > 10);
    QVERIFY2(result.err.contains(QStringLiteral(
                 "--sync excluiria %1 linha(s) de FORNECEDOR ausentes do arquivo que ainda têm região atendida "
                 "(FORNREGIAO): \"1002\", \"1003\", \"1004\", \"1005\", \"1006\", \"1007\", \"1008\", \"1009\", "
                 "\"1010\", \"1011\" e mais %2.").arg(serving).arg(serving - 10)),
             qPrintable(result.err));
    // The FORNATENDE part of the same refusal names only suppliers 1002 and 1003.
    QVERIFY2(result.err.contains(QStringLiteral("que ainda têm filial atendida (FORNATENDE): \"1002\", \"1003\".")),
             qPrintable(result.err));
    QCOMPARE(snapshot(db), before);
}

// Every kind exported and imported again: nothing new, nothing changed, and the second
// export is the same file byte for byte.
void TestMasterData::exportImportRoundTripChangesNothing()
{
    QFETCH(QString, engine);
    TestDatabase *db = sharedDatabase(engine);
    QVERIFY(db);
    const QStringList before = snapshot(db);
    // Each kind is exported to a fixed path. The row count is the number of CRLFs minus the
    // header, and the file must start with the byte-order mark.
    for (const QString &kind : kKinds) {
        const QString path = m_files.filePath(kind + QStringLiteral("-export.csv"));
        AppServerProcess::Result result = run(db, {QStringLiteral("--export"), kind, path});
        QVERIFY2(result.exitCode == 0, qPrintable(result.err));
        QFile exported(path);
        QVERIFY(exported.open(QIODevice::ReadOnly));
        const QByteArray bytes = exported.readAll();
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        const qint64 rows = bytes.count("\r\n") - 1;
        QVERIFY2(rows > 0, qPrintable(kind));

        // Re-importing the export with --sync must find every row unchanged and delete none.
        result = import(db, kind, bytes, {QStringLiteral("--sync")});
        QVERIFY2(result.exitCode == 0, qPrintable(result.err));
        QVERIFY2(result.out.contains(QStringLiteral("linhas lidas: %1\n").arg(rows) + counts(0, 0, rows, 0)),
                 qPrintable(kind + QLatin1Char(' ') + result.out));

        // The second export overwrites the same path. The file is reopened so the read sees the
        // new contents, which must equal the first export.
        result = run(db, {QStringLiteral("--export"), kind, path});
        QVERIFY(exported.seek(0));
        exported.close();
        QVERIFY(exported.open(QIODevice::ReadOnly));
        QCOMPARE(exported.readAll(), bytes);
    }
    QCOMPARE(snapshot(db), before);
}

// The error screen's CSV as its export writes it (titles, "," and a byte-order mark, the
// supplier as its formatted number and name, the region as code and name): one coverage
// row per distinct supplier and region, the branch column ignored.
void TestMasterData::errorScreenFileImportsCoverage()
{
    QFETCH(QString, engine);
    auto db = freshDatabase(engine);
    QVERIFY(db);
    // The three lines give two distinct supplier–region pairs, N and SE, once the branch column is
    // ignored.
    const QByteArray screen = "\xEF\xBB\xBF" "Fornecedor,Região,Filial\r\n"
                              "88.387.815/0001-16 - Laticínios Serra Verde,N - Norte,0036 - Manaus Centro\r\n"
                              "88.387.815/0001-16 - Laticínios Serra Verde,N - Norte,0037 - Manaus Norte\r\n"
                              "88.387.815/0001-16 - Laticínios Serra Verde,SE - Sudeste,0001 - São Paulo\r\n";
    const AppServerProcess::Result result = import(db.get(), QStringLiteral("cobertura"), screen);
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    // One pair is added and the other already existed, so there are two coverage rows in the end.
    QVERIFY2(result.out.contains(QStringLiteral("linhas lidas: 3\n") + counts(1, 0, 1, 0)), qPrintable(result.out));
    QCOMPARE(db->column(QStringLiteral("SELECT CDREGIAO FROM FORNREGIAO WHERE CDFORNECED = '1003' ORDER BY CDREGIAO")),
             (QStringList{QStringLiteral("N"), QStringLiteral("SE")}));
}

void TestMasterData::optionsAreChecked()
{
    // Every case uses the same header-only file and a database path in the temporary directory.
    // The last case names a file that was never written.
    const QString file = writeFile("CDREGIAO;NMREGIAO\n");
    const QString database = m_files.filePath(QStringLiteral("opcoes.db"));
    const struct {
        QStringList arguments;
        const char *expected;
    } cases[] = {
        {{QStringLiteral("--import"), QStringLiteral("bairros"), file}, "Tipo de cadastro desconhecido: \"bairros\""},
        {{QStringLiteral("--import"), QStringLiteral("regioes")}, "Informe um arquivo depois do tipo de cadastro"},
        {{QStringLiteral("--export"), QStringLiteral("regioes"), file, QStringLiteral("--sync")},
         "--dry-run, --sync e --encoding valem só com --import."},
        {{QStringLiteral("--import"), QStringLiteral("regioes"), file, QStringLiteral("--encoding"),
          QStringLiteral("latin9")}, "Valor inválido para --encoding: \"latin9\""},
        {{QStringLiteral("--import"), QStringLiteral("regioes"), m_files.filePath(QStringLiteral("nada.csv"))},
         "Não foi possível ler o arquivo"},
    };
    for (const auto &c : cases) {
        // Only --database is passed, with none of a TestDatabase's options. Each case must exit
        // with 1 and print its own sentence.
        const AppServerProcess::Result result =
            AppServerProcess::run(QStringList{QStringLiteral("--database"), database} + c.arguments);
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.contains(QString::fromUtf8(c.expected)), qPrintable(result.err));
    }
}

QTEST_GUILESS_MAIN(TestMasterData)
#include "tst_masterdata.moc"
