/*
 * Builds the host's session in a fixed order: it checks the server address, then opens the read
 * connection, then creates the HttpAppServer with the login prompt, user, timeout and any extra
 * certificate authorities. The read connection is PostgreSQL when those options are set, otherwise
 * an existing SQLite file. The checks here report problems by throwing EHostError. The destructor
 * works in reverse: it logs out, destroys the server object, and closes the read connection last.
 */
#include "remotesession.h"

#include "frmlogin.h"
#include "runtime/errors.h"
#include "runtime/quorvel.h"
#include "server/httpappserver.h"

#include <QCoreApplication>
#include <QFileInfo>

RemoteSession::RemoteSession(const Options &options)
{
    if (!options.server.isValid() || !(options.server.scheme() == QLatin1String("http")
                                       || options.server.scheme() == QLatin1String("https")))
        throw EHostError(QCoreApplication::translate(
                             "RemoteSession", "Endereço de servidor inválido: \"%1\" (use http://… ou https://…).")
                             .arg(options.server.toString()));
    // PostgreSQL options take precedence, and the SQLite file is only consulted when they are not
    // set.
    if (options.postgres.IsSet()) {
        ReadConnection::OpenPostgres(options.postgres);
        m_description = QCoreApplication::translate("RemoteSession", "PostgreSQL %1 em %2")
                            .arg(options.postgres.database, options.postgres.host);
    } else {
        // The file belongs to the server: the host only reads it and never creates it.
        if (!QFileInfo::exists(options.sqliteFile))
            throw EHostError(QCoreApplication::translate("RemoteSession",
                                                         "O banco de dados \"%1\" não existe. Com --server, informe o "
                                                         "banco do servidor (--database ou --pg-database).")
                                 .arg(options.sqliteFile));
        ReadConnection::OpenSqlite(options.sqliteFile, true);
        m_description = options.sqliteFile;
    }
    m_server = std::make_unique<HttpAppServer>(options.server, TfrmLogin::Prompt(options.server.toDisplayString()));
    m_server->SetUser(options.user);
    // Converts seconds to milliseconds, so the default of 600 becomes 600000.
    m_server->SetTimeout(options.timeoutSeconds * 1000);
    if (!options.caCertificate.isEmpty()) {
        const QList<QSslCertificate> authorities = QSslCertificate::fromPath(options.caCertificate, QSsl::Pem);
        // fromPath returns an empty list both for a missing file and for one with no PEM
        // certificate, so both cases get the same message.
        if (authorities.isEmpty())
            throw EHostError(QCoreApplication::translate("RemoteSession",
                                                         "Não foi possível ler o certificado de autoridade \"%1\" "
                                                         "(--ca-cert; um arquivo PEM).")
                                 .arg(options.caCertificate));
        m_server->AddCaCertificates(authorities);
    }
}

RemoteSession::~RemoteSession()
{
    // Logout runs while the server object still exists, before it is destroyed and before the read
    // connection closes.
    m_server->LogOut();
    m_server.reset();
    ReadConnection::Close();
}

void RemoteSession::ApplyBranchScope() const
{
    // With zero branches or with several, nothing is set and the single-branch mode is left as it
    // was.
    if (m_server->Branches().size() == 1)
        Quorvel::SetFiliProc(m_server->Branches().constFirst());
}

QString RemoteSession::UserDescription() const
{
    // With an empty role, only the user name is shown.
    return m_server->Role().isEmpty()
               ? m_server->User()
               : QCoreApplication::translate("RemoteSession", "%1 (%2)").arg(m_server->User(), m_server->Role());
}
