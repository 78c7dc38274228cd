#pragma once
// pkg-appserver --backup: a consistent copy of the live SQLite database while servers
// keep working on it.

#include <QString>

namespace appserver::http {

// Copies the SQLite database at source into target with SQLite's online backup, in one
// read transaction: the copy is the database as it was at one moment, whatever writes
// go on meanwhile (they wait for nothing, the database being in WAL mode). Writes a
// temporary file beside target and renames it, so target is never half a copy. Waits up
// to busyTimeoutMs for a lock. Throws ServerError with a Portuguese message.
void backupSqlite(const QString &source, const QString &target, int busyTimeoutMs);

} // namespace appserver::http
