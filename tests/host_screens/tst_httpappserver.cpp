// The HTTP automation object against a scripted HTTP server: login and token, argument
// write-back, a token that expired, and every way the transport can fail, each of
// which must come back as a failure result with the arguments untouched.

#include "fakehttpserver.h"

#include "httpbody.h"
#include "serverresult.h"
#include "server/httpappserver.h"

#include <QTcpServer>
#include <QtTest>

using contracts::http::CallAnswer;
using Reply = FakeHttpServer::Reply;
using Request = FakeHttpServer::Request;

namespace {

// Wraps the token in a 200 session body; the other session fields are left at the values shown,
// since these tests only look at the token.
Reply SessionReply(const QString &token)
{
    return Reply::With(200, contracts::http::encodeSession({token, 3600, {}, {}}));
}

// Builds an error reply whose body carries only a message, which the client is expected to surface
// as the failure text or as the prompt's problem.
Reply MessageReply(int status, const QString &message)
{
    return Reply::With(status, contracts::http::encodeMessage(message));
}

// A prompt that answers from a list and records why it was asked.
struct ScriptedPrompt {
    // Consumed front to back, one entry per prompt; an empty list makes the prompt decline.
    QList<HttpAppServer::Credentials> answers;
    // One entry per time the client asked, holding the reason it passed; an empty string marks the
    // first login.
    QStringList problems;
    // The user name already in the credentials when the prompt was asked, so a test can check that
    // a re-login keeps the previous user.
    QStringList prefilled;

    // The returned function captures this, so the ScriptedPrompt must outlive the HttpAppServer
    // that holds it; returning false is how a user giving up is modelled.
    HttpAppServer::CredentialsPrompt Function()
    {
        return [this](HttpAppServer::Credentials &credentials, const QString &problem) {
            problems << problem;
            prefilled << credentials.user;
            if (answers.isEmpty())
                return false;
            credentials = answers.takeFirst();
            return true;
        };
    }
};

// Yields an empty string when the result is not a map or has no message, so a contains() check on
// it then fails unless the expected text is empty.
QString MessageOf(const QVariant &result)
{
    return result.toMap().value(QStringLiteral("message")).toString();
}

} // namespace

class TestHttpAppServer : public QObject {
    Q_OBJECT
private slots:
    void callLogsInOnceAndWritesArgumentsBack();
    void expiredTokenLogsInAgainOnce();
    void wrongPasswordAsksAgainUntilTheUserGivesUp();
    void transportFailuresBecomeFailureResults_data();
    void transportFailuresBecomeFailureResults();
};

void TestHttpAppServer::callLogsInOnceAndWritesArgumentsBack()
{
    FakeHttpServer server;
    QVariantList received;
    // Login succeeds only with the right password; calls need the bearer token from that login;
    // the body is echoed back with its first element replaced, which the client must copy into the
    // caller's list.
    server.SetScript([&](const Request &request) -> Reply {
        if (request.path == "/api/v1/login") {
            const auto login = contracts::http::decodeLogin(request.body);
            return login.password == "segredo" ? SessionReply("tok1") : MessageReply(401, "Usuário ou senha inválidos.");
        }
        if (request.headers.value("authorization") != "Bearer tok1")
            return MessageReply(401, "Sessão inválida.");
        QVariantList back = contracts::http::decodeCallRequest(request.body);
        // Only the first call is recorded, so the second call does not overwrite what the
        // assertions below inspect.
        if (request.path.endsWith("CadAutoAtende"))
            received = back;
        back[0] = QStringLiteral("_0001_");
        return Reply::With(200, contracts::http::encodeCallAnswer({contracts::okResult(qint64(42)), back}));
    });
    // A single answer: if the client asked twice, the second prompt would decline and the second
    // call would fail.
    ScriptedPrompt prompt{{{"ana", "segredo"}}, {}, {}};
    HttpAppServer client(QUrl(server.BaseUrl()), prompt.Function());

    // A string, a typed null, an invalid QVariant and a double, to check that each kind survives
    // the round trip unchanged.
    QVariantList args{QStringLiteral("T"), QVariant::fromValue(nullptr), QVariant(), 7.5};
    const QVariant first = client.Invoke(QStringLiteral("CadAutoAtende"), args);
    QVariantList again{QStringLiteral("x"), QString(), QString(), 0.0};
    client.Invoke(QStringLiteral("getFilial"), again);

    QCOMPARE(first.toMap().value("ok"), QVariant(true));
    QCOMPARE(first.toMap().value("value").toLongLong(), 42);
    QCOMPARE(args.at(0), QVariant(QStringLiteral("_0001_")));
    // Null and unassigned arguments travel as they are.
    QVERIFY(received.at(1).isNull() && received.at(1).typeId() == QMetaType::Nullptr);
    QVERIFY(!received.at(2).isValid());
    QCOMPARE(received.at(3), QVariant(7.5));
    // One login for both calls; the method name is the last path segment.
    QCOMPARE(prompt.problems, QStringList{QString()});
    const QList<Request> requests = server.Requests();
    // Login, then one request per call; a second login would make this four.
    QCOMPARE(requests.size(), 3);
    QCOMPARE(requests.at(1).path, QStringLiteral("/api/v1/call/CadAutoAtende"));
    QCOMPARE(requests.at(2).path, QStringLiteral("/api/v1/call/getFilial"));
    QCOMPARE(requests.at(1).headers.value("content-type"), QByteArray("application/cbor"));
    QCOMPARE(client.User(), QStringLiteral("ana"));
}

void TestHttpAppServer::expiredTokenLogsInAgainOnce()
{
    FakeHttpServer server;
    int logins = 0;
    bool expireEveryToken = false;
    // The first token is always refused, so the first call must re-login once; with
    // expireEveryToken set, every token is refused.
    server.SetScript([&](const Request &request) -> Reply {
        if (request.path == "/api/v1/login")
            return SessionReply(QStringLiteral("tok%1").arg(++logins));
        if (expireEveryToken || request.headers.value("authorization") == "Bearer tok1")
            return MessageReply(401, "Sessão expirada.");
        return Reply::With(200, contracts::http::encodeCallAnswer({contracts::okResult(true), {}}));
    });
    // More answers than needed, so only the client's own retry limit can stop the logins.
    ScriptedPrompt prompt{{{"ana", "a"}, {"ana", "b"}, {"ana", "c"}, {"ana", "d"}}, {}, {}};
    HttpAppServer client(QUrl(server.BaseUrl()), prompt.Function());

    QVariantList none;
    const QVariant result = client.Invoke(QStringLiteral("getParamGeral"), none);
    QCOMPARE(result.toMap().value("ok"), QVariant(true));
    // Trace: login gives tok1, the call is refused, login gives tok2, and the call succeeds, so
    // there are two logins and two prompts.
    QCOMPARE(logins, 2);
    QCOMPARE(prompt.problems.size(), 2);
    QVERIFY(prompt.problems.at(1).contains(QStringLiteral("expirou")));
    QCOMPARE(prompt.prefilled.at(1), QStringLiteral("ana"));

    // A server that refuses even the new session: one more login, then a failure.
    expireEveryToken = true;
    // The client holds tok2, which is now refused; it logs in once more with tok3, is refused
    // again and gives up instead of looping.
    const QVariant refused = client.Invoke(QStringLiteral("getParamGeral"), none);
    QCOMPARE(refused.toMap().value("ok"), QVariant(false));
    QCOMPARE(logins, 3);
}

void TestHttpAppServer::wrongPasswordAsksAgainUntilTheUserGivesUp()
{
    FakeHttpServer server;
    // Every request, login included, gets a 401, so the login can never succeed.
    server.SetScript([](const Request &) { return MessageReply(401, "Usuário ou senha inválidos."); });
    ScriptedPrompt prompt{{{"ana", "errada"}}, {}, {}};
    HttpAppServer client(QUrl(server.BaseUrl()), prompt.Function());

    QVariantList args{QStringLiteral("T")};
    const QVariant result = client.Invoke(QStringLiteral("getFilial"), args);
    QCOMPARE(result.toMap().value("ok"), QVariant(false));
    QVERIFY(MessageOf(result).contains(QStringLiteral("cancelada")));
    QVERIFY(client.LoginCancelled());
    // First prompt with no problem; the second carries the server's message and declines because
    // the answers ran out, which cancels the login.
    QCOMPARE(prompt.problems, (QStringList{QString(), QStringLiteral("Usuário ou senha inválidos.")}));
    // Only the single login request reached the server.
    QCOMPARE(server.Requests().size(), 1);   // no call without a session
    QCOMPARE(args, QVariantList{QStringLiteral("T")});
}

void TestHttpAppServer::transportFailuresBecomeFailureResults_data()
{
    // reply is what the call endpoint returns; serverDown redirects the client to a closed port;
    // message is a substring expected in the failure text.
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<bool>("serverDown");
    QTest::addColumn<QString>("message");
    const QByteArray notProtocol = contracts::http::encodeMessage("sem resultado");
    QTest::newRow("server down") << Reply() << true << QStringLiteral("a conexão foi recusada");
    // The reply arrives after 3000 ms while the test sets a 1000 ms timeout; 1000 ms reported in
    // seconds gives the "1".
    QTest::newRow("slow") << Reply::Late(3000) << false << QStringLiteral("não respondeu em 1 segundos");
    QTest::newRow("no answer at all") << Reply::Silent() << false
                                      << QStringLiteral("não respondeu");
    QTest::newRow("connection closed") << Reply::HangUp() << false
                                       << QStringLiteral("Não foi possível falar com o servidor");
    QTest::newRow("garbage") << Reply::Raw("HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nlixo")
                             << false << QStringLiteral("Resposta ilegível");
    QTest::newRow("answer without a result") << Reply::With(200, notProtocol) << false
                                             << QStringLiteral("Resposta ilegível");
    QTest::newRow("body too large") << MessageReply(413, "Pedido grande demais.") << false
                                    << QStringLiteral("Pedido grande demais.");
    QTest::newRow("unknown method") << MessageReply(404, "Método desconhecido: x.") << false
                                    << QStringLiteral("Método desconhecido: x.");
    QTest::newRow("server error without a message") << Reply::With(500) << false
                                                    << QStringLiteral("erro HTTP 500");
}

void TestHttpAppServer::transportFailuresBecomeFailureResults()
{
    QFETCH(Reply, reply);
    QFETCH(bool, serverDown);
    QFETCH(QString, message);
    FakeHttpServer server;
    // Login always succeeds here, so only the call request meets the row's failure.
    server.SetScript([&](const Request &request) {
        return request.path == "/api/v1/login" ? SessionReply("tok") : reply;
    });
    QUrl url(server.BaseUrl());
    // The listener is destroyed at the end of this block, leaving its ephemeral port closed for
    // the client to hit.
    if (serverDown) {
        // A port nobody listens on any more.
        QTcpServer gone;
        QVERIFY(gone.listen(QHostAddress::LocalHost, 0));
        url.setPort(gone.serverPort());
    }
    ScriptedPrompt prompt{{{"ana", "segredo"}}, {}, {}};
    HttpAppServer client(url, prompt.Function());
    client.SetTimeout(1000);
    // An explicit login only when there is a server; for the closed port the call's own login
    // attempt is what fails.
    if (!serverDown)
        QCOMPARE(client.LogIn(), QString());

    QVariantList args{QStringLiteral("_01_"), QStringLiteral("T")};
    const QVariant result = client.Invoke(QStringLiteral("getFilial"), args);
    QCOMPARE(result.toMap().value("ok"), QVariant(false));
    QVERIFY2(MessageOf(result).contains(message), qPrintable(MessageOf(result)));
    // The failure must leave the caller's arguments as they were.
    QCOMPARE(args, (QVariantList{QStringLiteral("_01_"), QStringLiteral("T")}));
}

QTEST_MAIN(TestHttpAppServer)
#include "tst_httpappserver.moc"
