// pkg-appserver against hostile or merely unusual clients on loopback, over raw sockets:
// pipelined calls answered in order, every limit of the HTTP front (its status, or the
// connection closed), arguments refused before they are decoded, TLS suites, and a
// shutdown that finishes whatever the clients left open. After each case the server is
// still up and health answers. Short time limits keep the program quick; every wait is
// bounded.

#include "apiclient.h"
#include "rawclient.h"
#include "appserverprocess.h"
#include "testengines.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QFile>
#include <QProcess>
#include <QSslCipher>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTest>
#include <memory>

namespace {

const QString kPassword = QStringLiteral("senha-dos-clientes-hostis");
constexpr int kWaitMs = 20000;   // the longest any answer or close may take here

// The time limits of the server under test, in seconds: short, so that the cases that
// wait for them end soon.
constexpr int kHeaderSeconds = 2;
constexpr int kBodySeconds = 2;
constexpr int kIdleSeconds = 3;
constexpr int kPerClient = 6;
constexpr int kConnections = 10;

// A CBOR array header of the given length (major type 4, 32-bit length), with no elements.
QByteArray arrayHeaderOf(quint32 length)
{
    QByteArray bytes("\x9a", 1);
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.append(char((length >> shift) & 0xff));
    return bytes;
}

} // namespace

class TestAppServerHostile : public QObject {
    Q_OBJECT

    TestEngines m_engines{QStringLiteral("hostis")};
    std::unique_ptr<TestDatabase> m_db;
    AppServerProcess m_server;
    QString m_token;

    quint16 port() const { return quint16(m_server.baseUrl().port()); }

    QStringList limitOptions() const
    {
        return {QStringLiteral("--header-timeout"), QString::number(kHeaderSeconds),
                QStringLiteral("--body-timeout"), QString::number(kBodySeconds),
                QStringLiteral("--idle-timeout"), QString::number(kIdleSeconds),
                QStringLiteral("--max-connections"), QString::number(kConnections),
                QStringLiteral("--max-connections-per-client"), QString::number(kPerClient),
                QStringLiteral("--max-body-mib"), QStringLiteral("1")};
    }

    void healthStillAnswers()
    {
        ApiClient client(m_server.baseUrl());
        QCOMPARE(client.get(QStringLiteral("/api/v1/health")).status, 200);
    }

private slots:
    void initTestCase()
    {
        m_engines.start();
        m_db = m_engines.newDatabase(QStringLiteral("sqlite"), {{QStringLiteral("ana"), kPassword}});
        QVERIFY(m_db);
        QString error;
        QVERIFY2(m_server.start(m_db->serverOptions() + limitOptions(), &error), qPrintable(error));
        m_token = ApiClient(m_server.baseUrl()).token(QStringLiteral("ana"), kPassword);
        QVERIFY(!m_token.isEmpty());
    }

    void cleanup()
    {
        if (QTest::currentTestFailed())
            qInfo("%s", qPrintable(m_server.log().right(3000)));
        healthStillAnswers();
    }

    // Hundreds of calls of different methods written at once on one connection: each
    // answer carries back its own call's arguments, in the order of the calls.
    void pipelinedCallsAreAnsweredInOrder()
    {
        const QStringList regions{QStringLiteral("_S_"), QStringLiteral("_N_"), QStringLiteral("_NE_"),
                                  QStringLiteral("_SE_"), QStringLiteral("_CO_")};
        QList<QVariantList> sent;
        QByteArray batch;
        for (int i = 0; i < 300; ++i) {
            QString method = QStringLiteral("getFilial");
            QVariantList args{i % 3 == 0 ? QStringLiteral("_Z%1_").arg(i) : regions.at(i % regions.size())};
            if (i % 7 == 0) {
                method = QStringLiteral("GetValidReForFil");
                args = {QStringLiteral("_%1_").arg(1000 + i), QString(), QString(), QStringLiteral("T"), QStringLiteral("_S_")};
            }
            sent.append(args);
            batch += request("POST", "/api/v1/call/" + method.toLatin1(), ApiClient::callBody(args), bearer(m_token));
        }
        RawClient client(port());
        QVERIFY(client.connected());
        client.send(batch);
        for (int i = 0; i < sent.size(); ++i) {
            const RawAnswer answer = client.read();
            QCOMPARE(answer.status, 200);
            const QCborArray args = QCborValue::fromCbor(answer.body).toMap().value(QStringLiteral("args")).toArray();
            QCOMPARE(args.toVariantList(), sent.at(i));
        }
    }

    // Each limit: what the client gets (a status with the message, or the close) and
    // that the connection is closed afterwards.
    void limitsAreAnsweredAndTheConnectionClosed_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("status");   // 0: closed without an answer
        QTest::addColumn<QString>("message");
        const QByteArray call = "POST /api/v1/call/getParamGeral HTTP/1.1\r\nHost: x\r\n";
        QTest::newRow("body announced over the limit, none of it sent")
            << call + "Content-Length: 1073741824\r\n\r\n" << 413 << "excede o limite de 1048576 bytes";
        QTest::newRow("chunked body over the limit")
            << call + "Transfer-Encoding: chunked\r\n\r\n200000\r\n" + QByteArray(0x200000, 'x') << 413 << "excede";
        QTest::newRow("header section over 64 KiB")
            << call + "X-Grande: " + QByteArray(70 * 1024, 'a') + "\r\n\r\n" << 431 << "cabeçalhos";
        QByteArray manyLines;
        for (int i = 0; i < 101; ++i)
            manyLines += "X-Linha-" + QByteArray::number(i) + ": 1\r\n";
        QTest::newRow("101 header lines") << call + manyLines + "Content-Length: 0\r\n\r\n" << 431 << "cabeçalhos";
        QTest::newRow("request target over 8 KiB")
            << "GET /api/v1/" + QByteArray(9 * 1024, 'a') + " HTTP/1.1\r\nHost: x\r\n\r\n" << 414 << "endereço";
        QTest::newRow("request target longer than the header limit")
            << "GET /" + QByteArray(80 * 1024, 'a') << 414 << "endereço";
        QTest::newRow("malformed request line") << QByteArray("HELLO THERE\r\n\r\n") << 400 << "não é HTTP";
        QTest::newRow("not HTTP at all") << QByteArray("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03", 11) << 400
                                         << "não é HTTP";
        QTest::newRow("headers that never end") << call + "X-Lento: 1\r\n" << 408 << "a tempo";
        QTest::newRow("a body that stalls") << call + "Content-Length: 100\r\n\r\n" + QByteArray(10, '\0') << 408
                                            << "a tempo";
        QTest::newRow("a connection that never sends") << QByteArray() << 0 << QString();
    }

    void limitsAreAnsweredAndTheConnectionClosed()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, status);
        QFETCH(QString, message);
        RawClient client(port());
        QVERIFY(client.connected());
        if (!bytes.isEmpty())
            client.send(bytes);
        const RawAnswer answer = client.read();
        QCOMPARE(answer.status, status);
        if (status != 0) {
            QVERIFY2(answer.message().contains(message), qPrintable(answer.message()));
            QCOMPARE(RawClient::header(answer.headers, "connection").toLower(), QByteArray("close"));
        }
        QVERIFY(client.closedByServer());
    }

    // A kept-alive connection is answered, then closed once it stays idle.
    void idleConnectionIsClosed()
    {
        RawClient client(port());
        client.send(request("GET", "/api/v1/health"));
        QCOMPARE(client.read().status, 200);
        QVERIFY(client.closedByServer());
    }

    // Arguments are refused by their count or shape before they are decoded: an array
    // that claims a billion elements, a login that brings one along.
    void oversizedArgumentsAreRefusedUndecoded_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("withToken");
        QTest::addColumn<QString>("message");
        const QByteArray argsKey("\xa1\x64" "args");
        QTest::newRow("a billion arguments") << QByteArray("/api/v1/call/getFilial")
                                             << argsKey + arrayHeaderOf(1000000000u) << true << "esperados 1";
        QTest::newRow("an argument that is a large array")
            << QByteArray("/api/v1/call/getFilial") << argsKey + "\x81" + arrayHeaderOf(500000) + QByteArray(500000, '\0')
            << true << "Argumento inválido";
        QTest::newRow("a login carrying an array")
            << QByteArray("/api/v1/login")
            << QByteArray("\xa3\x64user\x63" "ana\x68password\x60\x65" "extra") + arrayHeaderOf(500000)
                   + QByteArray(500000, '\0')
            << false << "\"user\" e \"password\"";
    }

    void oversizedArgumentsAreRefusedUndecoded()
    {
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, body);
        QFETCH(bool, withToken);
        QFETCH(QString, message);
        RawClient client(port());
        client.send(request("POST", path, body, withToken ? bearer(m_token) : QByteArray()));
        const RawAnswer answer = client.read();
        QCOMPARE(answer.status, 400);
        QVERIFY2(answer.message().contains(message), qPrintable(answer.message()));
        QVERIFY(answer.body.size() < 1024);   // nothing of the arguments echoed
    }

    // Past the connections one address may open, and past the server's total, a new
    // connection is closed at once; others are unaffected.
    void connectionsAreBoundedPerClientAndOverall()
    {
        // A server of its own, so that no connection of another case is still counted.
        AppServerProcess server;
        QString error;
        QVERIFY2(server.start(m_db->serverOptions() + limitOptions(), &error), qPrintable(error));
        const quint16 port = quint16(server.baseUrl().port());
        std::vector<std::unique_ptr<RawClient>> held;
        for (int i = 0; i < kPerClient; ++i) {
            held.push_back(std::make_unique<RawClient>(port, QStringLiteral("127.0.0.2")));
            held.back()->send(request("GET", "/api/v1/health"));
            QCOMPARE(held.back()->read().status, 200);   // each one taken before the next
        }
        RawClient oneTooMany(port, QStringLiteral("127.0.0.2"));
        QVERIFY(oneTooMany.closedByServer());
        for (int i = 0; i < kConnections - kPerClient; ++i) {
            held.push_back(std::make_unique<RawClient>(port, QStringLiteral("127.0.0.3")));
            held.back()->send(request("GET", "/api/v1/health"));
            QCOMPARE(held.back()->read().status, 200);
        }
        RawClient overTheTotal(port, QStringLiteral("127.0.0.4"));
        QVERIFY(overTheTotal.closedByServer());
        // Those held still work.
        held.front()->send(request("GET", "/api/v1/health"));
        QCOMPARE(held.front()->read().status, 200);
    }

    // SIGTERM with connections left in every state: an idle one, one half-way through
    // its headers, one that asked for a WebSocket upgrade. The server exits, with 0.
    void shutdownFinishesWithEveryConnectionOpen()
    {
        AppServerProcess server;
        QString error;
        QVERIFY2(server.start(m_db->serverOptions() + QStringList{QStringLiteral("--header-timeout"),
                                                                  QStringLiteral("600"),
                                                                  QStringLiteral("--idle-timeout"),
                                                                  QStringLiteral("600")},
                              &error),
                 qPrintable(error));
        const quint16 serverPort = quint16(server.baseUrl().port());
        RawClient idle(serverPort);
        idle.send(request("GET", "/api/v1/health"));
        QCOMPARE(idle.read().status, 200);
        RawClient halfSent(serverPort);
        halfSent.send("POST /api/v1/login HTTP/1.1\r\nHost: x\r\n");
        RawClient upgrade(serverPort);
        upgrade.send("GET /api/v1/health HTTP/1.1\r\nHost: x\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                     "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
        QVERIFY(upgrade.read().status != 101);
        server.requestStop();
        QCOMPARE(server.waitForExit(), 0);
        QVERIFY(idle.closedByServer());
        QVERIFY(halfSent.closedByServer());
    }

    // TLS 1.2 takes only forward-secret AEAD suites; a key that does not match the
    // certificate is refused at start.
    void tlsSuitesAndKeys()
    {
        if (!QSslSocket::supportsSsl())
            QSKIP("Qt sem suporte a TLS nesta máquina");
        const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
        QVERIFY2(!openssl.isEmpty(), "openssl não está instalado (scripts/install-deps.sh o instala)");
        const QString folder = m_engines.folder();
        const auto makeCertificate = [&](const QString &name) {
            return QProcess::execute(openssl, {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                                               QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-keyout"),
                                               folder + QStringLiteral("/%1.key").arg(name), QStringLiteral("-out"),
                                               folder + QStringLiteral("/%1.pem").arg(name), QStringLiteral("-days"),
                                               QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1")})
                   == 0;
        };
        QVERIFY(makeCertificate(QStringLiteral("um")) && makeCertificate(QStringLiteral("outro")));

        const AppServerProcess::Result mismatched = AppServerProcess::run(
            m_db->serverOptions() + QStringList{QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"),
                                                QStringLiteral("--tls-cert"), folder + QStringLiteral("/um.pem"),
                                                QStringLiteral("--tls-key"), folder + QStringLiteral("/outro.key")});
        QCOMPARE(mismatched.exitCode, 1);
        QVERIFY2(mismatched.err.contains(QStringLiteral("não corresponde ao certificado")), qPrintable(mismatched.err));

        AppServerProcess server;
        QString error;
        QVERIFY2(server.start(m_db->serverOptions() + QStringList{QStringLiteral("--tls-cert"),
                                                                  folder + QStringLiteral("/um.pem"),
                                                                  QStringLiteral("--tls-key"),
                                                                  folder + QStringLiteral("/um.key")},
                              &error),
                 qPrintable(error));
        const auto handshakes = [&](const char *cipher) {
            QSslSocket socket;
            QSslConfiguration configuration = socket.sslConfiguration();
            configuration.setProtocol(QSsl::TlsV1_2);
            configuration.setCiphers({QSslCipher(QString::fromLatin1(cipher))});
            configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
            socket.setSslConfiguration(configuration);
            socket.connectToHostEncrypted(QStringLiteral("127.0.0.1"), quint16(server.baseUrl().port()));
            return socket.waitForEncrypted(kWaitMs);
        };
        QVERIFY(handshakes("ECDHE-RSA-AES128-GCM-SHA256"));
        QVERIFY(handshakes("ECDHE-RSA-CHACHA20-POLY1305"));
        for (const char *weak : {"AES128-SHA", "AES256-SHA256", "ECDHE-RSA-AES128-SHA", "AES128-GCM-SHA256"})
            QVERIFY2(!handshakes(weak), weak);
        QVERIFY(server.waitForLog(QStringLiteral("TLS recusado de 127.0.0.1")));
    }
};

QTEST_GUILESS_MAIN(TestAppServerHostile)
#include "tst_appserver_hostile.moc"
