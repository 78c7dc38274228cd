// pkg-appserver: the application server over HTTP (see httpfront.h and docs/server.md).

#include "accountcommands.h"
#include "callerlanguage.h"
#include "databaseconfig.h"
#include "httpfront.h"
#include "projectversion.h"
#include "servererror.h"
#include "serveroptions.h"
#include "servertranslations.h"
#include "servicenotify.h"
#include "shutdownsignal.h"
#include "sqlitebackup.h"

#include <QCoreApplication>
#include <cstdio>

using namespace appserver;
using namespace appserver::http;

namespace {

// The setup work on the main thread uses only this connection name. main closes the connection by
// the same name both after prepareDatabase and in the error path.
const QString kSetupConnection = QStringLiteral("pkg-appserver-preparo");

// The text is converted to the local 8-bit encoding and flushed at once, so each message is
// written out immediately on either stream.
void print(FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

// Opens the database once on the main thread: creates it when new, brings the schema up
// to date, loads the sample data when asked, and runs the account command when given.
void prepareDatabase(const ServerOptions &options)
{
    const QSqlDatabase db = openDatabase(options.database, kSetupConnection);
    // The "sample data loaded" message is printed only when loadSampleData returns true.
    if (options.sampleData && ServerDatabase::loadSampleData(db))
        print(stderr, QStringLiteral("pkg-appserver: dados de exemplo carregados.\n"));
    if (!options.account.given())
        return;
    const QString done = runAccountCommand(db, options.account);
    // A user list goes to stdout, so it can be piped elsewhere. Every other account command
    // reports on stderr, behind the program's prefix.
    if (options.account.kind == AccountCommand::Kind::List)
        print(stdout, done);
    else
        print(stderr, QStringLiteral("pkg-appserver: ") + done);
}

void warnPlainHttp(const ServerOptions &options, quint16 port)
{
    // Nothing is printed for TLS or a loopback address. parseTls lets a non-loopback address run
    // without TLS only with --allow-plain-http, so this warning appears only in that case.
    if (options.usesTls() || options.address.isLoopback())
        return;
    print(stderr, QStringLiteral(
        "\n*** ATENÇÃO: pkg-appserver escuta em %1 SEM TLS (--allow-plain-http). ***\n"
        "*** Senhas e tokens de sessão trafegam sem criptografia: qualquer um na rede pode lê-los. ***\n"
        "*** Use --tls-cert/--tls-key, ou restrinja esta rede. ***\n\n").arg(options.url(port)));
}

int serve(const ServerOptions &options)
{
    // The callers' messages in the language each asks for, from the files found.
    CallerTranslator translator({QStringLiteral("appserver"), QStringLiteral("contracts")},
                                serverTranslationsFolder(QCoreApplication::applicationDirPath()));
    QCoreApplication::installTranslator(&translator);
    FrontSettings settings = options.front;
    // Whatever options.front held for languages is replaced by the languages the translator found
    // in the translations folder.
    settings.languages = translator.languages();
    HttpFront front(options.database, settings);
    const TlsFiles tls{options.tlsCertificate, options.tlsKey};
    // The returned port is the one actually bound, which differs from options.port when that was 0
    // (a free port). The printed URLs use this returned port. The TLS files are passed only when
    // usesTls() holds.
    const quint16 port = front.listenOn(options.address, options.port, options.usesTls() ? &tls : nullptr);
    warnPlainHttp(options, port);
    if (options.metrics) {
        const quint16 metricsPort = front.listenMetricsOn(options.metricsAddress, options.metricsPort);
        print(stderr, QStringLiteral("pkg-appserver: métricas em %1/metrics\n")
                          .arg(options.urlOf(options.metricsAddress, metricsPort)));
    }
    ShutdownSignal shutdown;
    // The lambda captures front by reference, which holds because serve does not return before
    // exec() does. quit is queued rather than called directly, so it runs from the event loop
    // after the drain callback has returned.
    QObject::connect(&shutdown, &ShutdownSignal::requested, &shutdown, [&front] {
        notifyServiceStopping();
        print(stderr, QStringLiteral("pkg-appserver: encerrando; não aceita novas conexões e termina as "
                                     "requisições em andamento.\n"));
        front.drain([] { QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                                                   Qt::QueuedConnection); });
    });
    // The shutdown handler is connected before start, and readiness is notified only after start
    // has run and the address has been printed.
    front.start();
    print(stdout, QStringLiteral("pkg-appserver escutando em %1 (%2)\n")
                      .arg(options.url(port), options.database.description()));
    notifyServiceReady();
    return QCoreApplication::exec();
}

} // namespace

int main(int argc, char *argv[])
{
    // The application object must exist before arguments() and applicationDirPath() are used.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("pkg-appserver"));
    try {
        // The one-off requests come in a fixed order. Help and version return before any database
        // is touched, and backup and master-data commands return without prepareDatabase.
        const ServerOptions options = parseServerOptions(QCoreApplication::arguments());
        if (options.helpRequested) {
            print(stdout, serverHelpText());
            return 0;
        }
        if (options.versionRequested) {
            print(stdout, QStringLiteral("pkg-appserver %1\n").arg(QStringLiteral(PKG_PROJECT_VERSION)));
            return 0;
        }
        if (!options.backupFile.isEmpty()) {
            // parseServerOptions refuses --backup for PostgreSQL, so the SQLite path here is
            // always the one that was set.
            backupSqlite(options.database.sqlitePath, options.backupFile, options.database.statementTimeoutMs);
            print(stderr, QStringLiteral("pkg-appserver: cópia de %1 gravada em %2.\n")
                              .arg(options.database.sqlitePath, options.backupFile));
            return 0;
        }
        if (options.masterData.requested())   // --import / --export
            return runMasterDataCommand(options.database, options.masterData);
        prepareDatabase(options);
        // The setup connection is closed before serving, so it does not stay open alongside the
        // front's connections.
        ServerDatabase::close(kSetupConnection);
        if (options.account.given())
            return 0;
        return serve(options);
    } catch (const ServerError &error) {
        // A ServerError from prepareDatabase can leave the setup connection open, so it is closed
        // here too before returning 1.
        ServerDatabase::close(kSetupConnection);
        print(stderr, QStringLiteral("pkg-appserver: %1\n").arg(error.message()));
        return 1;
    }
}
