#pragma once
// Import of a reference table from a delimited text file (see csvreader.h), as one
// write transaction: every row or none. The file's rows are checked one by one while
// they stream in, the valid ones loaded in chunks into a temporary table, and everything
// else — repeated keys, references, the rows --sync would delete — checked with
// set-based SQL over it before the upsert.

#include "csvreader.h"
#include "importproblems.h"

#include <QSqlDatabase>
#include <QString>

namespace appserver {

struct ImportRequest {
    QString kind;            // masterdatakinds.h
    QString file;
    bool dryRun = false;     // check and count, write nothing
    bool sync = false;       // also delete the table's rows the file does not have
    TextEncoding encoding = TextEncoding::Utf8;
};

// Runs the import. Problems in the file or refusals go into the report (nothing is
// written then); an unknown kind, an unreadable file or a database failure throw
// ServerError, and nothing is written either.
ImportReport importMasterData(const QSqlDatabase &db, const ImportRequest &request);

// Writes the table in the import's format (column names as the header, ";", UTF-8 with
// a byte-order mark, CRLF), sorted by key; whole or not at all. Returns the rows written.
qint64 exportMasterData(const QSqlDatabase &db, const QString &kind, const QString &file);

} // namespace appserver
