// pkg-appserver as a separate process over real sockets, on a throwaway PostgreSQL
// cluster (and on SQLite where said), next to the nearest bare limits in the same run:
// - registrations of 1,000 x 1,000 pairs, new and replaced, against a bare
//   INSERT ... SELECT / UPDATE of a table of the same shape in the same database;
// - GetValidReForFil with every pair blocked against the hand-written anti-join, with
//   the server's peak memory (VmHWM) as a counter;
// - small calls per second from 8 concurrent clients against the same server answering
//   its health route.
// Counters: the bare figure and the ratio server / bare.

#include "barestatements.h"
#include "benchsupport.h"
#include "fornatendeservice.h"
#include "serveddatabase.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <memory>

namespace {

using namespace served;

const QStringList kEmptyBothTables{QStringLiteral("TRUNCATE FORNATENDE, FORNATENDE_NU"),
                                   QStringLiteral("VACUUM ANALYZE FORNATENDE"),
                                   QStringLiteral("VACUUM ANALYZE FORNATENDE_NU")};
const QStringList kVacuumBothTables{QStringLiteral("VACUUM ANALYZE FORNATENDE"),
                                    QStringLiteral("VACUUM ANALYZE FORNATENDE_NU")};

void BM_Http_Postgres_NewPairs(benchmark::State &state)
{
    ServedDatabase served;
    if (!started(state, served, QStringLiteral("postgresql")))
        return;
    benchsupport::Totals totals;
    for (auto _ : state) {
        served.exec(kEmptyBothTables);
        QString failure;
        const double server = served.timeCall(QStringLiteral("CadAutoAtende"), everything(QStringLiteral("07"), 3), &failure);
        if (!failure.isEmpty()) {
            state.SkipWithError(failure.toUtf8().constData());
            break;
        }
        totals.add(state, server, benchsupport::timeBareTransaction(served.connection(), {bare::insertEveryPair()}));
    }
    totals.report(state, state.range(0) * state.range(1));
}

void BM_Http_Postgres_ReplacePairs(benchmark::State &state)
{
    ServedDatabase served;
    if (!started(state, served, QStringLiteral("postgresql")))
        return;
    QString failure;
    served.timeCall(QStringLiteral("CadAutoAtende"), everything(QStringLiteral("07"), 3), &failure);
    served.exec({bare::insertEveryPair()});
    benchsupport::Totals totals;
    for (auto _ : state) {
        served.exec(kVacuumBothTables);
        const double server = served.timeCall(QStringLiteral("CadAutoAtende"), everything(QStringLiteral("15"), 9), &failure);
        if (!failure.isEmpty()) {
            state.SkipWithError(failure.toUtf8().constData());
            break;
        }
        totals.add(state, server, benchsupport::timeBareTransaction(served.connection(), {bare::updateEveryPair()}));
    }
    totals.report(state, state.range(0) * state.range(1));
}

// range(2): 0 SQLite, 1 PostgreSQL.
void BM_Http_Validation_EveryPairBlocked(benchmark::State &state)
{
    ServedDatabase served;
    if (!started(state, served, state.range(2) ? QStringLiteral("postgresql") : QStringLiteral("sqlite")))
        return;
    served.exec({QStringLiteral("DELETE FROM FORNREGIAO")});
    const QVariantList scope{QString(), QStringLiteral("T"), QString(), QStringLiteral("T"), QStringLiteral("T")};
    const double memoryBefore = served.peakMemoryMb();
    benchsupport::Totals totals;
    for (auto _ : state) {
        QString failure;
        const double server = served.timeCall(QStringLiteral("GetValidReForFil"), scope, &failure);
        if (!failure.isEmpty()) {
            state.SkipWithError(failure.toUtf8().constData());
            break;
        }
        totals.add(state, server,
                   benchsupport::timeBareTransaction(
                       served.connection(), bare::listUnservedPairs(appserver::FornAtendeService::MaxListedRows)));
    }
    totals.report(state, state.range(0) * state.range(1));
    state.counters["server_peak_MB_before"] = memoryBefore;
    state.counters["server_peak_MB"] = served.peakMemoryMb();
}

void BM_Http_Postgres_SmallCallsEightClients(benchmark::State &state)
{
    ServedDatabase served;
    if (!started(state, served, QStringLiteral("postgresql")))
        return;
    std::vector<std::unique_ptr<ApiClient>> clients;
    for (int i = 0; i < 8; ++i)
        clients.push_back(std::make_unique<ApiClient>(served.baseUrl()));
    const QString token = served.token();
    const int callsPerClient = 250;
    double callRate = 0;
    double bareRate = 0;
    int failures = 0;
    for (auto _ : state) {
        callRate += callsPerSecond(clients, callsPerClient, [&token](ApiClient &client) {
            return client.startCall(QStringLiteral("getParamGeral"), {}, token);
        }, &failures);
        bareRate += callsPerSecond(clients, callsPerClient, [](ApiClient &client) {
            return client.startGet(QStringLiteral("/api/v1/health"));
        }, &failures);
    }
    if (failures > 0)
        state.SkipWithError("respostas diferentes de 200");
    const double runs = double(state.iterations());
    state.counters["calls_per_s"] = callRate / runs;
    state.counters["bare_calls_per_s"] = bareRate / runs;
    state.counters["ratio"] = bareRate > 0 ? callRate / bareRate : 0;
}

} // namespace

// Arguments: branches, suppliers (1,000 x 1,000 = 1M pairs).
BENCHMARK(BM_Http_Postgres_NewPairs)->Args({1000, 1000})->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Http_Postgres_ReplacePairs)->Args({1000, 1000})->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);
// Arguments: branches, suppliers, engine (0 SQLite, 1 PostgreSQL); 1M and 10M pairs.
BENCHMARK(BM_Http_Validation_EveryPairBlocked)
    ->Args({2000, 500, 0})->Args({2000, 500, 1})->Args({5000, 2000, 0})->Args({5000, 2000, 1})
    ->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Http_Postgres_SmallCallsEightClients)->Args({40, 30})->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return benchsupport::runBenchmarks(argc, argv);
}
