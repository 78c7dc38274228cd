#pragma once
// The command line of pkg-appserver, with its help in Portuguese.

#include "databaseconfig.h"
#include "httpfront.h"
#include "masterdatacli.h"   // --import / --export

#include <QHostAddress>
#include <QString>
#include <QStringList>

namespace appserver::http {

// One of the account commands: it runs on the database and the program exits.
struct AccountCommand {
    enum class Kind { None, Add, Set, Disable, Enable, EndSessions, Remove, List };
    Kind kind = Kind::None;
    QString user;
    QString role;       // --role, empty when not given
    QString branches;   // --branches, empty when not given
    bool given() const { return kind != Kind::None; }
};

struct ServerOptions {
    bool helpRequested = false;
    DatabaseConfig database;
    FrontSettings front;
    QHostAddress address = QHostAddress::LocalHost;
    quint16 port = 7402;
    QString tlsCertificate;
    QString tlsKey;
    bool allowPlainHttp = false;
    AccountCommand account;  // --add-user, --set-user, …: do it and exit
    bool sampleData = false;
    MasterDataCommand masterData;   // --import / --export: run it and exit
    bool versionRequested = false;   // --version: show the version and exit
    bool metrics = false;            // --metrics-listen: GET /metrics on its own address
    QHostAddress metricsAddress;
    quint16 metricsPort = 0;
    QString backupFile;              // --backup: copy the SQLite database there and exit

    bool usesTls() const { return !tlsCertificate.isEmpty(); }
    // "http(s)://address:port"
    QString url(quint16 boundPort) const { return urlOf(address, boundPort); }
    // The same for another address of the server (the metrics').
    QString urlOf(const QHostAddress &host, quint16 boundPort) const;
};

// Parses the arguments (the program name first). Throws ServerError with a Portuguese
// message naming the wrong option. The PostgreSQL password comes from the environment
// (PGPASSWORD) or from the file given by --pg-password-file, never from the command line.
ServerOptions parseServerOptions(const QStringList &arguments);

// The help text, in Portuguese.
QString serverHelpText();

} // namespace appserver::http
