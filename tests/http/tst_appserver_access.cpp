// Who may do what, through a real pkg-appserver on SQLite and on PostgreSQL: each role and
// a branch scope against each method (allowed, or 403 with nothing changed), the all-flag
// of a scoped user, undo across users, the life of a session (logout, password change,
// disabled account, across two app servers), the lock after failed logins, the account
// commands, and an older database whose users keep every right.

#include "apiclient.h"
#include "appserverprocess.h"
#include "datapacket.h"
#include "rawclient.h"
#include "serverdatabase.h"
#include "sqlscript.h"
#include "testengines.h"

#include <QCborArray>
#include <QCborMap>
#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTcpSocket>
#include <QTest>
#include <map>
#include <memory>

namespace {

// Every user in kUsers is added with this password. sessionsEndAtOnce changes it and then sets it
// back, so later logins still work.
const QString kPassword = QStringLiteral("senha-dos-papeis-7402");

// Builds the seven CadAutoAtende arguments in order: suppliers, an empty second argument,
// branches, branch flag, the fixed "07", regions and lead time. Each test uses its own lead time
// so that its rows can be found by QTDIASPRAZEXPED.
QVariantList registration(const QString &suppliers, const QString &branches, const QString &branchFlag,
                          const QString &regions, double leadTime)
{
    return {suppliers, QString(), branches, branchFlag, QStringLiteral("07"), regions, leadTime};
}

// The sample data's South has branches 0015 to 0022: the scoped buyer has two of them
// and one of the South-East.
struct UserSpec {
    const char *user;
    const char *role;
    const char *branches;   // empty: every branch
};

// The list has two buyers so that one can try to undo the other's run. It also has one buyer
// scoped to 0001, 0015 and 0016, written in the underscore-delimited form that --branches takes.
const UserSpec kUsers[] = {{"consulta", "consulta", ""},
                       {"comprador", "comprador", ""},
                       {"compradora", "comprador", ""},
                       {"supervisor", "supervisor", ""},
                       {"escopo", "comprador", "_0001_0015_0016_"}};

} // namespace

// Keeps one pkg-appserver running per available engine for the whole run. Users, registration runs
// and cached tokens therefore carry from one test to the next, in declaration order.
class TestAppServerAccess : public QObject {
    Q_OBJECT

    struct Served {
        std::unique_ptr<TestDatabase> db;
        AppServerProcess server;
        // Tokens cached by user name. token() logs in only when the entry is empty.
        std::map<QString, QString> tokens;
    };
    TestEngines m_engines{QStringLiteral("acesso")};
    // Filled by initTestCase, keyed "sqlite" or "postgresql", and only for engines that are
    // present and whose server started.
    std::map<QString, std::unique_ptr<Served>> m_served;

    // Runs pkg-appserver once as a command on the same database as the served instance; input goes
    // to its standard input.
    static AppServerProcess::Result account(TestDatabase &db, const QStringList &command, const QByteArray &input = {})
    {
        return AppServerProcess::run(db.serverOptions() + command, input);
    }

    Served *served(const QString &engine)
    {
        // Null lets the caller skip. Otherwise at() relies on initTestCase having stored every
        // engine that is not missing.
        if (m_engines.missing(engine))
            return nullptr;
        return m_served.at(engine).get();
    }

    QString token(Served &s, const QString &user)
    {
        // operator[] inserts an empty string for a new user, so the first request logs in and
        // later ones reuse the token.
        QString &token = s.tokens[user];
        if (token.isEmpty())
            token = ApiClient(s.server.baseUrl()).token(user, kPassword);
        return token;
    }

    ApiReply call(Served &s, const QString &user, const QString &method, const QVariantList &args)
    {
        return ApiClient(s.server.baseUrl()).call(method, args, token(s, user));
    }

    // Each registration run adds a LOGCADAUTO row, so this count shows whether a call wrote
    // anything.
    qint64 runs(Served &s) { return s.db->count(QStringLiteral("SELECT COUNT(*) FROM LOGCADAUTO")); }

private slots:
    void initTestCase()
    {
        m_engines.start();
        for (const QString &engine : {QStringLiteral("sqlite"), QStringLiteral("postgresql")}) {
            if (m_engines.missing(engine))
                continue;
            auto s = std::make_unique<Served>();
            s->db = m_engines.newDatabase(engine, {});
            QVERIFY(s->db);
            for (const UserSpec &user : kUsers) {
                QStringList command{QStringLiteral("--sample-data"), QStringLiteral("--add-user"), QLatin1String(user.user),
                                    QStringLiteral("--role"), QLatin1String(user.role)};
                // A user with an empty branches string gets no --branches, and accountCommands
                // expects such a user to be listed with all branches.
                if (*user.branches)
                    command << QStringLiteral("--branches") << QLatin1String(user.branches);
                // The password goes on standard input followed by a newline, with the role and
                // scope taken from kUsers.
                const AppServerProcess::Result added = account(*s->db, command, kPassword.toUtf8() + '\n');
                QVERIFY2(added.exitCode == 0, qPrintable(added.err));
            }
            QString error;
            // The server starts only after all users are added, using the same options as the
            // account commands.
            QVERIFY2(s->server.start(s->db->serverOptions(), &error), qPrintable(error));
            // Stored only when every step succeeded. A failing QVERIFY returns from initTestCase
            // before this line, leaving the engine without an entry.
            m_served[engine] = std::move(s);
        }
    }

    // What each role and the scope may call; a refusal is a 403 that changes nothing.
    void rolesAndScope_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QVariantList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");   // of the 403
        // A validation over supplier 1001, with flag "T" for all branches, in the South region.
        const QVariantList scopeSouth{QStringLiteral("_1001_"), QString(), QString(), QStringLiteral("T"),
                                      QStringLiteral("_S_")};
        for (const QString &engine : {QStringLiteral("sqlite"), QStringLiteral("postgresql")}) {
            // Prefixes each row name with its engine, so the same cases run once per engine.
            const auto row = [&](const char *name) -> QTestData & {
                return QTest::newRow(qPrintable(engine + QStringLiteral(": ") + QLatin1String(name))) << engine;
            };
            // Each registering row uses its own lead time (31, 32, 33), so its writes stay apart
            // from other tests' writes.
            row("consulta reads the parameters") << "consulta" << "getParamGeral" << QVariantList{} << 200 << "";
            row("consulta lists branches") << "consulta" << "getFilial" << QVariantList{QStringLiteral("_S_")} << 200
                                            << "";
            row("consulta validates") << "consulta" << "GetValidReForFil" << scopeSouth << 200 << "";
            row("consulta may not register")
                << "consulta" << "CadAutoAtende"
                << registration(QStringLiteral("_1002_"), QString(), QStringLiteral("T"), QStringLiteral("_S_"), 31)
                << 403 << "somente consultas";
            row("consulta may not undo") << "consulta" << "DesfazCadAuto" << QVariantList{1.0} << 403
                                          << "somente consultas";
            row("comprador registers")
                << "comprador" << "CadAutoAtende"
                << registration(QStringLiteral("_1002_"), QString(), QStringLiteral("T"), QStringLiteral("_S_"), 32)
                << 200 << "";
            // Of the three branches named, 0015 is within the scope, so the 403 message names only
            // 0017 and 0018.
            row("scope: a listed branch outside it")
                << "escopo" << "CadAutoAtende"
                << registration(QStringLiteral("_1001_"), QStringLiteral("_0015_0017_0018_"), QString(),
                                QStringLiteral("_S_"), 33)
                << 403 << "\"0017\", \"0018\"";
            // 0022 is a South branch outside the scope, so even a read-only validation is refused.
            row("scope: a validation of a branch outside it")
                << "escopo" << "GetValidReForFil"
                << QVariantList{QStringLiteral("_1001_"), QString(), QStringLiteral("_0022_"), QString(),
                                QStringLiteral("_S_")}
                << 403 << "\"0022\"";
        }
    }

    void rolesAndScope()
    {
        QFETCH(QString, engine);
        QFETCH(QString, user);
        QFETCH(QString, method);
        QFETCH(QVariantList, args);
        QFETCH(int, status);
        QFETCH(QString, message);
        Served *s = served(engine);
        if (!s)
            QSKIP(qPrintable(m_engines.postgresMissing()));
        // Both counts are taken before the call, so a refusal can be shown to have written neither
        // pairs nor runs.
        const qint64 pairsBefore = s->db->count(QStringLiteral("SELECT COUNT(*) FROM FORNATENDE"));
        const qint64 runsBefore = runs(*s);
        const ApiReply reply = call(*s, user, method, args);
        QCOMPARE(reply.status, status);
        // A 403 must carry the expected text and leave both tables unchanged. Any other status
        // must report ok in the result.
        if (status == 403) {
            QVERIFY2(reply.message().contains(message), qPrintable(reply.message()));
            QCOMPARE(s->db->count(QStringLiteral("SELECT COUNT(*) FROM FORNATENDE")), pairsBefore);
            QCOMPARE(runs(*s), runsBefore);
        } else {
            QVERIFY2(reply.result().value(QStringLiteral("ok")).toBool(),
                     qPrintable(reply.result().value(QStringLiteral("message")).toString()));
        }
    }

    // For a scoped user the branch list is its scope, and "all branches" means all of it
    // within the chosen regions.
    void scopedUserSeesAndWritesOnlyItsBranches_data() { TestEngines::addEngineRows(); }
    void scopedUserSeesAndWritesOnlyItsBranches()
    {
        QFETCH(QString, engine);
        Served *s = served(engine);
        if (!s)
            QSKIP(qPrintable(m_engines.postgresMissing()));
        // With flag "T" the scoped user asks for every branch, and the answer must be exactly its
        // own three.
        const ApiReply listed = call(*s, QStringLiteral("escopo"), QStringLiteral("getFilial"), {QStringLiteral("T")});
        QCOMPARE(listed.status, 200);
        const contracts::DataPacket packet =
            contracts::decodePacket(listed.result().value(QStringLiteral("value")).toByteArray());
        QStringList branches;
        // Column 1 of each packet row holds the branch code.
        for (const auto &row : packet.rows)
            branches.append(row.at(1).toString());
        QCOMPARE(branches, (QStringList{QStringLiteral("0001"), QStringLiteral("0015"), QStringLiteral("0016")}));

        // Registering all South branches as the scoped user writes only the South branches inside
        // its scope. That is 0015 and 0016, giving a value of 2; 0001 lies outside the South.
        const ApiReply registered = call(*s, QStringLiteral("escopo"), QStringLiteral("CadAutoAtende"),
                                         registration(QStringLiteral("_1002_"), QString(), QStringLiteral("T"),
                                                      QStringLiteral("_S_"), 44));
        QCOMPARE(registered.result().value(QStringLiteral("value")).toInteger(), 2);
        QCOMPARE(s->db->column(QStringLiteral("SELECT CDFILIAL FROM FORNATENDE WHERE QTDIASPRAZEXPED = 44 ORDER BY 1")),
                 (QStringList{QStringLiteral("0015"), QStringLiteral("0016")}));
    }

    // A comprador undoes its own runs only; a supervisor anyone's; a scoped user none
    // that reached outside its scope.
    void undoAcrossUsers_data() { TestEngines::addEngineRows(); }
    void undoAcrossUsers()
    {
        QFETCH(QString, engine);
        Served *s = served(engine);
        if (!s)
            QSKIP(qPrintable(m_engines.postgresMissing()));
        // Registers a run with a lead time unique to this test and returns that run's number, the
        // largest NRLOGCADAUTO carrying that lead time.
        const auto runOf = [&](const QString &user, double leadTime) {
            call(*s, user, QStringLiteral("CadAutoAtende"),
                 registration(QStringLiteral("_1001_"), QString(), QStringLiteral("T"), QStringLiteral("_S_"), leadTime));
            return s->db->count(QStringLiteral("SELECT MAX(NRLOGCADAUTO) FROM LOGCADAUTO WHERE QTDIASPRAZEXPED = %1")
                                    .arg(leadTime));
        };
        const qint64 byComprador = runOf(QStringLiteral("comprador"), 51);
        QVERIFY(byComprador > 0);
        // compradora has the same role as comprador but did not make this run, so it is refused.
        const ApiReply otherBuyer =
            call(*s, QStringLiteral("compradora"), QStringLiteral("DesfazCadAuto"), {double(byComprador)});
        QCOMPARE(otherBuyer.status, 403);
        QVERIFY2(otherBuyer.message().contains(QStringLiteral("somente um supervisor")), qPrintable(otherBuyer.message()));
        // The run covered all South branches, more than escopo's 0015 and 0016, so the scoped user
        // is refused as well.
        const ApiReply scoped = call(*s, QStringLiteral("escopo"), QStringLiteral("DesfazCadAuto"), {double(byComprador)});
        QCOMPARE(scoped.status, 403);
        // Neither refusal marked the run as undone, so DTDESFEITO is still null.
        QCOMPARE(s->db->count(QStringLiteral("SELECT COUNT(*) FROM LOGCADAUTO WHERE DTDESFEITO IS NOT NULL AND "
                                             "NRLOGCADAUTO = %1").arg(byComprador)), 0);
        const ApiReply supervisor =
            call(*s, QStringLiteral("supervisor"), QStringLiteral("DesfazCadAuto"), {double(byComprador)});
        QVERIFY2(supervisor.result().value(QStringLiteral("ok")).toBool(),
                 qPrintable(supervisor.result().value(QStringLiteral("message")).toString()));

        // A second lead time (52) gives compradora a run of its own, which it may undo.
        // accountCommands later relies on this run.
        const qint64 own = runOf(QStringLiteral("compradora"), 52);
        QVERIFY(call(*s, QStringLiteral("compradora"), QStringLiteral("DesfazCadAuto"), {double(own)})
                    .result().value(QStringLiteral("ok")).toBool());
    }

    // Logout, password change and a disabled account end sessions at once, on every app
    // server of the database.
    void sessionsEndAtOnce_data() { TestEngines::addEngineRows(); }
    void sessionsEndAtOnce()
    {
        QFETCH(QString, engine);
        Served *s = served(engine);
        if (!s)
            QSKIP(qPrintable(m_engines.postgresMissing()));
        // A second server on the same database, so that a session ended through one server can be
        // checked through the other.
        AppServerProcess second;
        QString error;
        QVERIFY2(second.start(s->db->serverOptions(), &error), qPrintable(error));
        ApiClient first(s->server.baseUrl());
        ApiClient other(second.baseUrl());
        const QString user = QStringLiteral("compradora");

        const ApiReply login = first.login(user, kPassword);
        QCOMPARE(login.body.value(QStringLiteral("role")).toString(), QStringLiteral("comprador"));
        // A user without a scope gets no branches field in the login answer.
        QVERIFY(!login.body.contains(QStringLiteral("branches")));
        const QString loggedOut = login.body.value(QStringLiteral("token")).toString();
        QCOMPARE(first.post(QStringLiteral("/api/v1/logout"), {}, loggedOut).status, 204);
        // A logout on the first server ends the token on the second server too.
        QCOMPARE(other.call(QStringLiteral("getParamGeral"), {}, loggedOut).status, 401);

        // keeping is the session that makes the password change. ending is a second session, on
        // the other server, that the change must end.
        const QString keeping = first.token(user, kPassword);
        const QString ending = other.token(user, kPassword);
        const auto change = [&](const QString &oldPassword, const QString &newPassword) {
            return first.post(QStringLiteral("/api/v1/password"),
                              QCborMap{{QStringLiteral("old"), oldPassword}, {QStringLiteral("new"), newPassword}}
                                  .toCborValue().toCbor(),
                              keeping);
        };
        // A wrong old password gives 403, and a new password shorter than 12 characters gives 400
        // with that limit in the message.
        QCOMPARE(change(QStringLiteral("nao-e-a-senha-atual"), QStringLiteral("outra-senha-longa-1")).status, 403);
        const ApiReply weak = change(kPassword, QStringLiteral("curta"));
        QCOMPARE(weak.status, 400);
        QVERIFY2(weak.message().contains(QStringLiteral("12 caracteres")), qPrintable(weak.message()));
        QCOMPARE(change(kPassword, QStringLiteral("outra-senha-longa-1")).status, 204);
        QCOMPARE(other.call(QStringLiteral("getParamGeral"), {}, ending).status, 401);
        QCOMPARE(first.call(QStringLiteral("getParamGeral"), {}, keeping).status, 200);
        // Setting kPassword back lets later tests log this user in.
        QCOMPARE(change(QStringLiteral("outra-senha-longa-1"), kPassword).status, 204);

        // Disabling the account through the command line ends even the keeping session, and logins
        // get 403 until --enable-user.
        QCOMPARE(account(*s->db, {QStringLiteral("--disable-user"), user}).exitCode, 0);
        QCOMPARE(other.call(QStringLiteral("getParamGeral"), {}, keeping).status, 401);
        QCOMPARE(first.login(user, kPassword).status, 403);
        QCOMPARE(account(*s->db, {QStringLiteral("--enable-user"), user}).exitCode, 0);
        QCOMPARE(first.login(user, kPassword).status, 200);
        // compradora's cached token was ended by the password change. Clearing the map makes
        // token() log in afresh.
        s->tokens.clear();
    }

    // Ten failures for a name lock it, even with the right password; other names are not
    // affected, and --enable-user lifts the lock.
    void failedLoginsLockTheName()
    {
        // This test and the next two run on SQLite only.
        Served *s = served(QStringLiteral("sqlite"));
        ApiClient client(s->server.baseUrl());
        const QString user = QStringLiteral("consulta");
        QList<QNetworkReply *> wrong;
        // All ten wrong logins are sent before any answer is read, and every one still gets 401.
        for (int i = 0; i < 10; ++i)
            wrong.append(client.startPost(QStringLiteral("/api/v1/login"),
                                          QCborMap{{QStringLiteral("user"), user},
                                                   {QStringLiteral("password"), QStringLiteral("errada")}}
                                              .toCborValue().toCbor()));
        for (QNetworkReply *reply : wrong)
            QCOMPARE(ApiClient::finish(reply).status, 401);
        // The eleventh attempt gets 429 even though the password is right.
        const ApiReply locked = client.login(user, kPassword);
        QCOMPARE(locked.status, 429);
        QVERIFY2(locked.message().contains(QStringLiteral("Tentativas de entrada demais")), qPrintable(locked.message()));
        // Another name from the same address is not locked.
        QCOMPARE(client.login(QStringLiteral("supervisor"), kPassword).status, 200);
        // The server logs the lock with the name and the address.
        QVERIFY(s->server.log().contains(QStringLiteral("entrada bloqueada para \"consulta\" de 127.0.0.1")));
        // --enable-user lifts the lock, leaving consulta usable by later tests.
        QCOMPARE(account(*s->db, {QStringLiteral("--enable-user"), user}).exitCode, 0);
        QCOMPARE(client.login(user, kPassword).status, 200);
    }

    // Fifty failures from one address lock logins from it, for any name; another
    // address is not affected.
    void failedLoginsLockTheAddress()
    {
        Served *s = served(QStringLiteral("sqlite"));
        // Each RawClient connects to this port from a given loopback source address, which lets
        // the test appear as two different clients.
        const quint16 port = quint16(s->server.baseUrl().port());
        const auto login = [&](const QString &from, const QString &user, const QString &password) {
            RawClient client(port, from);
            client.send(request("POST", "/api/v1/login",
                                QCborMap{{QStringLiteral("user"), user}, {QStringLiteral("password"), password}}
                                    .toCborValue().toCbor()));
            return client.read();
        };
        std::vector<std::unique_ptr<RawClient>> guesses;
        for (int i = 0; i < 50; ++i) {
            guesses.push_back(std::make_unique<RawClient>(port, QStringLiteral("127.0.0.3")));
            guesses.back()->send(request("POST", "/api/v1/login",
                                         QCborMap{{QStringLiteral("user"), QStringLiteral("adivinha%1").arg(i)},
                                                  {QStringLiteral("password"), QStringLiteral("errada")}}
                                             .toCborValue().toCbor()));
        }
        for (auto &guess : guesses)
            QCOMPARE(guess->read().status, 401);
        // The fifty-first login, a right password for a real user, gets 429 with a positive
        // Retry-After header.
        const RawAnswer locked = login(QStringLiteral("127.0.0.3"), QStringLiteral("supervisor"), kPassword);
        QCOMPARE(locked.status, 429);
        QVERIFY(RawClient::header(locked.headers, "retry-after").toInt() > 0);
        QCOMPARE(login(QStringLiteral("127.0.0.4"), QStringLiteral("supervisor"), kPassword).status, 200);
    }

    void accountCommands()
    {
        Served *s = served(QStringLiteral("sqlite"));
        const AppServerProcess::Result list = account(*s->db, {QStringLiteral("--list-users")});
        QCOMPARE(list.exitCode, 0);
        // The scoped user is listed with its role, its active state and its three branches. An
        // unscoped user shows all branches instead.
        QVERIFY2(list.out.contains(QRegularExpression(QStringLiteral("escopo +comprador +ativo .* 0001 0015 0016"))),
                 qPrintable(list.out));
        QVERIFY2(list.out.contains(QRegularExpression(QStringLiteral("supervisor +supervisor +ativo .*todas as filiais"))),
                 qPrintable(list.out));

        const AppServerProcess::Result weak =
            account(*s->db, {QStringLiteral("--add-user"), QStringLiteral("novo")}, "123456789012\n");
        QCOMPARE(weak.exitCode, 1);
        QVERIFY2(weak.err.contains(QStringLiteral("comum demais")), qPrintable(weak.err));
        // --set-user refuses a branch code that is not in the data and names that code in the
        // error.
        const AppServerProcess::Result unknownBranch = account(
            *s->db, {QStringLiteral("--set-user"), QStringLiteral("escopo"), QStringLiteral("--branches"),
                     QStringLiteral("_9999_")});
        QCOMPARE(unknownBranch.exitCode, 1);
        QVERIFY2(unknownBranch.err.contains(QStringLiteral("Filial não cadastrada: \"9999\"")), qPrintable(unknownBranch.err));

        // A user with sessions and runs goes; its runs keep its name.
        const QString token = ApiClient(s->server.baseUrl()).token(QStringLiteral("compradora"), kPassword);
        QVERIFY(!token.isEmpty());
        QCOMPARE(account(*s->db, {QStringLiteral("--remove-user"), QStringLiteral("compradora")}).exitCode, 0);
        // Removing the user ends its open session at once.
        QCOMPARE(ApiClient(s->server.baseUrl()).call(QStringLiteral("getParamGeral"), {}, token).status, 401);
        // These runs were made by undoAcrossUsers on SQLite, which runs before this test.
        QVERIFY(s->db->count(QStringLiteral("SELECT COUNT(*) FROM LOGCADAUTO WHERE NMUSUARIO = 'compradora'")) > 0);
        QCOMPARE(s->db->count(QStringLiteral("SELECT COUNT(*) FROM USUARIO WHERE NMUSUARIO = 'compradora'")), 0);
    }

    // A database made before roles existed: its users keep every right.
    void usersOfAnOlderDatabaseBecomeSupervisors()
    {
        const QString path = m_engines.folder() + QStringLiteral("/versao4.db");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("versao4"));
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QSqlQuery sql(db);
            // Builds by hand a database at schema version 4: first the version table, then the
            // first four scripts, each recorded in SCHEMAVERSAO as it is applied.
            QVERIFY(sql.exec(QStringLiteral("CREATE TABLE SCHEMAVERSAO (NRVERSAO INTEGER NOT NULL PRIMARY KEY,"
                                            " NMARQUIVO VARCHAR(100) NOT NULL, DTAPLICACAO TIMESTAMP NOT NULL)")));
            const QStringList files{QStringLiteral("0001_esquema.sql"), QStringLiteral("0002_sem_alteracao.sql"),
                                    QStringLiteral("0003_usuarios_sessoes.sql"), QStringLiteral("0004_historico.sql")};
            for (int version = 1; version <= files.size(); ++version) {
                // SERVER_SQL_DIR is a string literal, joined with "/" at compile time.
                QFile file(QStringLiteral(SERVER_SQL_DIR "/") + files.at(version - 1));
                QVERIFY(file.open(QIODevice::ReadOnly));
                for (const QString &statement : appserver::splitSqlScript(QString::fromUtf8(file.readAll())))
                    QVERIFY2(sql.exec(statement), qPrintable(statement));
                QVERIFY(sql.exec(QStringLiteral("INSERT INTO SCHEMAVERSAO VALUES (%1, '%2', CURRENT_TIMESTAMP)")
                                     .arg(version).arg(files.at(version - 1))));
            }
            // A user row with three values and no role or branches.
            QVERIFY(sql.exec(QStringLiteral("INSERT INTO USUARIO VALUES ('antigo', 'x', CURRENT_TIMESTAMP)")));
            db.close();
        }
        // Removed only after the block has closed the connection and destroyed its handle, and
        // before pkg-appserver opens the file.
        QSqlDatabase::removeDatabase(QStringLiteral("versao4"));
        // Run as a command on the older file, pkg-appserver must list antigo as an active
        // supervisor over all branches.
        const AppServerProcess::Result list =
            AppServerProcess::run({QStringLiteral("--database"), path, QStringLiteral("--list-users")});
        QCOMPARE(list.exitCode, 0);
        QVERIFY2(list.out.contains(QRegularExpression(QStringLiteral("antigo +supervisor +ativo .*todas as filiais"))),
                 qPrintable(list.out));
    }
};

// Runs the tests under a core application, with no GUI.
QTEST_GUILESS_MAIN(TestAppServerAccess)
#include "tst_appserver_access.moc"
