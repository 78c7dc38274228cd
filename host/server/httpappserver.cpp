/*
 * Implements HttpAppServer's synchronous calls. Invoke makes sure a session token exists through
 * LogIn and posts the call with CallOnce; on a 401 it clears the token, logs in once more with a
 * reason and repeats the call. Every request goes through Post, which builds the URL, headers and
 * TLS setup, and then through Wait, which blocks in a local event loop under m_timeoutMs and folds
 * the reply into an Answer. FailureOf turns an Answer into the user's text: the transport failure
 * first, then the server's own message, then the bare HTTP status.
 */
#include "httpappserver.h"

#include "httpbody.h"
#include "serverresult.h"

#include <QEventLoop>
#include <QLocale>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimer>

namespace {

const QString LoginPath = QStringLiteral("/api/v1/login");
// Keeps its trailing slash because CallOnce appends the percent-encoded method name right after
// it.
const QString CallPath = QStringLiteral("/api/v1/call/");
const QString LogoutPath = QStringLiteral("/api/v1/logout");
// Cap for the logout request only; LogOut restores the normal limit afterwards.
constexpr int LogoutTimeoutMs = 3000;

// The languages the host shows, for the server's messages: the default locale's (--lang,
// else the system's), Portuguese when it names none (the C locale).
QByteArray AcceptLanguage()
{
    QStringList languages = QLocale().uiLanguages();
    languages.removeAll(QStringLiteral("C"));
    // Example: languages pt-BR and en-US give the header value "pt-BR, en-US".
    return languages.isEmpty() ? QByteArrayLiteral("pt-BR") : languages.join(QStringLiteral(", ")).toLatin1();
}

// The transport's own failures, in the user's language (Qt's texts are English; they
// stay as detail).
QString NetworkFailure(const QNetworkReply *reply, const QUrl &server)
{
    QString what;
    switch (reply->error()) {
    case QNetworkReply::ConnectionRefusedError:
        what = HttpAppServer::tr("a conexão foi recusada");
        break;
    case QNetworkReply::HostNotFoundError:
        what = HttpAppServer::tr("o endereço não foi encontrado");
        break;
    case QNetworkReply::RemoteHostClosedError:
        what = HttpAppServer::tr("o servidor fechou a conexão antes de responder");
        break;
    case QNetworkReply::SslHandshakeFailedError:
        what = HttpAppServer::tr("a conexão segura (TLS) falhou; se o certificado do servidor é de uma autoridade "
                                 "da empresa, instale-a no sistema ou informe-a com --ca-cert");
        break;
    default:
        what = HttpAppServer::tr("falha de comunicação");
        break;
    }
    // With no HTTP answer, Qt's errorString in parentheses is the only technical detail left.
    return HttpAppServer::tr("Não foi possível falar com o servidor de aplicação em %1: %2 (%3).")
        .arg(server.toDisplayString(), what, reply->errorString());
}

} // namespace

HttpAppServer::HttpAppServer(const QUrl &baseUrl, CredentialsPrompt prompt, QObject *parent)
    : QObject(parent)
    , m_baseUrl(baseUrl)
    , m_prompt(std::move(prompt))
{
}

QString HttpAppServer::LogIn(const QString &problem)
{
    // Starts as the caller's problem and is replaced after each refusal, so the next prompt shows
    // why it asks again.
    QString reason = problem;
    m_loginCancelled = false;
    for (;;) {
        Credentials credentials{m_user, QString()};
        // A missing prompt counts as the user giving up, so such a server can never log in and
        // callers see LoginCancelled.
        if (!m_prompt || !m_prompt(credentials, reason)) {
            m_loginCancelled = true;
            return tr("Entrada no servidor de aplicação cancelada pelo usuário.");
        }
        m_user = credentials.user;
        const Answer answer = Post(LoginPath, contracts::http::encodeLogin({credentials.user, credentials.password}),
                                   false);
        // Only a refused password or a TLS failure loops back to the prompt; any other failure,
        // such as a 500 or a server that is down, ends the login with its text.
        if (answer.status == 401 || answer.tlsFailed) {
            reason = FailureOf(answer);
            continue;
        }
        if (answer.status != 200)
            return FailureOf(answer);
        try {
            const contracts::http::Session session = contracts::http::decodeSession(answer.body);
            // Kept as bytes because Post pastes it straight into the Authorization header.
            m_token = session.token.toUtf8();
            m_role = session.role;
            m_branches = session.branches;
        } catch (const contracts::PacketError &error) {
            return tr("Resposta ilegível do servidor de aplicação: %1").arg(error.message());
        }
        // A 200 without a token would leave LoggedIn false and make each Invoke log in again, so
        // it is reported as a failure.
        if (m_token.isEmpty())
            return tr("O servidor de aplicação não forneceu a sessão.");
        return QString();
    }
}

QVariant HttpAppServer::Invoke(const QString &method, QVariantList &args)
{
    // Reset here so that a cancel from an earlier call does not make AppServerClient::Call throw
    // EAbort for this one.
    m_loginCancelled = false;
    if (!LoggedIn()) {
        const QString problem = LogIn();
        if (!problem.isEmpty())
            return contracts::failResult(problem);
    }
    bool expired = false;
    QVariant result = CallOnce(method, args, expired);
    if (!expired)
        return result;
    // Cleared so that, even if the next login fails, the next Invoke starts with a fresh login
    // instead of the stale token.
    m_token.clear();
    const QString problem = LogIn(tr("A sessão no servidor de aplicação expirou. Entre novamente."));
    if (!problem.isEmpty())
        return contracts::failResult(problem);
    // One retry only: a second 401 right after a fresh login is reported instead of looping.
    result = CallOnce(method, args, expired);
    if (expired) {
        m_token.clear();
        return contracts::failResult(tr("O servidor de aplicação recusou a sessão recém-aberta."));
    }
    return result;
}

void HttpAppServer::LogOut()
{
    if (!LoggedIn())
        return;
    const int timeout = m_timeoutMs;
    // Example: with the default 600000 ms the logout waits at most 3000 ms; a shorter limit set
    // through SetTimeout is kept.
    m_timeoutMs = qMin(m_timeoutMs, LogoutTimeoutMs);
    // Its answer is ignored: the token is cleared whatever the server says.
    Post(LogoutPath, QByteArray(), true);
    m_timeoutMs = timeout;
    m_token.clear();
}

QVariant HttpAppServer::CallOnce(const QString &method, QVariantList &args, bool &expired)
{
    // Percent-encoded so that characters of the method name are not read as URL syntax.
    const QString path = CallPath + QString::fromLatin1(QUrl::toPercentEncoding(method));
    const Answer answer = Post(path, contracts::http::encodeCallRequest(args), true);
    // A 401 comes back as expired rather than as a failure, so Invoke can log in again and repeat
    // the call.
    expired = answer.status == 401;
    if (expired)
        return QVariant();
    if (answer.status != 200)
        return contracts::failResult(FailureOf(answer));
    contracts::http::CallAnswer call;
    try {
        call = contracts::http::decodeCallAnswer(answer.body);
    } catch (const contracts::PacketError &error) {
        return contracts::failResult(tr("Resposta ilegível do servidor de aplicação: %1").arg(error.message()));
    }
    // A different count of returned arguments is a failure and leaves the caller's args untouched.
    if (call.args.size() != args.size())
        return contracts::failResult(tr(
            "Resposta ilegível do servidor de aplicação: %1 argumentos devolvidos para %2 enviados.")
                                         .arg(call.args.size())
                                         .arg(args.size()));
    // Written back only after every check has passed, so each failure path leaves the caller's
    // arguments as they were.
    args = call.args;
    return call.result;
}

HttpAppServer::Answer HttpAppServer::Post(const QString &path, const QByteArray &body, bool withToken)
{
    QUrl url = m_baseUrl;
    QString base = url.path();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    url.setPath(base + path, QUrl::TolerantMode);
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray(contracts::http::MediaType));
    request.setRawHeader("Accept", contracts::http::MediaType);
    request.setRawHeader("Accept-Language", AcceptLanguage());
    if (withToken)
        request.setRawHeader("Authorization", "Bearer " + m_token);
    // The extra authorities are added on top of the default configuration, so the system's trusted
    // roots still count.
    if (!m_caCertificates.isEmpty()) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.addCaCertificates(m_caCertificates);
        request.setSslConfiguration(tls);
    }
    return Wait(m_network.post(request, body));
}

HttpAppServer::Answer HttpAppServer::Wait(QNetworkReply *reply)
{
    // The call is synchronous for the screen, as the in-process one is: a local loop
    // that lets the network (and the busy animation's painting) run while input waits.
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    bool timedOut = false;
    // Aborting the reply makes it emit finished, which also ends the loop. The loop is the
    // connection's context, so the lambda cannot run after Wait returns.
    connect(&limit, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
    });
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    limit.start(m_timeoutMs);
    // Skips the loop when the reply is already finished, so Wait does not sit idle until the time
    // limit.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    Answer answer;
    // When no HTTP answer arrived, the attribute is invalid and toInt gives 0.
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.body = reply->readAll();
    // Checked before the status because the abort it caused would otherwise be reported as a plain
    // network failure; the status is forced to 0 even if headers had arrived.
    if (timedOut) {
        answer.status = 0;
        // Rounded up: a limit of 1500 ms is reported as 2 seconds.
        answer.failure = tr("O servidor de aplicação em %1 não respondeu em %2 segundos.")
                             .arg(m_baseUrl.toDisplayString())
                             .arg((m_timeoutMs + 999) / 1000);
    } else if (answer.status == 0) {
        answer.failure = NetworkFailure(reply, m_baseUrl);
        // This flag is what sends LogIn back to the prompt; other transport failures end the
        // login.
        answer.tlsFailed = reply->error() == QNetworkReply::SslHandshakeFailedError;
    }
    // Freed through the event loop once Wait has read all it needs from it.
    reply->deleteLater();
    return answer;
}

QString HttpAppServer::FailureOf(const Answer &answer) const
{
    // A transport failure wins, because such an Answer has no server body worth reading.
    if (!answer.failure.isEmpty())
        return answer.failure;
    // decodeMessage gives empty text when the body carries no message, and then the bare status is
    // used.
    const QString message = contracts::http::decodeMessage(answer.body);
    if (!message.isEmpty())
        return message;
    return tr("O servidor de aplicação respondeu com o erro HTTP %1.").arg(answer.status);
}
