// What an operator's tools read: GET /metrics in Prometheus' text format on the address
// of --metrics-listen, moved by the calls; the health in JSON for a curl or a load
// balancer that asks for it; the request log as JSON lines for a log shipper.

#include "apiclient.h"
#include "appserverprocess.h"
#include "testdatabase.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Arguments passed unchanged to the CadAutoAtende call. The test relies only on the call
// succeeding and on the positive "value" it returns, which must equal how far the pairs-written
// counter moves.
const QVariantList kRegistration{QStringLiteral("_1001_1002_"), QString(), QString(), QStringLiteral("T"),
                                 QStringLiteral("07"), QStringLiteral("_S_"), 5.0};

// One HTTP exchange as the tests need it. status stays 0 when the reply carries no HTTP status, as
// happens when no answer arrived, because toInt of an empty attribute gives 0.
struct Answer {
    int status = 0;
    QByteArray contentType;
    QByteArray body;
};

// Each fetch uses its own QNetworkAccessManager, so no connection is shared with ApiClient or with
// an earlier fetch. An empty accept sends no Accept header from this code, which the "no Accept"
// health row depends on.
Answer fetch(const QUrl &url, const QByteArray &accept = QByteArray())
{
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    if (!accept.isEmpty())
        request.setRawHeader("Accept", accept);
    QNetworkReply *reply = manager.get(request);
    // Blocks until the reply has finished, so status, Content-Type and body are all complete when
    // they are copied below.
    waitFor(reply);
    Answer answer{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                  reply->header(QNetworkRequest::ContentTypeHeader).toByteArray(), reply->readAll()};
    // The reply is freed by hand once its data has been copied into answer, before the manager
    // goes out of scope.
    delete reply;
    return answer;
}

// Each sample of the text format, "name{labels}" to its value.
QMap<QString, double> samples(const QByteArray &text)
{
    QMap<QString, double> values;
    // Lines starting with '#' are the format's HELP and TYPE comments and carry no value.
    // Splitting at the last space keeps label sets whole, so the line
    // pkg_appserver_failed_logins_total 1 becomes key "pkg_appserver_failed_logins_total" with
    // value 1.
    for (const QByteArray &line : text.split('\n')) {
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const int space = line.lastIndexOf(' ');
        // QMap::insert overwrites, so if a key appeared twice the later line would win.
        values.insert(QString::fromUtf8(line.left(space)), line.mid(space + 1).toDouble());
    }
    return values;
}

} // namespace

// One pkg-appserver is started once with a second listener for metrics, and the slots share it in
// declaration order. Counters only grow for the life of the process, so checks compare a scrape
// taken before some calls with one taken after.
class TestAppServerMetrics : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Created in initTestCase. Later tests query it directly, such as the schema version check.
    std::unique_ptr<TestDatabase> m_db;
    AppServerProcess m_server;
    // Found by reading the server's start-up log, because the metrics port is chosen by the
    // system.
    QUrl m_metrics;

    // A wrong status or content type is only logged. The map is still returned, and missing
    // metrics then read as 0 in the comparisons that follow. "version=0.0.4" is the content type
    // of Prometheus' text exposition format.
    QMap<QString, double> scrape()
    {
        const Answer answer = fetch(m_metrics);
        if (answer.status != 200 || !answer.contentType.startsWith("text/plain; version=0.0.4"))
            qWarning("GET /metrics: %d %s", answer.status, answer.contentType.constData());
        return samples(answer.body);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QString error;
        m_db = TestDatabase::sqlite(m_dir.path(), QStringLiteral("metricas"));
        QVERIFY2(m_db->addUser(QStringLiteral("ana"), QStringLiteral("senha-da-ana"), &error), qPrintable(error));
        // Port 0 for --metrics-listen lets the system pick a free port. The address is then
        // learned from the log rather than set in advance.
        QVERIFY2(m_server.start(m_db->serverOptions() + QStringList{QStringLiteral("--metrics-listen"),
                                                                     QStringLiteral("127.0.0.1:0")},
                                &error),
                 qPrintable(error));
        // Waits for the start-up line announcing the metrics address, which ends in "/metrics" and
        // a newline. If it never appears, the log is shown.
        QVERIFY2(m_server.waitForLog(QStringLiteral("/metrics\n")), qPrintable(m_server.log()));
        static const QRegularExpression address(QStringLiteral("métricas em (http://127\\.0\\.0\\.1:\\d+/metrics)"));
        const QRegularExpressionMatch match = address.match(m_server.log());
        QVERIFY2(match.hasMatch(), qPrintable(m_server.log()));
        m_metrics = QUrl(match.captured(1));
        // The metrics listener must be a separate socket from the API, which
        // eachAddressServesOnlyItsOwn relies on.
        QVERIFY(m_metrics.port() != m_server.baseUrl().port());
    }

    void callsMoveTheirCounters()
    {
        const QMap<QString, double> before = scrape();
        // The registrations counter must already be exported before any registration. That makes
        // the baseline a real sample rather than a missing key read as 0.
        QVERIFY(before.contains(QStringLiteral("pkg_appserver_registrations_total")));

        ApiClient client(m_server.baseUrl());
        QCOMPARE(client.login(QStringLiteral("ana"), QStringLiteral("errada")).status, 401);
        const QString token = client.token(QStringLiteral("ana"), QStringLiteral("senha-da-ana"));
        QVERIFY(!token.isEmpty());
        const ApiReply registration = client.call(QStringLiteral("CadAutoAtende"), kRegistration, token);
        QCOMPARE(registration.status, 200);
        QVERIFY2(registration.result().value(QStringLiteral("ok")).toBool(), qPrintable(registration.message()));
        const double pairs = registration.result().value(QStringLiteral("value")).toDouble();
        QVERIFY(pairs > 0);
        QCOMPARE(client.call(QStringLiteral("getParamGeral"), {}, token).status, 200);

        const QMap<QString, double> after = scrape();
        // A metric missing from both scrapes moves by 0, because QMap::value returns 0.0 for an
        // absent key.
        const auto moved = [&](const QString &name) { return after.value(name) - before.value(name); };
        // Three successful POSTs: the login behind token(), CadAutoAtende and getParamGeral. The
        // scrapes are GETs on the other listener and are not counted.
        QCOMPARE(moved(QStringLiteral("pkg_appserver_http_requests_total{method=\"POST\",status=\"200\"}")), 3.0);
        QCOMPARE(moved(QStringLiteral("pkg_appserver_http_requests_total{method=\"POST\",status=\"401\"}")), 1.0);
        QCOMPARE(moved(QStringLiteral("pkg_appserver_failed_logins_total")), 1.0);
        QCOMPARE(moved(QStringLiteral("pkg_appserver_registrations_total")), 1.0);
        QCOMPARE(moved(QStringLiteral("pkg_appserver_pairs_written_total")), pairs);
        QCOMPARE(moved(QStringLiteral("pkg_appserver_undos_total")), 0.0);
        // Four requests in all, the three successful ones plus the refused login, so the duration
        // histogram counts 3 + 1 = 4.
        QCOMPARE(moved(QStringLiteral("pkg_appserver_http_request_duration_seconds_count")), 4.0);
        // In a Prometheus histogram the +Inf bucket holds every observation, so it must equal
        // _count.
        QCOMPARE(after.value(QStringLiteral("pkg_appserver_http_request_duration_seconds_bucket{le=\"+Inf\"}")),
                 after.value(QStringLiteral("pkg_appserver_http_request_duration_seconds_count")));
        // Nothing may be left waiting once every call has been answered.
        QCOMPARE(after.value(QStringLiteral("pkg_appserver_queued_calls")), 0.0);
        // The client keeps its connection open.
        QVERIFY(after.value(QStringLiteral("pkg_appserver_open_connections")) >= 1.0);

        // A refused registration (supplier 1003 does not serve the North) writes nothing.
        const QVariantList blocked{QStringLiteral("_1003_"), QString(), QString(), QStringLiteral("T"),
                                   QStringLiteral("07"), QStringLiteral("_N_"), 5.0};
        // A refused registration still answers HTTP 200. The refusal is carried in the body.
        QCOMPARE(client.call(QStringLiteral("CadAutoAtende"), blocked, token).status, 200);
        // Compared with the scrape taken after the first registration, so the counter must not
        // have moved again.
        QCOMPARE(scrape().value(QStringLiteral("pkg_appserver_registrations_total")),
                 after.value(QStringLiteral("pkg_appserver_registrations_total")));
    }

    // Each listener answers 404 for the other's path, so metrics are never reachable through the
    // API address and health is never reachable through the metrics address.
    void eachAddressServesOnlyItsOwn()
    {
        QUrl api = m_server.baseUrl();
        api.setPath(QStringLiteral("/metrics"));
        QCOMPARE(fetch(api).status, 404);
        QUrl health = m_metrics;
        health.setPath(QStringLiteral("/api/v1/health"));
        QCOMPARE(fetch(health).status, 404);
    }

    void requestLogInJsonHasTheSameFields()
    {
        // A separate server with its own database, so the JSON lines counted below come only from
        // this test's three requests.
        std::unique_ptr<TestDatabase> db = TestDatabase::sqlite(m_dir.path(), QStringLiteral("log-json"));
        QString error;
        QVERIFY2(db->addUser(QStringLiteral("ana"), QStringLiteral("senha-da-ana"), &error), qPrintable(error));
        AppServerProcess server;
        QVERIFY2(server.start(db->serverOptions() + QStringList{QStringLiteral("--log-format"), QStringLiteral("json")},
                              &error),
                 qPrintable(error));
        ApiClient client(server.baseUrl());
        QCOMPARE(client.login(QStringLiteral("ana"), QStringLiteral("errada")).status, 401);
        const QString token = client.token(QStringLiteral("ana"), QStringLiteral("senha-da-ana"));
        QCOMPARE(client.call(QStringLiteral("getParamGeral"), {}, token).status, 200);
        // Waits for the getParamGeral line, the last of the three, so the whole log is there
        // before it is parsed.
        QVERIFY(server.waitForLog(QStringLiteral("/api/v1/call/getParamGeral")));

        QList<QJsonObject> lines;
        for (const QString &line : server.log().split(QLatin1Char('\n'))) {
            if (!line.startsWith(QLatin1Char('{')))
                continue;   // the start-up messages stay plain text
            QJsonParseError parsed;
            // Each JSON line must parse on its own, as a log shipper reading line by line would
            // need.
            lines.append(QJsonDocument::fromJson(line.toUtf8(), &parsed).object());
            QVERIFY2(parsed.error == QJsonParseError::NoError, qPrintable(line));
        }
        // The refused login, the successful login behind token(), and getParamGeral.
        QCOMPARE(lines.size(), 3);
        // Listed alphabetically, because QJsonObject::keys returns keys in sorted order.
        const QStringList keys{"client", "ms", "request", "status", "time", "user"};
        for (const QJsonObject &line : std::as_const(lines)) {
            // A refused request also says why ("cause").
            QStringList expected = keys;
            if (line.value(QStringLiteral("status")).toInt() >= 400)
                expected.insert(0, QStringLiteral("cause"));
            QCOMPARE(line.keys(), expected);
            QCOMPARE(line.value(QStringLiteral("client")).toString(), QStringLiteral("127.0.0.1"));
            QVERIFY(line.value(QStringLiteral("ms")).toDouble() >= 0);
        }
        QCOMPARE(lines[0].value(QStringLiteral("request")).toString(), QStringLiteral("POST /api/v1/login"));
        QCOMPARE(lines[0].value(QStringLiteral("status")).toInt(), 401);
        // A refused login has no user, and the field is present but null.
        QVERIFY(lines[0].value(QStringLiteral("user")).isNull());
        QCOMPARE(lines[0].value(QStringLiteral("cause")).toString(), QStringLiteral("login recusado para \"ana\""));
        QCOMPARE(lines[2].value(QStringLiteral("request")).toString(), QStringLiteral("POST /api/v1/call/getParamGeral"));
        QCOMPARE(lines[2].value(QStringLiteral("user")).toString(), QStringLiteral("ana"));
        QCOMPARE(lines[2].value(QStringLiteral("status")).toInt(), 200);
        // Neither the password nor the issued token may appear anywhere in the log, including the
        // plain-text start-up lines.
        QVERIFY(!server.log().contains(QStringLiteral("senha-da-ana")));
        QVERIFY(!server.log().contains(token));
    }

    void healthAnswersInJsonWhenAsked_data()
    {
        QTest::addColumn<QByteArray>("accept");
        QTest::addColumn<bool>("json");
        QTest::newRow("no Accept") << QByteArray() << false;
        QTest::newRow("JSON") << QByteArray("application/json") << true;
        QTest::newRow("JSON among others") << QByteArray("text/html;q=0.9, application/json;q=0.8") << true;
        QTest::newRow("CBOR first") << QByteArray("application/cbor, application/json") << false;
        QTest::newRow("anything") << QByteArray("*/*") << false;
    }

    void healthAnswersInJsonWhenAsked()
    {
        QFETCH(QByteArray, accept);
        QFETCH(bool, json);
        QUrl url = m_server.baseUrl();
        url.setPath(QStringLiteral("/api/v1/health"));
        // Health is asked on the API address, not on the metrics listener.
        const Answer answer = fetch(url, accept);
        QCOMPARE(answer.status, 200);
        QCOMPARE(answer.contentType, json ? QByteArray("application/json") : QByteArray("application/cbor"));
        // CBOR bodies are only checked by content type. Only JSON bodies are parsed.
        if (!json)
            return;
        QJsonParseError error;
        const QJsonObject health = QJsonDocument::fromJson(answer.body, &error).object();
        QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
        QCOMPARE(health.value(QStringLiteral("status")).toString(), QStringLiteral("ok"));
        QCOMPARE(health.value(QStringLiteral("database")).toString(), QStringLiteral("sqlite"));
        // The reported schema must match the highest version recorded in the database the server
        // uses.
        QCOMPARE(health.value(QStringLiteral("schema")).toInt(),
                 int(m_db->count(QStringLiteral("SELECT MAX(NRVERSAO) FROM SCHEMAVERSAO"))));
    }
};

// Runs the slots with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestAppServerMetrics)
#include "tst_appserver_metrics.moc"
