/*
 * Holds one database that a pkg-appserver test runs against: the engine name, the command-line
 * options that point the server at it, and a factory that opens the test's own Qt SQL connection.
 * The sqlite and postgres builders differ only in those options and in that factory. Every query
 * helper goes through connection(), which calls the factory on first use and reuses the registered
 * connection after that. closeConnection(), which the destructor also calls, drops the
 * registration, so the next query opens the connection again. Each instance gets a connection name
 * of its own, so several can be open in one process.
 */
#include "testdatabase.h"

#include "appserverprocess.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QtGlobal>
#include <atomic>

namespace {

// A counter shared by all instances that makes each connection name unique, starting at "teste-1".
// It is atomic, so instances built on different threads still get distinct names.
std::atomic<int> nextConnection{1};

} // namespace

TestDatabase::TestDatabase(const QString &engine, const QStringList &options,
                           std::function<QSqlDatabase(const QString &)> open)
    : m_engine(engine),
      m_options(options),
      m_open(std::move(open)),
      m_connectionName(QStringLiteral("teste-%1").arg(nextConnection++))
{
}

TestDatabase::~TestDatabase()
{
    closeConnection();
}

void TestDatabase::closeConnection()
{
    if (QSqlDatabase::contains(m_connectionName)) {
        // Passing false fetches the registered connection without opening it, so closing a
        // connection that was never opened does not open it first.
        QSqlDatabase::database(m_connectionName, false).close();
        // The handle from database() above is a temporary that is already destroyed here, so no
        // live handle remains when the name is removed.
        QSqlDatabase::removeDatabase(m_connectionName);
    }
}

std::unique_ptr<TestDatabase> TestDatabase::sqlite(const QString &folder, const QString &name)
{
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".db");
    return std::unique_ptr<TestDatabase>(new TestDatabase(
        QStringLiteral("sqlite"), {QStringLiteral("--database"), path}, [path](const QString &connection) {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            db.setDatabaseName(path);
            // SQLite waits up to 30 seconds for a lock held by the server instead of failing at
            // once with a busy error.
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=30000"));
            db.open();
            return db;
        }));
}

std::unique_ptr<TestDatabase> TestDatabase::postgres(PostgresCluster &cluster, const QString &name, QString *error)
{
    // On failure the cluster has already written the reason into error, and no TestDatabase is
    // built.
    if (!cluster.createDatabase(name, error))
        return nullptr;
    return postgresExisting(cluster, name);
}

std::unique_ptr<TestDatabase> TestDatabase::postgresExisting(PostgresCluster &cluster, const QString &name)
{
    // The factory keeps a pointer, so the cluster must outlive this TestDatabase and every later
    // connection() call.
    PostgresCluster *owner = &cluster;
    return std::unique_ptr<TestDatabase>(new TestDatabase(
        QStringLiteral("postgresql"), cluster.serverOptions(name),
        [owner, name](const QString &connection) { return owner->connect(name, connection); }));
}

bool TestDatabase::addUser(const QString &user, const QString &password, QString *error, const QString &role) const
{
    // The password goes to pkg-appserver's standard input followed by a newline, after this
    // database's own options.
    const AppServerProcess::Result result = AppServerProcess::run(
        m_options + QStringList{QStringLiteral("--sample-data"), QStringLiteral("--add-user"), user,
                                QStringLiteral("--role"), role},
        password.toUtf8() + '\n');
    // error is written only on failure and is dereferenced there, so callers must pass a non-null
    // pointer.
    if (result.exitCode != 0)
        *error = QStringLiteral("--add-user %1 terminou com %2: %3").arg(user).arg(result.exitCode).arg(result.err);
    return result.exitCode == 0;
}

QSqlDatabase TestDatabase::connection()
{
    // On first use, or on the first use after closeConnection(), the factory registers the
    // connection under m_connectionName and opens it.
    if (!QSqlDatabase::contains(m_connectionName))
        return m_open(m_connectionName);
    return QSqlDatabase::database(m_connectionName);
}

QStringList TestDatabase::column(const QString &sql)
{
    QSqlQuery query(connection());
    if (!query.exec(sql))
        qWarning("consulta falhou: %s", qPrintable(sql));
    QStringList values;
    while (query.next())
        values.append(query.value(0).isNull() ? QStringLiteral("<null>") : query.value(0).toString());
    return values;
}

qint64 TestDatabase::count(const QString &sql)
{
    // Only the first value of the first row counts. An empty result makes value(0) an empty
    // string, which converts to 0.
    return column(sql).value(0).toLongLong();
}

bool TestDatabase::exec(const QString &sql)
{
    QSqlQuery query(connection());
    return query.exec(sql);
}
