#pragma once
// pkg-appserver --import KIND FILE [--dry-run] [--sync] [--encoding E] and
// --export KIND FILE: the reference tables in and out of the database (see
// server/import/), run by an administrator on the server machine.

#include "csvreader.h"
#include "databaseconfig.h"

#include <QString>
#include <QStringList>

namespace appserver::http {

struct MasterDataCommand {
    enum class Action { None, Import, Export };
    Action action = Action::None;
    QString kind;
    QString file;
    bool dryRun = false;
    bool sync = false;
    TextEncoding encoding = TextEncoding::Utf8;

    bool requested() const { return action != Action::None; }
};

struct MasterDataArguments {
    QString importKind;    // empty: --import not given
    QString exportKind;
    QStringList positional;
    bool dryRun = false;
    bool sync = false;
    QString encoding;      // empty: not given
};

// Checks the combination: one of --import/--export with one file; --dry-run, --sync and
// --encoding only with --import. Throws ServerError with the Portuguese message.
MasterDataCommand parseMasterDataCommand(const MasterDataArguments &arguments);

// Opens the database, runs the command, prints the report (stdout) or the problems
// (stderr); the exit status: 0 done, 1 refused or failed.
int runMasterDataCommand(const DatabaseConfig &database, const MasterDataCommand &command);

} // namespace appserver::http
