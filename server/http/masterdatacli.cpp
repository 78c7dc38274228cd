/*
 * Checks the --import/--export arguments and runs them against a database connection with its own
 * name. parseMasterDataCommand validates the combination of switches and the kind before any
 * database is opened. runMasterDataCommand opens that connection through run, exports or imports,
 * and prints the outcome. It turns a ServerError into a message and status 1, and closes the named
 * connection afterwards whether run returned or threw.
 */
#include "masterdatacli.h"

#include "masterdataimport.h"
#include "masterdatakinds.h"
#include "servererror.h"

#include <QTextStream>

namespace appserver::http {

namespace {

const QString kConnection = QStringLiteral("pkg-appserver-cadastros");

// The match ignores case, so "UTF-8", "Utf8" and "CP1252" are all accepted. Any other name throws,
// and parseServerOptions passes that error on as an option error.
TextEncoding encodingNamed(const QString &name)
{
    const QString lower = name.toLower();
    if (lower == QLatin1String("utf-8") || lower == QLatin1String("utf8"))
        return TextEncoding::Utf8;
    if (lower == QLatin1String("windows-1252") || lower == QLatin1String("cp1252"))
        return TextEncoding::Windows1252;
    throw ServerError(QStringLiteral("Valor inválido para --encoding: \"%1\" (use utf-8 ou windows-1252).").arg(name));
}

int run(const DatabaseConfig &database, const MasterDataCommand &command)
{
    const QSqlDatabase db = openDatabase(database, kConnection);
    if (command.action == MasterDataCommand::Action::Export) {
        // Export reports its row count on stdout. The kind was already checked in
        // parseMasterDataCommand, so requireMasterDataKind here only supplies the table name for
        // the message.
        const qint64 rows = exportMasterData(db, command.kind, command.file);
        QTextStream(stdout) << QStringLiteral("Exportação de %1 (%2): %3 linhas gravadas em \"%4\".\n")
                                   .arg(command.kind, requireMasterDataKind(command.kind).table)
                                   .arg(rows)
                                   .arg(command.file);
        return 0;
    }
    const ImportReport report = importMasterData(db, {command.kind, command.file, command.dryRun, command.sync,
                                                      command.encoding});
    // One test, report.succeeded(), picks both the stream and the exit status: stdout with 0, or
    // stderr with 1.
    QTextStream(report.succeeded() ? stdout : stderr) << report.text();
    return report.succeeded() ? 0 : 1;
}

} // namespace

MasterDataCommand parseMasterDataCommand(const MasterDataArguments &arguments)
{
    MasterDataCommand command;
    const bool import = !arguments.importKind.isEmpty();
    const bool exportTable = !arguments.exportKind.isEmpty();
    // With neither --import nor --export, the import-only switches are refused. Otherwise a
    // command with action None is returned, and requested() reads that as false.
    if (!import && !exportTable) {
        if (arguments.dryRun || arguments.sync || !arguments.encoding.isEmpty())
            throw ServerError(QStringLiteral("--dry-run, --sync e --encoding valem só com --import."));
        return command;
    }
    if (import && exportTable)
        throw ServerError(QStringLiteral("Informe --import ou --export, um dos dois."));
    if (exportTable && (arguments.dryRun || arguments.sync || !arguments.encoding.isEmpty()))
        throw ServerError(QStringLiteral("--dry-run, --sync e --encoding valem só com --import."));
    // The command needs exactly one positional argument. No file fails, and so do two, as in
    // "--import filiais a.csv b.csv".
    if (arguments.positional.size() != 1)
        throw ServerError(QStringLiteral("Informe um arquivo depois do tipo de cadastro: --%1 <tipo> <arquivo>.")
                              .arg(import ? QStringLiteral("import") : QStringLiteral("export")));
    command.action = import ? MasterDataCommand::Action::Import : MasterDataCommand::Action::Export;
    command.kind = import ? arguments.importKind : arguments.exportKind;
    // This call is made only for its throw on an unknown kind; the returned value is dropped.
    requireMasterDataKind(command.kind);
    command.file = arguments.positional.first();
    command.dryRun = arguments.dryRun;
    command.sync = arguments.sync;
    // When --encoding is absent, the encoding keeps its Utf8 default.
    if (!arguments.encoding.isEmpty())
        command.encoding = encodingNamed(arguments.encoding);
    return command;
}

int runMasterDataCommand(const DatabaseConfig &database, const MasterDataCommand &command)
{
    // Starts at 1, so a ServerError thrown anywhere in run yields failure, along with the message
    // that nothing was written.
    int status = 1;
    try {
        status = run(database, command);
    } catch (const ServerError &error) {
        QTextStream(stderr) << QStringLiteral("pkg-appserver: %1 Nada foi gravado.\n").arg(error.message());
    }
    ServerDatabase::close(kConnection);
    return status;
}

} // namespace appserver::http
