/*
 * Turns each HTTP API request into a complete ApiAnswer: a status, a CBOR body, the user for the
 * request log and a cause kept for the log only. Each public method takes the current thread's
 * database connection from ThreadConnections. Where a bearer token is needed, it checks the token
 * through Accounts before anything else, except that changePassword decodes its body first. A
 * ServerError raised on the way becomes a 503 through unavailable. A call body passes
 * refusedByShape, which only looks at the CBOR stream, then callArguments, which decodes it, and
 * only then runs in invokeInTurn. On SQLite, invokeInTurn serializes writing methods on
 * m_sqliteWriters.
 */
#include "apiservice.h"

#include "accounts.h"
#include "bodyshape.h"
#include "httpbody.h"
#include "localappserver.h"
#include "metrics.h"
#include "servererror.h"

#include <mutex>

namespace appserver::http {

namespace {

// Longer than any user name or password the server keeps; a login body with a longer
// text is refused before it is read.
constexpr qint64 kMaxLoginTextBytes = 1024;

// Both login gates, the shape check and the decoder, give this same 400, so the answer does not
// tell which of them refused the body.
ApiAnswer badLoginBody()
{
    return errorAnswer(400, ServerTexts::tr("O corpo do login deve ser um mapa CBOR com \"user\" e "
                                              "\"password\" em texto."));
}

// A call body whose arguments are refused by their shape alone, before it is decoded;
// nothing when the shape is acceptable.
std::optional<ApiAnswer> refusedByShape(const QString &method, const QByteArray &body)
{
    // The shape reader counts elements only up to allowed + 1 unless the array states its own
    // length, so two different messages follow.
    const int allowed = LocalAppServer::argumentCount(method);
    const CallBodyShape shape = inspectCallBody(body, allowed);
    // A definite-length array gives its exact size; for example, a method allowing 2 with a
    // five-element array gets "esperados 2, recebidos 5".
    if (shape.tooManyArguments && shape.countKnown)
        return errorAnswer(400, ServerTexts::tr("Número de argumentos inválido para o método %1: esperados %2, recebidos %3.")
                                    .arg(method).arg(allowed).arg(shape.argumentCount));
    // An indefinite-length array stops being counted at allowed + 1, so the real total is unknown
    // and the message gives none.
    if (shape.tooManyArguments)
        return errorAnswer(400, ServerTexts::tr("Número de argumentos inválido para o método %1: esperados %2, recebidos mais.")
                                    .arg(method).arg(allowed));
    if (shape.nestedArgument)
        return errorAnswer(400, ServerTexts::tr("Argumento inválido: cada argumento de uma chamada é um texto, um número, "
                                                  "um valor lógico ou nulo; nada foi alterado."));
    // Nothing here does not mean the body is valid: a body that is not a map with "args" passes,
    // and callArguments refuses it afterwards.
    return std::nullopt;
}

// The caller learns that the database cannot be reached and, where it is safe to say,
// the kind of failure; file and host names, ports and the driver's text go to the log.
ApiAnswer unavailable(const ServerError &error)
{
    // When summary() is empty, the text ends in ". " and trimmed() removes the trailing space.
    ApiAnswer answer = errorAnswer(503, ServerTexts::tr("O banco de dados do servidor de aplicação não está acessível; "
                                                          "nada foi alterado. %1").arg(error.summary()).trimmed());
    // The full error message goes only into cause, for the log, and never into the body sent to
    // the caller.
    answer.cause = error.message();
    return answer;
}

// The arguments of a call body; nothing when the body is not the protocol's.
std::optional<QVariantList> callArguments(const QByteArray &body)
{
    try {
        return contracts::http::decodeCallRequest(body);
    } catch (const contracts::PacketError &) {
        // A body that does not follow the protocol becomes an empty optional, which call answers
        // with its own 400.
        return std::nullopt;
    }
}

} // namespace

// The fields not set here keep their defaults: failedLogin is false, cause is empty and
// retryAfterSeconds is 0, so no Retry-After is sent.
ApiAnswer answerWith(int status, const QByteArray &body, const QString &user)
{
    ApiAnswer answer;
    answer.status = status;
    answer.body = body;
    answer.user = user;
    return answer;
}

ApiAnswer errorAnswer(int status, const QString &message)
{
    // The user stays empty; callers that know the session's user set it afterwards.
    return answerWith(status, contracts::http::encodeMessage(message));
}

// Only a reference to the connections is kept, so the ThreadConnections must outlive the service.
ApiService::ApiService(ThreadConnections &connections, qint64 sessionLifetimeSeconds)
    : m_connections(connections), m_sessionLifetimeSeconds(sessionLifetimeSeconds)
{
}

ApiAnswer ApiService::login(const QByteArray &body, const QString &client) const
{
    // This cheap stream check refuses anything other than a definite two-entry map of short texts
    // before the body is decoded.
    if (!isPlainLoginBody(body, kMaxLoginTextBytes))
        return badLoginBody();
    std::optional<contracts::http::Login> credentials;
    try {
        credentials = contracts::http::decodeLogin(body);
    } catch (const contracts::PacketError &) {
        return badLoginBody();
    }
    // Only the user name is trimmed, so surrounding spaces in it are ignored, while the password
    // is used exactly as sent.
    const QString user = credentials->user.trimmed();
    try {
        // The client address goes to Accounts, so failures count against the address as well as
        // the user.
        const LoginOutcome outcome =
            Accounts(m_connections.current()).login(user, credentials->password, client, m_sessionLifetimeSeconds);
        ApiAnswer answer;
        switch (outcome.kind) {
        case LoginOutcome::Kind::LoggedIn: {
            const Session &session = outcome.session;
            // The user is set only on success, so the request log names who logged in.
            answer = answerWith(200, contracts::http::encodeSession({session.token, session.expiresIn,
                                                                     roleName(session.role), session.branches}),
                                user);
            break;
        }
        case LoginOutcome::Kind::Refused:
            answer = errorAnswer(401, ServerTexts::tr("Usuário ou senha inválidos."));
            // Only a refused password is flagged for a late answer; Disabled and Locked answer at
            // once.
            answer.failedLogin = true;
            answer.cause = QStringLiteral("login recusado para %1").arg(contracts::quotedForMessage(user));
            break;
        case LoginOutcome::Kind::Disabled:
            answer = errorAnswer(403, ServerTexts::tr("Este usuário está desativado; fale com o administrador."));
            answer.cause = QStringLiteral("usuário %1 desativado").arg(contracts::quotedForMessage(user));
            break;
        case LoginOutcome::Kind::Locked:
            answer = errorAnswer(429, ServerTexts::tr("Tentativas de entrada demais para este usuário ou deste "
                                                        "endereço; tente de novo em %1 minuto(s).")
                                          .arg((outcome.retryAfterSeconds + 59) / 60));
            answer.retryAfterSeconds = outcome.retryAfterSeconds;
            // The cause includes the client address, since a lock may come from the address rather
            // than the user.
            answer.cause = QStringLiteral("entrada bloqueada para %1 de %2 por tentativas demais")
                               .arg(contracts::quotedForMessage(user), client);
            break;
        }
        return answer;
    } catch (const ServerError &error) {
        return unavailable(error);
    }
}

ApiAnswer ApiService::call(const QString &method, const QString &token, const QByteArray &body) const
{
    try {
        const QSqlDatabase db = m_connections.current();
        // The token is checked before the method or the body, so a caller without a valid session
        // gets 401 even for an unknown method or a bad body.
        const std::optional<AccessRights> rights = Accounts(db).userForToken(token);
        if (!rights)
            return errorAnswer(401, ServerTexts::tr("Sessão inválida ou expirada; entre novamente."));
        ApiAnswer answer;
        // For an unknown method, the automation object's Invoke is called with no arguments only
        // to obtain its refusal message.
        if (!LocalAppServer::hasMethod(method)) {
            // The automation object's own refusal of an unknown method, as a 404.
            QVariantList none;
            answer = errorAnswer(404, LocalAppServer(db.connectionName(), rights->user)
                                          .Invoke(method, none).toMap().value(QStringLiteral("message")).toString());
        } else if (std::optional<ApiAnswer> refused = refusedByShape(method, body)) {
            answer = *refused;
        } else if (std::optional<QVariantList> args = callArguments(body)) {
            try {
                // The arguments are passed by reference and then echoed back with the result in
                // the answer.
                const QVariant result = invokeInTurn(db, method, *rights, *args);
                // Only calls that ran are counted; refusals, including AccessDenied, never reach
                // the metrics.
                if (m_metrics)
                    m_metrics->called(method, result);
                answer = answerWith(200, contracts::http::encodeCallAnswer({result, *args}));
            } catch (const AccessDenied &denied) {
                answer = errorAnswer(403, denied.message());
                answer.cause = denied.message();
            }
        } else {
            answer = errorAnswer(400, ServerTexts::tr("O corpo da chamada deve ser um mapa CBOR com a lista "
                                                        "de argumentos em \"args\"."));
        }
        // Every answer past the token check, including 404 and 400, carries the session's user for
        // the log.
        answer.user = rights->user;
        return answer;
    } catch (const ServerError &error) {
        return unavailable(error);
    }
}

ApiAnswer ApiService::logout(const QString &token) const
{
    try {
        const Accounts accounts(m_connections.current());
        const std::optional<AccessRights> rights = accounts.userForToken(token);
        // An unknown or expired token gets 401 rather than a silent 204.
        if (!rights)
            return errorAnswer(401, ServerTexts::tr("Sessão inválida ou expirada; entre novamente."));
        accounts.logout(token);
        return answerWith(204, QByteArray(), rights->user);
    } catch (const ServerError &error) {
        return unavailable(error);
    }
}

ApiAnswer ApiService::changePassword(const QString &token, const QByteArray &body) const
{
    std::optional<contracts::http::PasswordChange> change;
    try {
        // The body is decoded before the token is checked, so a malformed body gets 400 even when
        // the token is bad.
        change = contracts::http::decodePasswordChange(body);
    } catch (const contracts::PacketError &) {
        return errorAnswer(400, ServerTexts::tr("O corpo da troca de senha deve ser um mapa CBOR com \"old\" e "
                                                  "\"new\" em texto."));
    }
    try {
        const Accounts accounts(m_connections.current());
        const std::optional<AccessRights> rights = accounts.userForToken(token);
        if (!rights)
            return errorAnswer(401, ServerTexts::tr("Sessão inválida ou expirada; entre novamente."));
        // The answer starts as 204 and is replaced only for a wrong old password or a refused new
        // one.
        ApiAnswer answer = answerWith(204, QByteArray(), rights->user);
        try {
            if (accounts.changePassword(token, change->oldPassword, change->newPassword)
                == Accounts::PasswordChange::WrongOldPassword) {
                answer = errorAnswer(403, ServerTexts::tr("A senha atual não confere; a senha não foi trocada."));
                answer.cause = QStringLiteral("senha atual errada na troca de senha");
            }
        } catch (const PasswordRefused &refused) {
            // A refused new password gets its own message as a 400, with no cause.
            answer = errorAnswer(400, refused.message());
        }
        // errorAnswer leaves the user empty, so it is set again for every outcome.
        answer.user = rights->user;
        return answer;
    } catch (const ServerError &error) {
        return unavailable(error);
    }
}

QVariant ApiService::invokeInTurn(const QSqlDatabase &db, const QString &method, const AccessRights &rights,
                                  QVariantList &args) const
{
    // The lock is deferred so that it is taken only when needed. When taken, it is held until the
    // method returns.
    std::unique_lock<QMutex> turn(m_sqliteWriters, std::defer_lock);
    // Only writing methods on SQLite wait for one another; reading methods and every method on
    // PostgreSQL run at the same time.
    if (m_connections.config().engine == DatabaseConfig::Engine::Sqlite && LocalAppServer::writesData(method))
        turn.lock();
    // Each call gets a fresh automation object on this thread's connection, with the session's
    // user as author; the rights are set before invokeChecked runs.
    LocalAppServer server(db.connectionName(), rights.user);
    server.setRights(rights);
    return server.invokeChecked(method, args);
}

ApiAnswer ApiService::health() const
{
    try {
        // The schema version is read from the database, so health answers 503 when the database
        // cannot be reached.
        const int version = ServerDatabase::schemaVersion(m_connections.current());
        return answerWith(200, contracts::http::encodeHealth({m_connections.config().engineName(), version}));
    } catch (const ServerError &error) {
        return unavailable(error);
    }
}

} // namespace appserver::http
