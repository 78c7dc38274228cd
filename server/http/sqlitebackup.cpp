/*
 * Makes a point-in-time copy of a SQLite file. backupSqlite opens the source through Qt's QSQLITE
 * driver under a fixed connection name and takes the raw sqlite3 handle from the driver. copyPages
 * then runs SQLite's online backup into a sibling file ending in ".parcial". Only after the copy
 * succeeds, and the Qt connection is closed and removed, is that file renamed onto target. A
 * failure after the partial file is named deletes it and throws ServerError.
 */
#include "sqlitebackup.h"

#include "servererror.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QVariant>
#include <cstdio>
#include <sqlite3.h>

namespace appserver::http {

namespace {

// A fixed name lets removeDatabase below drop exactly this connection.
const QString kConnection = QStringLiteral("pkg-appserver-backup");

ServerError backupError(const QString &target, const QString &reason)
{
    return ServerError(QStringLiteral("Não foi possível gravar a cópia \"%1\": %2").arg(target, reason));
}

// The source's connection handle, opened through Qt's SQLite driver (the same SQLite
// library this program links).
sqlite3 *sqliteHandle(const QSqlDatabase &db)
{
    // The driver hands out its handle as a QVariant holding sqlite3*; the type-name check guards
    // the cast and yields nullptr for anything else.
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

// Copies every page of source's main database into the file at path.
void copyPages(sqlite3 *source, const QString &path, const QString &target, int busyTimeoutMs)
{
    sqlite3 *copy = nullptr;
    // On failure sqlite3_errmsg still reads the handle SQLite allocated, so the message is taken
    // before the handle is closed.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        const QString reason = QString::fromUtf8(sqlite3_errmsg(copy));
        sqlite3_close(copy);
        throw backupError(target, reason);
    }
    sqlite3_backup *backup = sqlite3_backup_init(copy, "main", source, "main");
    // If init failed, the loop never runs and rc carries the destination's error code into the
    // message below.
    int rc = backup ? SQLITE_OK : sqlite3_errcode(copy);
    // A page count of -1 copies everything in one step; on BUSY or LOCKED the loop sleeps 100 ms
    // and retries, so a timeout of 1000 gives 11 attempts (waited 0, 100, …, 1000).
    for (int waited = 0; backup; waited += 100) {
        rc = sqlite3_backup_step(backup, -1);   // every page, in one read transaction
        if ((rc != SQLITE_BUSY && rc != SQLITE_LOCKED) || waited >= busyTimeoutMs)
            break;
        sqlite3_sleep(100);
    }
    if (backup)
        sqlite3_backup_finish(backup);
    // The reason is read before copy is closed; SQLITE_DONE is the only success.
    const QString reason = QString::fromUtf8(rc == SQLITE_DONE ? "" : sqlite3_errstr(rc));
    sqlite3_close(copy);
    if (rc != SQLITE_DONE)
        throw backupError(target, reason);
}

} // namespace

void backupSqlite(const QString &source, const QString &target, int busyTimeoutMs)
{
    if (!QFileInfo(source).isFile())
        throw ServerError(QStringLiteral("O banco \"%1\" não existe; nada foi copiado.").arg(source));
    const QString partial = target + QStringLiteral(".parcial");
    // A leftover partial file is removed so the backup starts on an empty file.
    QFile::remove(partial);
    {
        // The inner scope ends db's lifetime before removeDatabase, which expects no live
        // QSqlDatabase for the connection.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kConnection);
        db.setDatabaseName(source);
        // The open uses the same lock wait as the retry loop.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs));
        sqlite3 *handle = db.open() ? sqliteHandle(db) : nullptr;
        try {
            if (!handle)
                throw ServerError(QStringLiteral("Não foi possível abrir o banco \"%1\": %2")
                                      .arg(source, db.lastError().text()));
            copyPages(handle, partial, target, busyTimeoutMs);
        } catch (...) {
            db.close();
            QFile::remove(partial);
            throw;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(kConnection);
    // On POSIX, rename replaces an existing target in one step, so target is either the old file
    // or the full copy.
    if (std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(target).constData()) != 0) {
        QFile::remove(partial);
        throw backupError(target, QStringLiteral("não foi possível dar o nome final ao arquivo."));
    }
}

} // namespace appserver::http
