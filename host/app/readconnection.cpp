/*
 * Opens and closes the program's single named database connection, either SQLite or PostgreSQL,
 * and throws EHostError with a translated message when opening fails. The PostgreSQL password is
 * read from a file or from PGPASSWORD before the connection is added.
 */
#include "readconnection.h"

#include "data/tadoibquery.h"
#include "runtime/errors.h"
#include "runtime/systemtext.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>

#include <functional>

namespace ReadConnection {

namespace {

QString Name()
{
    return QString::fromLatin1(TADOIBQuery::ConnectionName);
}

// Adds the connection with the driver, lets `configure` set it up and opens it; on a
// failure the connection is removed again (after the last handle to it is gone).
void Open(const QString &driver, const std::function<void(QSqlDatabase &)> &configure, const QString &what)
{
    QSqlError error;
    {
        // Scoped so that this handle is gone before removeDatabase runs below.
        QSqlDatabase db = QSqlDatabase::addDatabase(driver, Name());
        configure(db);
        // On success, the connection stays registered under Name() for the program's queries.
        if (db.open())
            return;
        error = db.lastError();
    }
    QSqlDatabase::removeDatabase(Name());
    throw EHostError(SystemText::WithDetail(
        QCoreApplication::translate("ReadConnection", "Não foi possível abrir o banco de dados %1: %2.")
            .arg(what, SystemText::ConnectionProblem(error)),
        error.text()));
}

} // namespace

void OpenSqlite(const QString &path, bool readOnly)
{
    Open(QStringLiteral("QSQLITE"), [&](QSqlDatabase &db) {
        db.setDatabaseName(path);
        // Waits up to 5000 ms on a locked database before a statement fails.
        db.setConnectOptions(readOnly ? QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000")
                                      : QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    }, QStringLiteral("\"%1\"").arg(path));
}

void OpenPostgres(const PostgresOptions &options)
{
    // Read first, so a missing password file throws before any connection is added.
    const QString password = PostgresPassword(options);
    Open(QStringLiteral("QPSQL"), [&](QSqlDatabase &db) {
        db.setHostName(options.host);
        db.setPort(options.port);
        db.setDatabaseName(options.database);
        db.setUserName(options.user);
        db.setPassword(password);
        // Gives up connecting after 10 seconds.
        db.setConnectOptions(QStringLiteral("connect_timeout=10"));
    }, QCoreApplication::translate("ReadConnection", "PostgreSQL \"%1\" em %2:%3")
           .arg(options.database, options.host).arg(options.port));
}

void Close()
{
    // Does nothing when the connection was never opened or has already been closed.
    if (!QSqlDatabase::contains(Name()))
        return;
    // false: fetches the connection without opening it, just to close it.
    QSqlDatabase::database(Name(), false).close();
    QSqlDatabase::removeDatabase(Name());
}

QString PostgresPassword(const PostgresOptions &options)
{
    // No password file given: the variable's value, or an empty password when it is unset.
    if (options.passwordFile.isEmpty())
        return qEnvironmentVariable("PGPASSWORD");
    QFile file(options.passwordFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw EHostError(SystemText::WithDetail(
            QCoreApplication::translate("ReadConnection", "Não foi possível ler o arquivo de senha \"%1\": %2.")
                .arg(options.passwordFile, SystemText::FileProblem(options.passwordFile)),
            file.errorString()));
    // Only the first line is used, with surrounding whitespace removed; an empty file gives an
    // empty password.
    return QString::fromUtf8(file.readLine()).trimmed();
}

} // namespace ReadConnection
