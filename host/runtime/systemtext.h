#pragma once
// Texts of the operating system and of drivers (libc, the dynamic loader, libpq, Qt's
// own), which come in English, reach a user only inside a Portuguese sentence that says
// what failed; the original follows as detail, for whoever has to fix it.

#include "hostlib_export.h"

#include <QString>

class QSqlError;

namespace SystemText {

// "<sentence> (detalhe: <detail>)"; the sentence alone when there is no detail.
HOSTLIB_EXPORT QString WithDetail(const QString &sentence, const QString &detail);

// Why the file at `path` could not be opened or read, from the file itself: it does not
// exist, is a folder, cannot be read; else that the system refused it.
HOSTLIB_EXPORT QString FileProblem(const QString &path);

// Why a library file could not be loaded: the file's own problem, else that it is no
// library for this system or lacks one it depends on.
HOSTLIB_EXPORT QString LibraryProblem(const QString &path);

// Why a database connection could not be opened, from the driver's message: the user
// or password refused, no server at the address, no such database, no answer in time;
// else that the driver refused the connection.
HOSTLIB_EXPORT QString ConnectionProblem(const QSqlError &error);

} // namespace SystemText
