#pragma once
// What the benchmarks of pkg-appserver over HTTP share: the program's throwaway
// PostgreSQL cluster (processbench.h), and a database with generated data served by one
// pkg-appserver process, logged in.

#include "apiclient.h"
#include "appserverprocess.h"
#include "barestatements.h"
#include "benchsupport.h"
#include "datagenerator.h"
#include "processbench.h"
#include "testdatabase.h"

#include <QEventLoop>
#include <QFile>
#include <QNetworkReply>
#include <functional>
#include <QTemporaryDir>
#include <memory>

namespace served {

inline const QString kUser = QStringLiteral("bench");
inline const QString kPassword = QStringLiteral("senha-do-bench");
inline const int kCallLimitMs = 30 * 60 * 1000;   // a million pairs on a loaded machine take minutes

// The program's throwaway PostgreSQL cluster, started on first use.
inline PostgresCluster &cluster(QString *error)
{
    return benchsupport::benchCluster(error);
}

// One database with generated data and one pkg-appserver on it, logged in.
class ServedDatabase {
public:
    // Extra options for pkg-appserver, before start().
    void addServerOptions(const QStringList &options) { m_options += options; }

    bool start(const QString &engine, int branches, int suppliers, QString *error)
    {
        static int databases = 0;
        const QString name = QStringLiteral("bench%1").arg(++databases);
        if (engine == QLatin1String("sqlite")) {
            m_db = TestDatabase::sqlite(m_dir.path(), name);
        } else {
            PostgresCluster &postgres = cluster(error);
            if (!error->isEmpty())
                return false;
            m_db = TestDatabase::postgres(postgres, name, error);
        }
        if (!m_db || !m_db->addUser(kUser, kPassword, error))
            return false;
        appserver::DataGenerator::populate(m_db->connection(), branches, suppliers);
        if (!benchsupport::runAll(m_db->connection(), bare::createRegistrationTable())) {
            *error = QStringLiteral("tabela de comparação não criada");
            return false;
        }
        // A generous statement limit: a million-pair registration on a loaded machine may
        // run past the default one, and the benchmark measures it, not the limit.
        if (!m_server.start(m_db->serverOptions() + QStringList{QStringLiteral("--db-timeout"), QStringLiteral("900")}
                                + m_options,
                            error))
            return false;
        m_token = ApiClient(m_server.baseUrl()).token(kUser, kPassword);
        if (m_token.isEmpty())
            *error = QStringLiteral("login falhou");
        return !m_token.isEmpty();
    }

    QSqlDatabase connection() { return m_db->connection(); }
    bool exec(const QStringList &statements) { return benchsupport::runAll(connection(), statements); }
    QUrl baseUrl() const { return m_server.baseUrl(); }
    QString token() const { return m_token; }

    // Seconds taken by one call; the failure message, if any, in failure.
    double timeCall(const QString &method, const QVariantList &args, QString *failure)
    {
        ApiClient client(m_server.baseUrl());
        ApiReply reply;
        const double seconds = benchsupport::secondsOf([&] {
            reply = ApiClient::finish(client.startCall(method, args, m_token), kCallLimitMs);
        });
        const QCborMap result = reply.result();
        if (reply.status != 200 || !result.value(QStringLiteral("ok")).toBool())
            *failure = QStringLiteral("%1: %2 %3 %4").arg(method).arg(reply.status)
                           .arg(reply.message(), result.value(QStringLiteral("message")).toString());
        return seconds;
    }

    // The server process's peak resident memory so far, in MB.
    double peakMemoryMb() const { return benchsupport::peakMemoryMb(m_server.processId()); }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<TestDatabase> m_db;
    AppServerProcess m_server;
    QString m_token;
    QStringList m_options;
};

inline QVariantList everything(const QString &periodicity, double leadTime)
{
    return {QString(), QStringLiteral("T"), QString(), QStringLiteral("T"), periodicity, QStringLiteral("T"), leadTime};
}

// Skips the benchmark unless the served database started; true when it did.
inline bool started(benchmark::State &state, ServedDatabase &served, const QString &engine)
{
    QString error;
    if (served.start(engine, int(state.range(0)), int(state.range(1)), &error))
        return true;
    state.SkipWithError(error.toUtf8().constData());
    return false;
}

// Calls per second from the clients at once, each sending its next request when the
// previous one is answered; failures counts the answers other than 200.
inline double callsPerSecond(std::vector<std::unique_ptr<ApiClient>> &clients, int callsPerClient,
                      const std::function<QNetworkReply *(ApiClient &)> &send, int *failures)
{
    QEventLoop loop;
    size_t running = clients.size();
    std::function<void(size_t, int)> next = [&](size_t client, int left) {
        if (left == 0) {
            if (--running == 0)
                loop.quit();
            return;
        }
        QNetworkReply *reply = send(*clients.at(client));
        QObject::connect(reply, &QNetworkReply::finished, &loop, [&, reply, client, left] {
            if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200)
                ++*failures;
            reply->deleteLater();
            next(client, left - 1);
        });
    };
    const double seconds = benchsupport::secondsOf([&] {
        for (size_t client = 0; client < clients.size(); ++client)
            next(client, callsPerClient);
        loop.exec();
    });
    return double(clients.size()) * callsPerClient / seconds;
}

} // namespace served
