// pkg-appserver as a separate process over real sockets, on SQLite and on PostgreSQL:
// every answer of the HTTP protocol, login, sessions, the author of a registration, the
// database time limit, an unreachable database, and a request log free of secrets.

#include "apiclient.h"
#include "localappserver.h"
#include "serverdatabase.h"
#include "appserverprocess.h"
#include "registrationdigest.h"
#include "testengines.h"

#include <QCborArray>
#include <QCborMap>
#include <QDir>
#include <QProcessEnvironment>
#include <QFile>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTest>
#include <map>
#include <memory>

namespace {

// Runs the app server as a separate process for each database engine and checks its HTTP answers
// over real sockets. initTestCase starts one server per available engine and stores it in
// m_servers under the engine's name. Each test looks its server up through engine(), which yields
// null for a missing PostgreSQL so the test can skip. Tokens that tests obtain go into
// m_tokensSeen. Because QTest runs slots in declaration order, the log test near the end can check
// that no password or recorded token was written to the request log.
const QString kPasswordAna = QStringLiteral("senha-da-ana-7402");
const QString kPasswordBia = QStringLiteral("senha-da-bia-7402");
const QString kPasswordCris = QStringLiteral("senha-do-cris-7402");

// A clean registration on the sample data: suppliers 1001 and 1002 at every branch of the
// South, periodicity 07, lead time 5: 16 pairs.
const QVariantList kRegistration{QStringLiteral("_1001_1002_"), QString(), QString(), QStringLiteral("T"),
                                 QStringLiteral("07"), QStringLiteral("_S_"), 5.0};
// Refused by a rule: supplier 1003 does not serve the North.
const QVariantList kBlockedRegistration{QStringLiteral("_1003_"), QString(), QString(), QStringLiteral("T"),
                                        QStringLiteral("07"), QStringLiteral("_N_"), 5.0};

// Encodes the pairs as one CBOR map. QCborMap::insert replaces an existing key, so a repeated key
// keeps its last value. The table in answers_data also uses this to build deliberately wrong
// bodies, such as one without a password or one whose args is a string.
QByteArray cborMap(std::initializer_list<std::pair<QString, QCborValue>> entries)
{
    QCborMap map;
    for (const auto &entry : entries)
        map.insert(entry.first, entry.second);
    return map.toCborValue().toCbor();
}

// Builds the login request body the server reads, with the keys user and password.
QByteArray loginBody(const QString &user, const QString &password)
{
    return cborMap({{QStringLiteral("user"), user}, {QStringLiteral("password"), password}});
}

} // namespace

// Holds one Engine per started database. It is shared by every slot, so writes made by one test
// remain visible to the tests that run after it.
class TestAppServerHttp : public QObject {
    Q_OBJECT

    struct Engine {
        // This is the test's own connection to the database the server uses, for counting rows and
        // changing state behind the server's back. It is null while the PostgreSQL cluster is
        // stopped in unreachableDatabaseGives503AndTheServerReconnects.
        std::unique_ptr<TestDatabase> db;
        // Several tests read this process's log() text to check what the server logged per
        // request.
        AppServerProcess server;
        // This client is bound to the server's base URL, so every request reaches that engine's
        // process.
        std::unique_ptr<ApiClient> client;
    };

    // Starts the engines in initTestCase and reports through missing() whether PostgreSQL is
    // unavailable. It also supplies the cluster's options, password and working folder.
    TestEngines m_engines{QStringLiteral("servidor")};
    // Keyed by the name db->engine() returns, which must match the engine column of the data rows
    // ("sqlite" or "postgresql").
    std::map<QString, std::unique_ptr<Engine>> m_servers;
    // Every token obtained through tokenOf or through a successful login row of answers. It may
    // contain empty strings when a login failed.
    QStringList m_tokensSeen;

    // A failing QVERIFY here returns only from this helper, so the caller checks
    // QTest::currentTestFailed afterwards. The engine is stored only after its process started,
    // which means engine() never hands out a server that failed to start.
    void startEngine(std::unique_ptr<TestDatabase> db)
    {
        QVERIFY(db);
        auto engine = std::make_unique<Engine>();
        engine->db = std::move(db);
        QString error;
        // A short database time limit and a 1 MiB body limit, so that both can be reached.
        QVERIFY2(engine->server.start(engine->db->serverOptions() +
                                          QStringList{QStringLiteral("--db-timeout"), QStringLiteral("2"),
                                                      QStringLiteral("--max-body-mib"), QStringLiteral("1")},
                                      &error),
                 qPrintable(error));
        // The client is created after start() because the base URL (host and port) is known only
        // once the process runs.
        engine->client = std::make_unique<ApiClient>(engine->server.baseUrl());
        m_servers[engine->db->engine()] = std::move(engine);
    }

    // Returns null when TestEngines reports the engine missing. Otherwise it uses at(), which
    // throws std::out_of_range if the engine was never stored, for example when startEngine
    // failed.
    Engine *engine(const QString &name)
    {
        if (m_engines.missing(name))
            return nullptr;
        return m_servers.at(name).get();
    }

    // Each token passes through here into m_tokensSeen, so the log test checks it too, even when
    // the login failed and the token is empty.
    QString tokenOf(Engine *engine, const QString &user, const QString &password)
    {
        const QString token = engine->client->token(user, password);
        m_tokensSeen.append(token);
        return token;
    }

private slots:
    // SQLite is always started; PostgreSQL is started only when available. Both get the same three
    // users. The PostgreSQL database name "appserver" is the one that sameAnswersAsInProcess,
    // postgresPasswordComesFromFileOrEnvironment and the reconnect test open again.
    void initTestCase()
    {
        m_engines.start();
        // If starting the engines already recorded a failure, starting servers would only add
        // errors.
        if (QTest::currentTestFailed())
            return;
        const QList<TestUser> users{{QStringLiteral("ana"), kPasswordAna},
                                    {QStringLiteral("bia"), kPasswordBia},
                                    {QStringLiteral("cris"), kPasswordCris}};
        startEngine(m_engines.newDatabase(QStringLiteral("sqlite"), QStringLiteral("servidor"), users));
        if (QTest::currentTestFailed() || m_engines.missing(QStringLiteral("postgresql")))
            return;
        startEngine(m_engines.newDatabase(QStringLiteral("postgresql"), QStringLiteral("appserver"), users));
    }

    void addUserStoresOnlyAnArgon2Hash_data() { TestEngines::addEngineRows(); }
    // Reads the three stored hashes in name order. Each must carry the argon2id prefix and must
    // not contain "senha", which occurs in all three passwords, so a stored plain password would
    // fail the check.
    void addUserStoresOnlyAnArgon2Hash()
    {
        QFETCH(QString, engine);
        Engine *e = this->engine(engine);
        if (!e)
            QSKIP(qPrintable(m_engines.postgresMissing()));
        const QStringList hashes = e->db->column(QStringLiteral("SELECT DSHASHSENHA FROM USUARIO ORDER BY NMUSUARIO"));
        QCOMPARE(hashes.size(), 3);
        for (const QString &hash : hashes) {
            QVERIFY2(hash.startsWith(QLatin1String("$argon2id$")), qPrintable(hash));
            QVERIFY(!hash.contains(QLatin1String("senha")));
        }
        QVERIFY(hashes.at(0) != hashes.at(1));   // a salt of its own for each password
        QCOMPARE(e->db->count(QStringLiteral("SELECT COUNT(*) FROM FILIAL")), 40);   // --sample-data
    }

    // Builds one table for both engines. Rows for PostgreSQL are added even when it is missing,
    // and answers skips them at run time.
    void answers_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("verb");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("session");   // "none", "valid", "unknown", "expired"
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");      // in the message, or in the result's message
        QTest::addColumn<bool>("writes");       // a registration run is recorded

        // All registration rows share this encoded body from kRegistration.
        const QByteArray registration = ApiClient::callBody(kRegistration);
        // Decodes the registration and adds a field holding 1024 × 1024 'x' characters. With the
        // other fields, the encoded body is over the 1 MiB limit given in startEngine, so the
        // server must answer 413.
        QCborMap oversized = QCborValue::fromCbor(registration).toMap();
        oversized.insert(QStringLiteral("enchimento"), QString(1024 * 1024, QLatin1Char('x')));
        const QString call = QStringLiteral("/api/v1/call/");
        const QString wrongLogin = QStringLiteral("Usuário ou senha inválidos.");
        // The text column doubles as the expected outcome. For a 200 on /call/, an empty text
        // means the call must succeed; a non-empty one means it must fail with that text in its
        // message.
        for (const QString &engine : {QStringLiteral("sqlite"), QStringLiteral("postgresql")}) {
            // addRow names rows like "sqlite: health". Returning a pointer lets each "*row(...)
            // <<" line stream the column values into the new row in column order.
            auto row = [&](const char *name) { return &QTest::addRow("%s: %s", qPrintable(engine), name); };
            *row("health") << engine << "GET" << "/api/v1/health" << "none" << QByteArray() << 200 << "" << false;
            *row("login") << engine << "POST" << "/api/v1/login" << "none" << loginBody("ana", kPasswordAna) << 200
                          << "" << false;
            *row("login, wrong password") << engine << "POST" << "/api/v1/login" << "none"
                                          << loginBody("ana", kPasswordBia) << 401 << wrongLogin << false;
            *row("login, unknown user") << engine << "POST" << "/api/v1/login" << "none"
                                        << loginBody("zeca", kPasswordAna) << 401 << wrongLogin << false;
            *row("login, body without password") << engine << "POST" << "/api/v1/login" << "none"
                                                 << cborMap({{QStringLiteral("user"), QStringLiteral("ana")}}) << 400 << "password" << false;
            *row("call") << engine << "POST" << call + "getParamGeral" << "valid" << ApiClient::callBody({}) << 200
                         << "" << false;
            *row("registration") << engine << "POST" << call + "CadAutoAtende" << "valid" << registration << 200
                                 << "" << true;
            *row("registration refused by a rule")
                << engine << "POST" << call + "CadAutoAtende" << "valid" << ApiClient::callBody(kBlockedRegistration)
                << 200 << "Operação bloqueada" << false;
            *row("bad argument") << engine << "POST" << call + "getFilial" << "valid"
                                 << ApiClient::callBody({QStringLiteral("_ZZ_")}) << 200
                                 << "Região não cadastrada: \"ZZ\"." << false;
            *row("no token") << engine << "POST" << call + "CadAutoAtende" << "none" << registration << 401
                             << "Autenticação necessária" << false;
            *row("unknown token") << engine << "POST" << call + "CadAutoAtende" << "unknown" << registration << 401
                                  << "Sessão inválida ou expirada" << false;
            *row("expired token") << engine << "POST" << call + "CadAutoAtende" << "expired" << registration << 401
                                  << "Sessão inválida ou expirada" << false;
            *row("unknown method") << engine << "POST" << call + "CadAutoAtendeTudo" << "valid" << registration
                                   << 404 << "Método desconhecido" << false;
            *row("body is an array") << engine << "POST" << call + "CadAutoAtende" << "valid"
                                     << QCborValue(QCborArray{1, 2}).toCbor() << 400 << "args" << false;
            *row("args is not an array") << engine << "POST" << call + "CadAutoAtende" << "valid"
                                         << cborMap({{QStringLiteral("args"), QStringLiteral("_1001_")}}) << 400 << "args" << false;
            *row("body is not CBOR") << engine << "POST" << call + "CadAutoAtende" << "valid"
                                     << QByteArray("\xff\x00{args}", 8) << 400 << "args" << false;
            *row("map with bytes after it") << engine << "POST" << call + "CadAutoAtende" << "valid"
                                            << registration + QByteArray("\x01", 1) << 400 << "args" << false;
            *row("body over the limit") << engine << "POST" << call + "CadAutoAtende" << "valid"
                                        << oversized.toCborValue().toCbor() << 413 << "limite" << false;
            *row("unknown resource") << engine << "GET" << "/api/v1/tabelas" << "valid" << QByteArray() << 404
                                     << "não encontrado" << false;
        }
    }

    // Runs one row of the table. It prepares the session, counts registration runs and pairs,
    // sends the request, then checks status, content type, body shape, and whether a run was
    // recorded.
    void answers()
    {
        QFETCH(QString, engine);
        QFETCH(QString, verb);
        QFETCH(QString, path);
        QFETCH(QString, session);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, text);
        QFETCH(bool, writes);
        Engine *e = this->engine(engine);
        if (!e)
            QSKIP(qPrintable(m_engines.postgresMissing()));

        QString token;
        if (session == QLatin1String("valid")) {
            // A real login of ana. Rows that only GET still log in, but GET sends neither the
            // token nor the body.
            token = tokenOf(e, QStringLiteral("ana"), kPasswordAna);
        } else if (session == QLatin1String("unknown")) {
            // This token was never issued, yet it has the 43-character length that issued tokens
            // are checked to have below.
            token = QStringLiteral("AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA");
        } else if (session == QLatin1String("expired")) {
            // Logs cris in and then sets the expiry column of every session of cris to 0. Each
            // "expired" row therefore spoils all of cris's sessions, including ones from earlier
            // rows.
            token = tokenOf(e, QStringLiteral("cris"), kPasswordCris);
            QVERIFY(e->db->exec(QStringLiteral("UPDATE SESSAO SET NREXPIRACAO = 0 WHERE NMUSUARIO = 'cris'")));
        }
        const QString runs = QStringLiteral("SELECT COUNT(*) FROM LOGCADAUTO");
        const QString pairs = QStringLiteral("SELECT COUNT(*) FROM FORNATENDE");
        // Counts are taken right before the request, so rows of other tests or earlier rows do not
        // affect the comparison.
        const qint64 runsBefore = e->db->count(runs);
        const qint64 pairsBefore = e->db->count(pairs);

        const ApiReply reply = verb == QLatin1String("GET") ? e->client->get(path) : e->client->post(path, body, token);

        // A network error text is accepted only when an HTTP status also arrived, as for refused
        // requests. A status of 0 means no answer came at all.
        QVERIFY2(reply.networkError.isEmpty() || reply.status != 0, qPrintable(reply.networkError));
        QCOMPARE(reply.status, status);
        // Every answer, successful or not, is CBOR.
        QCOMPARE(reply.contentType, QByteArray("application/cbor"));
        if (status != 200) {
            // Error bodies hold exactly one key, message, and nothing else.
            QCOMPARE(reply.body.keys(), (QList<QCborValue>{QStringLiteral("message")}));
            QVERIFY2(reply.message().contains(text), qPrintable(reply.message()));
        } else if (path.contains(QLatin1String("/call/"))) {
            // For example, the "bad argument" row has a non-empty text, so ok must be false and
            // the result message must contain that text. The "call" row has an empty text, so ok
            // must be true; any message contains the empty string.
            QCOMPARE(reply.result().value(QStringLiteral("ok")).toBool(), text.isEmpty());
            QVERIFY2(reply.result().value(QStringLiteral("message")).toString().contains(text),
                     qPrintable(reply.result().value(QStringLiteral("message")).toString()));
            // The server echoes the args array it received, and it must equal the args of the
            // request body.
            QCOMPARE(reply.body.value(QStringLiteral("args")).toArray(), QCborValue::fromCbor(body).toMap()
                                                                             .value(QStringLiteral("args")).toArray());
        }
        // A successful login row records its token for the log test. It also checks the token
        // length and an expiry of 8 × 3600 = 28800 seconds.
        if (path.endsWith(QLatin1String("/login")) && status == 200) {
            m_tokensSeen.append(reply.body.value(QStringLiteral("token")).toString());
            QCOMPARE(m_tokensSeen.last().size(), 43);   // 256 bits in base64url
            QCOMPARE(reply.body.value(QStringLiteral("expires")).toInteger(), 8 * 3600);
        }
        // Only the "registration" row expects exactly one more row in LOGCADAUTO. Every other row
        // must leave both the run count and the pair count as they were.
        QCOMPARE(e->db->count(runs), runsBefore + (writes ? 1 : 0));
        if (!writes)
            QCOMPARE(e->db->count(pairs), pairsBefore);
    }

    // No engine check is needed here because SQLite is always started when initTestCase succeeds.
    void bodyFarOverTheLimitIsCutOffWhileItArrives()
    {
        // Announces 100 MiB against a 1 MiB limit and sends 4 MiB of it: the server closes
        // the connection with a 413 instead of waiting to hold the whole body in memory.
        Engine *e = engine(QStringLiteral("sqlite"));
        // A raw socket is used because the test needs to send headers that announce far more body
        // than it writes.
        QTcpSocket socket;
        socket.connectToHost(e->server.baseUrl().host(), quint16(e->server.baseUrl().port()));
        QVERIFY(socket.waitForConnected(60000));
        socket.write("POST /api/v1/call/CadAutoAtende HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                     "Content-Type: application/cbor\r\nContent-Length: 104857600\r\n\r\n");
        socket.write(QByteArray(4 * 1024 * 1024, '\0'));
        // The server may already have closed the connection while the body was being written;
        // otherwise the test waits up to 60 s for the close.
        QVERIFY(socket.state() == QAbstractSocket::UnconnectedState || socket.waitForDisconnected(60000));
        const QByteArray answer = socket.readAll();
        QVERIFY2(answer.startsWith("HTTP/1.1 413"), answer.left(200).constData());
        // The CBOR body begins after the first blank line of the answer, at the "\r\n\r\n" offset
        // plus 4.
        QCOMPARE(QCborValue::fromCbor(answer.mid(answer.indexOf("\r\n\r\n") + 4)).toMap()
                     .value(QStringLiteral("message")).toString().contains(QStringLiteral("limite")), true);
        QCOMPARE(e->client->get(QStringLiteral("/api/v1/health")).status, 200);   // and it still serves
    }

    void loginRefusalIsTheSameForUserAndPassword_data() { TestEngines::addEngineRows(); }
    // Compares a wrong password for an existing user with an unknown user. Status and the whole
    // decoded body must be equal, so the answer cannot tell which of the two was wrong.
    void loginRefusalIsTheSameForUserAndPassword()
    {
        QFETCH(QString, engine);
        Engine *e = this->engine(engine);
        if (!e)
            QSKIP(qPrintable(m_engines.postgresMissing()));
        const ApiReply wrongPassword = e->client->login(QStringLiteral("bia"), kPasswordAna);
        const ApiReply unknownUser = e->client->login(QStringLiteral("bianca"), kPasswordBia);
        QCOMPARE(wrongPassword.status, 401);
        QCOMPARE(unknownUser.status, wrongPassword.status);
        QCOMPARE(unknownUser.body, wrongPassword.body);
    }

    void healthNamesTheDatabaseAndSchema_data() { TestEngines::addEngineRows(); }
    // The database field must equal the engine name of the row. The schema field must equal the
    // highest version recorded in SCHEMAVERSAO of the same database.
    void healthNamesTheDatabaseAndSchema()
    {
        QFETCH(QString, engine);
        Engine *e = this->engine(engine);
        if (!e)
            QSKIP(qPrintable(m_engines.postgresMissing()));
        const ApiReply reply = e->client->get(QStringLiteral("/api/v1/health"));
        QCOMPARE(reply.status, 200);
        QCOMPARE(reply.body.value(QStringLiteral("status")).toString(), QStringLiteral("ok"));
        QCOMPARE(reply.body.value(QStringLiteral("database")).toString(), engine);
        QCOMPARE(reply.body.value(QStringLiteral("schema")).toInteger(),
                 e->db->count(QStringLiteral("SELECT MAX(NRVERSAO) FROM SCHEMAVERSAO")));
    }

    void authorIsTheLoggedInUser_data() { TestEngines::addEngineRows(); }
    // Registers as bia rather than ana. The author column and the run log can then only match if
    // the server takes the author from the session instead of a fixed name.
    void authorIsTheLoggedInUser()
    {
        QFETCH(QString, engine);
        Engine *e = this->engine(engine);
        if (!e)
            QSKIP(qPrintable(m_engines.postgresMissing()));
        const QString token = tokenOf(e, QStringLiteral("bia"), kPasswordBia);
        // Supplier 1001 at every branch of the North-East: 8 pairs no other test writes.
        const QVariantList northEast{QStringLiteral("_1001_"), QString(), QString(), QStringLiteral("T"),
                                     QStringLiteral("30"), QStringLiteral("_NE_"), 12.0};
        const ApiReply reply = e->client->call(QStringLiteral("CadAutoAtende"), northEast, token);
        QCOMPARE(reply.status, 200);
        // The result value is the number of pairs written: one supplier times the 8 North-East
        // branches gives 8.
        QCOMPARE(reply.result().value(QStringLiteral("value")).toInteger(), 8);
        // DISTINCT collapses the 8 written pairs to one row, so any pair written under another
        // name makes the list longer than {"bia"}.
        QCOMPARE(e->db->column(QStringLiteral("SELECT DISTINCT a.NMUSUULTALTER FROM FORNATENDE a"
                                              " JOIN FILIAL f ON f.CDFILIAL = a.CDFILIAL"
                                              " WHERE a.CDFORNECED = '1001' AND f.CDREGIAO = 'NE'")),
                 QStringList{"bia"});
        QCOMPARE(e->db->column(QStringLiteral("SELECT NMUSUARIO FROM LOGCADAUTO WHERE NRLOGCADAUTO ="
                                              " (SELECT MAX(NRLOGCADAUTO) FROM LOGCADAUTO)")),
                 QStringList{"bia"});
        // The log line carries the session's user name between the client address and the verb.
        QVERIFY2(e->server.log().contains(QLatin1String(" bia POST /api/v1/call/CadAutoAtende 200 ")),
                 qPrintable(e->server.log()));
    }

    // Each row names a method, its arguments and whether the call is expected to succeed. The rows
    // include refusals (unknown region, wrong argument count, lead time 1000) so that error
    // results are compared too.
    void sameAnswersAsInProcess_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QVariantList>("args");
        QTest::addColumn<bool>("ok");
        const QString all = QStringLiteral("T");
        for (const QString &engine : {QStringLiteral("sqlite"), QStringLiteral("postgresql")}) {
            auto row = [&](const char *name) { return &QTest::addRow("%s: %s", qPrintable(engine), name); };
            *row("parameters") << engine << "getParamGeral" << QVariantList() << true;
            *row("branches of every region") << engine << "getFilial" << QVariantList{all} << true;
            *row("branches of the South") << engine << "getFilial" << QVariantList{QStringLiteral("_S_")} << true;
            *row("blocked, mixed") << engine << "GetValidReForFil"
                                   << QVariantList{QStringLiteral("_1002_1004_1030_"), QString(), QString(), all,
                                                   QStringLiteral("_S_")} << true;
            *row("pairs already registered") << engine << "GetValidReForFil"
                                             << QVariantList{QStringLiteral("_1002_"), QString(),
                                                             QStringLiteral("_0001_0002_"), QString(),
                                                             QStringLiteral("_SE_")} << true;
            *row("unknown region") << engine << "getFilial" << QVariantList{QStringLiteral("_ZZ_")} << false;
            *row("wrong argument count") << engine << "GetValidReForFil" << QVariantList{all, all} << false;
            *row("lead time out of range") << engine << "CadAutoAtende"
                                           << QVariantList{QStringLiteral("_1001_"), QString(), QString(), all,
                                                           QString(), QStringLiteral("_S_"), 1000.0} << false;
        }
    }

    // Calls a method over HTTP and then through LocalAppServer on the same database, as user ana
    // in both cases. The whole result values must be equal.
    void sameAnswersAsInProcess()
    {
        QFETCH(QString, engine);
        QFETCH(QString, method);
        QFETCH(QVariantList, args);
        QFETCH(bool, ok);
        Engine *e = this->engine(engine);
        if (!e)
            QSKIP(qPrintable(m_engines.postgresMissing()));
        const ApiReply reply = e->client->call(method, args, tokenOf(e, QStringLiteral("ana"), kPasswordAna));
        QCOMPARE(reply.status, 200);
        QCOMPARE(reply.result().value(QStringLiteral("ok")).toBool(), ok);

        // The automation object a host uses in-process, on the same database.
        const QString connection = QStringLiteral("em-processo");
        QVariant local;
        {
            if (engine == QLatin1String("sqlite")) {
                // The second server option is used as the SQLite file path here, as in
                // missingSqliteFileGives503.
                appserver::ServerDatabase::openSqlite(e->db->serverOptions().at(1), connection);
            } else {
                // Connects through the cluster's socket directory and port as its superuser, to
                // the same "appserver" database the server uses.
                appserver::PostgresSettings settings;
                settings.host = m_engines.cluster().socketDirectory();
                settings.port = m_engines.cluster().port();
                settings.database = QStringLiteral("appserver");
                settings.user = m_engines.cluster().superuser();
                settings.password = m_engines.cluster().password();
                appserver::ServerDatabase::openPostgres(settings, connection);
            }
            // The inner block ends the LocalAppServer's life before the named connection is closed
            // below.
            appserver::LocalAppServer server(connection, QStringLiteral("ana"));
            // A copy is passed so that anything Invoke does to the list leaves args as fetched.
            QVariantList localArgs = args;
            local = server.Invoke(method, localArgs);
        }
        appserver::ServerDatabase::close(connection);
        // The QVariant result is converted with QCborValue::fromVariant, so both sides are
        // compared as CBOR values.
        QCOMPARE(reply.body.value(QStringLiteral("result")), QCborValue::fromVariant(local));
    }

    void nullAndUnassignedArgumentsTravel_data() { TestEngines::addEngineRows(); }
    // A QVariant holding nullptr must travel as CBOR null, and a default QVariant as CBOR
    // undefined. The echoed args must keep the two apart.
    void nullAndUnassignedArgumentsTravel()
    {
        QFETCH(QString, engine);
        Engine *e = this->engine(engine);
        if (!e)
            QSKIP(qPrintable(m_engines.postgresMissing()));
        const QVariantList args{QVariant::fromValue(nullptr), QVariant(), QString(), QStringLiteral("T"),
                                QStringLiteral("_S_")};
        const ApiReply reply = e->client->call(QStringLiteral("GetValidReForFil"), args,
                                               tokenOf(e, QStringLiteral("ana"), kPasswordAna));
        QCOMPARE(reply.status, 200);
        QCOMPARE(reply.result().value(QStringLiteral("ok")).toBool(), false);   // a null is no text
        const QCborArray back = reply.body.value(QStringLiteral("args")).toArray();
        QCOMPARE(back.size(), 5);
        QVERIFY(back.at(0).isNull());
        QVERIFY(back.at(1).isUndefined());
        QCOMPARE(back.at(4).toString(), QStringLiteral("_S_"));
    }

    void databaseTimeLimitGivesAClearMessage_data() { TestEngines::addEngineRows(); }
    // Holds the registration table from the test's own connection past the server's 2-second
    // limit. The call must fail with a clear message, change nothing, and leave the server able to
    // serve the next call.
    void databaseTimeLimitGivesAClearMessage()
    {
        QFETCH(QString, engine);
        Engine *e = this->engine(engine);
        if (!e)
            QSKIP(qPrintable(m_engines.postgresMissing()));
        const QString token = tokenOf(e, QStringLiteral("ana"), kPasswordAna);
        // The registration digest taken before the call is compared after it, to show the refused
        // call changed nothing.
        const QByteArray before = registrationDigest(e->db->connection());
        // Another writer (this test's process) holds the table for longer than the
        // server's time limit (2 s).
        if (engine == QLatin1String("sqlite")) {
            // BEGIN IMMEDIATE takes SQLite's write lock at once, so the server's write has to
            // wait.
            QVERIFY(e->db->exec(QStringLiteral("BEGIN IMMEDIATE")));
        } else {
            QVERIFY(e->db->connection().transaction());
            // EXCLUSIVE mode blocks the server's writes to FORNATENDE but still allows reads.
            QVERIFY(e->db->exec(QStringLiteral("LOCK TABLE FORNATENDE IN EXCLUSIVE MODE")));
        }
        const ApiReply reply = e->client->call(QStringLiteral("CadAutoAtende"), kRegistration, token);
        // The lock is released right after the reply and before any assertion, because a failing
        // QCOMPARE returns from the test and would otherwise leave the table locked for the tests
        // after it.
        if (engine == QLatin1String("sqlite"))
            QVERIFY(e->db->exec(QStringLiteral("ROLLBACK")));
        else
            QVERIFY(e->db->connection().rollback());

        QCOMPARE(reply.status, 200);
        QCOMPARE(reply.result().value(QStringLiteral("ok")).toBool(), false);
        QVERIFY2(reply.result().value(QStringLiteral("message")).toString().contains(QLatin1String("tempo limite")),
                 qPrintable(reply.result().value(QStringLiteral("message")).toString()));
        QVERIFY2(reply.result().value(QStringLiteral("message")).toString().contains(QLatin1String("nada foi alterado")),
                 qPrintable(reply.result().value(QStringLiteral("message")).toString()));
        QCOMPARE(registrationDigest(e->db->connection()), before);
        // The same worker connection serves the next call.
        QCOMPARE(e->client->call(QStringLiteral("CadAutoAtende"), kRegistration, token)
                     .result().value(QStringLiteral("ok")).toBool(), true);
    }

    // Each row says which password source the server gets and whether it must reach PostgreSQL.
    // The "file over environment" row pairs a wrong file with the right PGPASSWORD and expects
    // failure, so the file takes precedence.
    void postgresPasswordComesFromFileOrEnvironment_data()
    {
        QTest::addColumn<QString>("file");          // --pg-password-file, "" for none
        QTest::addColumn<QString>("environment");   // PGPASSWORD, "" for none
        QTest::addColumn<bool>("connects");
        // The wrong-password file lives in the engines' working folder and can be read and written
        // only by its owner.
        const QString wrongFile = QDir(m_engines.folder()).filePath(QStringLiteral("senha-errada"));
        QFile wrong(wrongFile);
        QVERIFY(wrong.open(QIODevice::WriteOnly) && wrong.write("outra-senha\n") > 0);
        QVERIFY(wrong.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
        QTest::newRow("file") << m_engines.cluster().passwordFile() << QString() << true;
        QTest::newRow("environment") << QString() << m_engines.cluster().password() << true;
        QTest::newRow("file over environment") << wrongFile << m_engines.cluster().password() << false;
        QTest::newRow("wrong file") << wrongFile << QString() << false;
        QTest::newRow("neither") << QString() << QString() << false;
    }

    void postgresPasswordComesFromFileOrEnvironment()
    {
        QFETCH(QString, file);
        QFETCH(QString, environment);
        QFETCH(bool, connects);
        if (!engine(QStringLiteral("postgresql")))
            QSKIP(qPrintable(m_engines.postgresMissing()));
        // Starts from the options the cluster gives for "appserver" and drops the last two, its
        // password file, so that each row adds its own source.
        QStringList arguments = m_engines.cluster().serverOptions(QStringLiteral("appserver"));
        arguments.removeLast();
        arguments.removeLast();   // the password file of the cluster
        if (!file.isEmpty())
            arguments << QStringLiteral("--pg-password-file") << file;
        // PGPASSWORD is first removed from the inherited environment, so that only the row's
        // value, if any, reaches the process.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("PGPASSWORD"));
        if (!environment.isEmpty())
            env.insert(QStringLiteral("PGPASSWORD"), environment);
        // Runs a one-off server process that adds user dora, with the password given on standard
        // input. Its exit code shows whether the database could be opened.
        const AppServerProcess::Result result = AppServerProcess::run(
            arguments + QStringList{QStringLiteral("--add-user"), QStringLiteral("dora")}, "senha-da-dora\n", env);
        QCOMPARE(result.exitCode, connects ? 0 : 1);
        if (!connects)
            QVERIFY2(result.err.contains(QStringLiteral("Não foi possível abrir o banco de dados")), qPrintable(result.err));
        // Checked on every row: the cluster's real password never appears in the error output.
        QVERIFY(!result.err.contains(m_engines.cluster().password()));
    }

    // Stops the cluster under a running server. Health and a call must answer 503 without
    // revealing the host or the driver's detail. After the restart, the same server and token must
    // work again.
    void unreachableDatabaseGives503AndTheServerReconnects()
    {
        Engine *e = engine(QStringLiteral("postgresql"));
        if (!e)
            QSKIP(qPrintable(m_engines.postgresMissing()));
        // The token is obtained while the database is up, so the later call fails only because of
        // the database.
        const QString token = tokenOf(e, QStringLiteral("ana"), kPasswordAna);
        const qint64 runsBefore = e->db->count(QStringLiteral("SELECT COUNT(*) FROM LOGCADAUTO"));
        e->db.reset();   // the test's own connection goes with the server
        QString error;
        QVERIFY2(m_engines.cluster().stop(&error), qPrintable(error));

        const ApiReply health = e->client->get(QStringLiteral("/api/v1/health"));
        const ApiReply call = e->client->call(QStringLiteral("CadAutoAtende"), kRegistration, token);
        // The cluster is restarted before any assertion, so a failed comparison cannot leave it
        // stopped for the tests that follow.
        QVERIFY2(m_engines.cluster().start(&error), qPrintable(error));

        QCOMPARE(health.status, 503);
        QVERIFY2(health.message().contains(QStringLiteral("não está acessível")), qPrintable(health.message()));
        // Where the database is, and what the driver said, is for the log only.
        const QStringList options = m_engines.cluster().serverOptions(QStringLiteral("appserver"));
        // The host is the value right after --pg-host in the cluster's options.
        const QString host = options.value(options.indexOf(QStringLiteral("--pg-host")) + 1);
        QVERIFY(!host.isEmpty());
        for (const ApiReply &reply : {health, call})
            QVERIFY2(!reply.message().contains(host) && !reply.message().contains(QStringLiteral("detalhe")),
                     qPrintable(reply.message()));
        // The 503 log line must name the cause and include the host, which the answers themselves
        // must not.
        QVERIFY2(e->server.log().contains(QRegularExpression(QStringLiteral(" 503 \\d+ ms causa: .*%1")
                                                                 .arg(QRegularExpression::escape(host)))),
                 qPrintable(e->server.log().right(2000)));
        QCOMPARE(call.status, 503);
        // A first health check after the restart already answers 200, without restarting the
        // server.
        QCOMPARE(e->client->get(QStringLiteral("/api/v1/health")).status, 200);
        // The test's connection is reopened only now, on the restarted cluster, because it was
        // dropped before the stop.
        e->db = TestDatabase::postgresExisting(m_engines.cluster(), QStringLiteral("appserver"));
        // The call that got 503 recorded no registration run.
        QCOMPARE(e->db->count(QStringLiteral("SELECT COUNT(*) FROM LOGCADAUTO")), runsBefore);
        // The session created before the stop still works.
        QCOMPARE(e->client->call(QStringLiteral("getParamGeral"), {}, token).result()
                     .value(QStringLiteral("ok")).toBool(), true);
    }

    // Uses a server of its own so that the shared SQLite server keeps its file.
    void missingSqliteFileGives503()
    {
        // A server of its own whose file disappears (a folder stands in its place) before
        // any worker opened it.
        std::unique_ptr<TestDatabase> db = m_engines.newDatabase(QStringLiteral("sqlite"), QStringLiteral("sumido"),
                                                                 {{QStringLiteral("ana"), kPasswordAna}});
        QVERIFY(db);
        QString error;
        AppServerProcess server;
        QVERIFY2(server.start(db->serverOptions(), &error), qPrintable(error));
        // The path is read before db is reset, since db owns the options.
        const QString file = db->serverOptions().at(1);
        db.reset();
        // Removes the database file together with its WAL and SHM companion files.
        for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(file + suffix);
        // A folder under the same name means a file can no longer be created at that path.
        QVERIFY(QDir().mkdir(file));

        ApiClient client(server.baseUrl());
        // Both the anonymous health check and a login must get 503 when the file cannot be opened.
        const ApiReply health = client.get(QStringLiteral("/api/v1/health"));
        const ApiReply login = client.login(QStringLiteral("ana"), kPasswordAna);
        QCOMPARE(health.status, 503);
        QVERIFY2(health.message().contains(QStringLiteral("não está acessível")), qPrintable(health.message()));
        QCOMPARE(login.status, 503);
        QVERIFY(QDir(file).exists());   // nothing was created in its place
    }

    void logHasOneLinePerRequestAndNoSecrets_data() { TestEngines::addEngineRows(); }
    // Reads the log that earlier slots produced for each engine. It relies on answers having
    // logged ana's getParamGeral call and a refused login; a refusal has no user, so "-" stands in
    // the user field.
    void logHasOneLinePerRequestAndNoSecrets()
    {
        QFETCH(QString, engine);
        Engine *e = this->engine(engine);
        if (!e)
            QSKIP(qPrintable(m_engines.postgresMissing()));
        const QString log = e->server.log();
        QVERIFY(log.contains(QRegularExpression(
            QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT[0-9:.]+Z 127\\.0\\.0\\.1 ana POST /api/v1/call/getParamGeral 200 \\d+ ms$"),
            QRegularExpression::MultilineOption)));
        // A refused login names the name tried, never the password.
        QVERIFY(log.contains(QRegularExpression(QStringLiteral(" - POST /api/v1/login 401 \\d+ ms causa: login recusado "
                                                               "para \"[^\"]+\"$"),
                                                QRegularExpression::MultilineOption)));
        // All three user passwords are checked, though only some were ever sent with a wrong
        // login.
        for (const QString &secret : {kPasswordAna, kPasswordBia, kPasswordCris})
            QVERIFY2(!log.contains(secret), qPrintable(secret));
        // An empty list would make the loop below pass without checking anything. Empty tokens are
        // skipped because every log contains the empty string.
        QVERIFY(!m_tokensSeen.isEmpty());
        for (const QString &token : std::as_const(m_tokensSeen))
            QVERIFY2(token.isEmpty() || !log.contains(token), "um token apareceu no log");
    }

    // Destroys every Engine, with its client, server process and database connection, while the
    // test run is still active.
    void cleanupTestCase()
    {
        m_servers.clear();
    }
};

// Runs the test object under a QCoreApplication. Because the Q_OBJECT class is declared in this
// .cpp file, its moc output is included right after.
QTEST_GUILESS_MAIN(TestAppServerHttp)
#include "tst_appserver_http.moc"
