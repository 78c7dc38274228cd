// pkg-appserver --import of large reference files, as a separate process with every
// check on, next to the bare load of the same file in the same run: PostgreSQL's COPY
// (psql \copy, client side as the import) and the SQLite shell's .import, each into a
// table of the same shape (columns, key, foreign keys, index) in the same database.
// - 1,000,000 coverage rows (FORNREGIAO: 200,000 suppliers x 5 regions);
// - 100,000 branches (FILIAL).
// Counters: rows, the import's and the bare load's seconds, their ratio, and the import
// process's peak resident memory (VmHWM) in MB.

#include "appserverprocess.h"
#include "benchsupport.h"
#include "datagenerator.h"
#include "processbench.h"
#include "postgrescluster.h"
#include "testdatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <map>
#include <memory>

namespace {

const int kBranches = 100000;
const int kSuppliers = 200000;   // x 5 sample regions: 1,000,000 coverage rows
// One hour per measured run; once it has passed, the polling loop stops waiting, whether or not
// the program has finished.
const int kLimitMs = 60 * 60 * 1000;

// The result of one run: seconds is the wall time of the whole run, peakMb the highest VmHWM
// sampled while it ran, and failure is non-empty when the program crashed or exited with a nonzero
// code.
struct Load {
    double seconds = -1;
    double peakMb = 0;
    QString failure;
};

// Runs the program to its end, reading its peak memory while it runs.
Load runMeasured(const QString &program, const QStringList &arguments, const QByteArray &input = {},
                 const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    Load load;
    QProcess process;
    process.setProcessEnvironment(environment);
    // The timing includes process start-up and feeding the input, not only the work itself.
    load.seconds = benchsupport::secondsOf([&] {
        process.start(program, arguments);
        // The whole input is written and the write channel closed, so a program reading stdin,
        // such as the sqlite3 shell, reaches end of input after its commands and exits.
        process.write(input);
        process.closeWriteChannel();
        QElapsedTimer limit;
        limit.start();
        // Polls every 20 ms and samples VmHWM on each poll that finds the process still running;
        // since VmHWM only grows, every sample is the peak so far, but growth in the last interval
        // before exit is not seen.
        while (!process.waitForFinished(20) && limit.elapsed() < kLimitMs)
            load.peakMb = qMax(load.peakMb, benchsupport::peakMemoryMb(process.processId()));
    });
    // Either a crash or a nonzero exit code makes the program's stderr, prefixed with its path,
    // the failure.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        load.failure = QStringLiteral("%1: %2").arg(program, QString::fromLocal8Bit(process.readAllStandardError()));
    return load;
}

// One database per engine with 100,000 branches, 200,000 suppliers and their
// 1,000,000 coverage rows, exported to the files the benchmarks import.
class BenchDatabase {
public:
    bool start(const QString &engine, QString *error)
    {
        // Kept so that bare() chooses between the sqlite3 shell and psql.
        m_engine = engine;
        if (engine == QLatin1String("sqlite")) {
            m_db = TestDatabase::sqlite(m_dir.path(), QStringLiteral("importacao"));
        } else {
            // The cluster is shared by the program; a start error arrives in error, and then no
            // database is made.
            PostgresCluster &postgres = benchsupport::benchCluster(error);
            if (!error->isEmpty())
                return false;
            m_postgres = &postgres;
            m_db = TestDatabase::postgres(postgres, QStringLiteral("importacao"), error);
        }
        if (!m_db || !m_db->addUser(QStringLiteral("bench"), QStringLiteral("senha-do-bench"), error))
            return false;
        appserver::DataGenerator::populate(m_db->connection(), kBranches, kSuppliers);
        // The _NU tables repeat the shape of FORNREGIAO and FILIAL, with the same keys, foreign
        // keys and region index, so the bare load pays for the same constraint checks as the
        // import.
        const QStringList shapes{
            QStringLiteral("CREATE TABLE FORNREGIAO_NU (CDFORNECED VARCHAR(21) NOT NULL, CDREGIAO VARCHAR(3) NOT NULL,"
                           " CONSTRAINT PK_FORNREGIAO_NU PRIMARY KEY (CDFORNECED, CDREGIAO),"
                           " CONSTRAINT FK_FORNREGIAO_NU_FORN FOREIGN KEY (CDFORNECED) REFERENCES FORNECEDOR (CDFORNECED),"
                           " CONSTRAINT FK_FORNREGIAO_NU_REG FOREIGN KEY (CDREGIAO) REFERENCES REGIAO (CDREGIAO))"),
            QStringLiteral("CREATE TABLE FILIAL_NU (CDFILIAL VARCHAR(4) NOT NULL, CDREGIAO VARCHAR(3) NOT NULL,"
                           " NMFILIAL VARCHAR(30) NOT NULL, CDPAIS VARCHAR(4) NOT NULL, SGESTADO VARCHAR(2) NOT NULL,"
                           " CDMUNICIPIO VARCHAR(4) NOT NULL, CONSTRAINT PK_FILIAL_NU PRIMARY KEY (CDFILIAL),"
                           " CONSTRAINT FK_FILIAL_NU_REG FOREIGN KEY (CDREGIAO) REFERENCES REGIAO (CDREGIAO),"
                           " CONSTRAINT FK_FILIAL_NU_MUN FOREIGN KEY (CDPAIS, SGESTADO, CDMUNICIPIO)"
                           " REFERENCES MUNICIPIO (CDPAIS, SGESTADO, CDMUNICIPIO))"),
            QStringLiteral("CREATE INDEX IX_FILIAL_NU_REGIAO ON FILIAL_NU (CDREGIAO)")};
        if (!benchsupport::runAll(m_db->connection(), shapes)) {
            *error = QStringLiteral("tabelas de comparação não criadas");
            return false;
        }
        // The connection is closed before the separate pkg-appserver processes run on the
        // database; empty() follows the same pattern after its statement.
        m_db->closeConnection();
        // Each file is exported by the server itself once per engine, so the import and the bare
        // load read the same file; a failed export ends start() with the exporter's stderr in
        // error.
        for (const QString &kind : {QStringLiteral("cobertura"), QStringLiteral("filiais")}) {
            const Load exported = runMeasured(AppServerProcess::program(),
                                              m_db->serverOptions() + QStringList{QStringLiteral("--export"), kind, file(kind)});
            if (!exported.failure.isEmpty()) {
                *error = exported.failure;
                return false;
            }
        }
        return true;
    }

    // Both files live in the temporary directory and are named by kind, e.g. cobertura.csv.
    QString file(const QString &kind) const { return m_dir.filePath(kind + QStringLiteral(".csv")); }

    // Deletes every row of the table; false when the statement fails.
    bool empty(const QString &table)
    {
        const bool ok = benchsupport::runAll(m_db->connection(), {QStringLiteral("DELETE FROM %1").arg(table)});
        m_db->closeConnection();
        return ok;
    }

    Load import(const QString &kind)
    {
        return runMeasured(AppServerProcess::program(),
                           m_db->serverOptions() + QStringList{QStringLiteral("--import"), kind, file(kind)});
    }

    // The bare load of the same file into the table of the same shape.
    Load bare(const QString &kind, const QString &table)
    {
        if (m_engine == QLatin1String("sqlite")) {
            // The shell is fed CSV mode with a ';' separator and skips the header line, which
            // matches the HEADER and DELIMITER options of the psql \copy below.
            const QByteArray commands = QStringLiteral(".mode csv\n.separator ;\n.import --skip 1 %1 %2\n")
                                            .arg(file(kind), table).toUtf8();
            // The sqlite3 shell is given the second server option as its database; this depends on
            // serverOptions() having the file path at index 1.
            return runMeasured(QStringLiteral("sqlite3"), {m_db->serverOptions().value(1)}, commands);
        }
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PGPASSWORD"), m_postgres->password());
        // The database name is read as the value that follows --pg-database in the server options.
        const QStringList options = m_db->serverOptions();
        // ON_ERROR_STOP=1 makes psql exit with a nonzero code when \copy fails, which runMeasured
        // then reports as a failure.
        return runMeasured(QDir(PostgresCluster::binDirectory()).filePath(QStringLiteral("psql")),
                           {QStringLiteral("-h"), m_postgres->socketDirectory(), QStringLiteral("-U"),
                            m_postgres->superuser(), QStringLiteral("-d"),
                            options.value(options.indexOf(QStringLiteral("--pg-database")) + 1),
                            QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-c"),
                            QStringLiteral("\\copy %1 FROM '%2' WITH (FORMAT csv, HEADER true, DELIMITER ';')")
                                .arg(table, file(kind))},
                           {}, environment);
    }

private:
    QString m_engine;
    // Holds the SQLite file and the exported CSVs for the lifetime of the object.
    QTemporaryDir m_dir;
    // Set only on the PostgreSQL path, which is the only place bare() dereferences it.
    PostgresCluster *m_postgres = nullptr;
    std::unique_ptr<TestDatabase> m_db;
};

// Made on first use, closed before the application object goes.
std::map<QString, std::unique_ptr<BenchDatabase>> databases;

// Builds each engine's database at most once; a failed start is remembered, so every later
// benchmark on that engine is skipped with the same message instead of trying again.
BenchDatabase *database(benchmark::State &state, const QString &engine)
{
    static std::map<QString, QString> failures;
    if (!databases.count(engine) && !failures.count(engine)) {
        auto db = std::make_unique<BenchDatabase>();
        QString error;
        if (db->start(engine, &error))
            databases[engine] = std::move(db);
        else
            failures[engine] = error;
    }
    if (failures.count(engine)) {
        state.SkipWithError(qPrintable(failures[engine]));
        return nullptr;
    }
    return databases[engine].get();
}

void importAgainstBare(benchmark::State &state, const QString &engine, const QString &kind, const QString &table,
                       qint64 rows)
{
    BenchDatabase *db = database(state, engine);
    if (!db)
        return;
    benchsupport::Totals totals;
    double peakMb = 0;
    for (auto _ : state) {
        // The server's table and its bare twin are both emptied before each iteration, so both
        // loads start from an empty table.
        if (!db->empty(table) || !db->empty(table + QStringLiteral("_NU"))) {
            state.SkipWithError("tabela não esvaziada");
            return;
        }
        // The import runs before the bare load; both are timed as whole processes, start-up
        // included.
        const Load imported = db->import(kind);
        const Load bare = db->bare(kind, table + QStringLiteral("_NU"));
        if (!imported.failure.isEmpty() || !bare.failure.isEmpty()) {
            state.SkipWithError(qPrintable(imported.failure + bare.failure));
            return;
        }
        // The import's seconds go in against the bare load's; only the import's peak memory is
        // kept, as the highest over all iterations.
        totals.add(state, imported.seconds, bare.seconds);
        peakMb = qMax(peakMb, imported.peakMb);
    }
    totals.report(state, rows);
    state.counters["peak_mb"] = peakMb;
}

void BM_Import_Coverage(benchmark::State &state, const char *engine)
{
    // 200,000 suppliers x 5 regions = 1,000,000 rows.
    importAgainstBare(state, QLatin1String(engine), QStringLiteral("cobertura"), QStringLiteral("FORNREGIAO"),
                      qint64(kSuppliers) * 5);
}

void BM_Import_Branches(benchmark::State &state, const char *engine)
{
    importAgainstBare(state, QLatin1String(engine), QStringLiteral("filiais"), QStringLiteral("FILIAL"), kBranches);
}

// Three iterations each; with UseManualTime the reported time is the one set for each iteration
// rather than the wall clock of the loop.
BENCHMARK_CAPTURE(BM_Import_Coverage, sqlite, "sqlite")->Iterations(3)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_Import_Coverage, postgresql, "postgresql")->Iterations(3)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_Import_Branches, sqlite, "sqlite")->Iterations(3)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_Import_Branches, postgresql, "postgresql")->Iterations(3)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int status = benchsupport::runBenchmarks(argc, argv);
    // The databases are destroyed here, while the QCoreApplication still exists, rather than
    // during static destruction after main returns.
    databases.clear();
    return status;
}
