// The reference nginx configuration (packaging/nginx-pkg-appserver.conf) with a real
// nginx on loopback in front of two pkg-appserver on one database: TLS ends at nginx
// (a certificate made by openssl), calls go through, and when one app server stops the
// calls go on through the other with nothing lost or written twice.

#include "apiclient.h"
#include "appserverprocess.h"
#include "testcertificate.h"
#include "testdatabase.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

namespace {

// Passed unchanged to CadAutoAtende. The test uses only the number of pairs the call reports in
// "value".
const QVariantList kRegistration{QStringLiteral("_1001_1002_"), QString(), QString(), QStringLiteral("T"),
                                 QStringLiteral("07"), QStringLiteral("_S_"), 5.0};

// Asks the system for an unused loopback port. The port is released when probe is destroyed at
// return, so nginx can bind it afterwards.
quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// True when a TCP connection to the loopback port succeeds within 1000 ms. initTestCase polls it
// until nginx is listening.
bool accepts(quint16 port)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    return socket.waitForConnected(1000);
}

} // namespace

// nginx terminates TLS in front of two pkg-appserver processes that share one SQLite database. The
// single test counts rows in that database to show that stopping one backend neither loses nor
// repeats a write.
class TestAppServerNginx : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<TestDatabase> m_db;
    AppServerProcess m_first;
    AppServerProcess m_second;
    QProcess m_nginx;
    // nginx's TLS port on loopback, chosen by freePort before the configuration is written.
    quint16 m_port = 0;

    QString path(const QString &name) const { return m_dir.filePath(name); }

    // The reference site with the test's addresses and files, inside a whole nginx.conf
    // of the test's own folder.
    bool writeConfiguration(QString *error) const
    {
        // NGINX_REFERENCE is a path given at build time to the reference site configuration.
        QFile reference(QStringLiteral(NGINX_REFERENCE));
        if (!reference.open(QIODevice::ReadOnly)) {
            *error = reference.fileName();
            return false;
        }
        QString site = QString::fromUtf8(reference.readAll());
        // Every fixed address and file in the reference is swapped for this run's value. The two
        // upstream ports become the ports the app servers actually got, and the certificate paths
        // point to the files makeTestCertificate wrote into the test folder.
        site.replace(QStringLiteral("127.0.0.1:7402"), QStringLiteral("127.0.0.1:%1").arg(m_first.baseUrl().port()))
            .replace(QStringLiteral("127.0.0.1:7403"), QStringLiteral("127.0.0.1:%1").arg(m_second.baseUrl().port()))
            .replace(QStringLiteral("listen 443 ssl;"), QStringLiteral("listen 127.0.0.1:%1 ssl;").arg(m_port))
            .replace(QStringLiteral("/etc/ssl/pkg-appserver/appserver.crt"), path(QStringLiteral("certificado.pem")))
            .replace(QStringLiteral("/etc/ssl/pkg-appserver/appserver.key"), path(QStringLiteral("chave.pem")));
        QString temp;
        // Every nginx temp path goes into the test folder, so nginx needs no write access outside
        // it.
        for (const char *kind : {"client_body", "proxy", "fastcgi", "uwsgi", "scgi"})
            temp += QStringLiteral("    %1_temp_path %2;\n").arg(QLatin1String(kind), path(QLatin1String(kind)));
        // "user root;" is added only when the test runs as root, so the worker processes keep
        // root's identity. Otherwise the directive is omitted and the workers run as the test's
        // user. The site text is placed inside the http block.
        const QString conf = QStringLiteral("%1worker_processes 1;\npid %2;\nerror_log %3;\nevents { worker_connections 256; }\n"
                                            "http {\n    access_log off;\n%4%5}\n")
                                 .arg(geteuid() == 0 ? QStringLiteral("user root;\n") : QString(),
                                      path(QStringLiteral("nginx.pid")), path(QStringLiteral("nginx-erros.log")), temp, site);
        QFile file(path(QStringLiteral("nginx.conf")));
        // An empty write also counts as failure, without setting error.
        return file.open(QIODevice::WriteOnly) && file.write(conf.toUtf8()) > 0;
    }

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("nginx"), {QStringLiteral("/usr/sbin")}).isEmpty())
            QFAIL("nginx não está instalado (scripts/install-deps.sh o instala)");
        QVERIFY(m_dir.isValid());
        QString error;
        QVERIFY2(makeTestCertificate(m_dir.path(), &error), qPrintable(error));
        m_db = TestDatabase::sqlite(m_dir.path(), QStringLiteral("balanceado"));
        QVERIFY2(m_db->addUser(QStringLiteral("ana"), QStringLiteral("senha-da-ana"), &error), qPrintable(error));
        // Both app servers are started before the configuration is written, because their ports
        // are only known once they run.
        QVERIFY2(m_first.start(m_db->serverOptions(), &error), qPrintable(error));
        QVERIFY2(m_second.start(m_db->serverOptions(), &error), qPrintable(error));
        m_port = freePort();
        QVERIFY2(writeConfiguration(&error), qPrintable(error));
        m_nginx.setProcessChannelMode(QProcess::MergedChannels);
        // -p and -e keep nginx's prefix and error log in the test folder. "daemon off;" keeps
        // nginx in the foreground, so QProcess tracks the real master process and terminate
        // reaches it.
        m_nginx.start(QStringLiteral("/usr/sbin/nginx"),
                      {QStringLiteral("-e"), path(QStringLiteral("nginx-erros.log")), QStringLiteral("-p"), m_dir.path(),
                       QStringLiteral("-c"), path(QStringLiteral("nginx.conf")), QStringLiteral("-g"),
                       QStringLiteral("daemon off;")});
        QVERIFY(m_nginx.waitForStarted());
        // Waits up to 60 s for the port to accept, stopping early if nginx exits. The merged
        // output is then shown if nginx died.
        QTRY_VERIFY2_WITH_TIMEOUT(accepts(m_port) || m_nginx.state() == QProcess::NotRunning,
                                  "nginx não escutou", 60000);
        QVERIFY2(m_nginx.state() == QProcess::Running, qPrintable(QString::fromLocal8Bit(m_nginx.readAll())));
    }

    void callsGoOnWhenOneAppServerStops()
    {
        // HTTPS to nginx. The app servers behind it are reached over plain HTTP on loopback.
        ApiClient client(QUrl(QStringLiteral("https://127.0.0.1:%1").arg(m_port)));
        QFile certificate(path(QStringLiteral("certificado.pem")));
        QVERIFY(certificate.open(QIODevice::ReadOnly));
        // The self-signed certificate is trusted explicitly, since no system authority signed it.
        client.trust(QSslCertificate(certificate.readAll(), QSsl::Pem));
        QCOMPARE(client.get(QStringLiteral("/api/v1/health")).status, 200);
        QCOMPARE(client.get(QStringLiteral("/nada")).status, 404);   // only /api/ reaches the app servers
        const QString token = client.token(QStringLiteral("ana"), QStringLiteral("senha-da-ana"));
        QVERIFY(!token.isEmpty());
        const qint64 before = m_db->count(QStringLiteral("SELECT COUNT(*) FROM FORNATENDE"));
        const ApiReply registration = client.call(QStringLiteral("CadAutoAtende"), kRegistration, token);
        QCOMPARE(registration.status, 200);
        // The number of rows this registration reports. The row count must rise by exactly this
        // amount.
        const qint64 pairs = registration.result().value(QStringLiteral("value")).toInteger();
        QVERIFY2(pairs > 0, qPrintable(registration.message()));

        // Stops the first backend and requires a clean exit code of 0 before any further call is
        // made.
        m_first.requestStop();
        QCOMPARE(m_first.waitForExit(), 0);
        // Ten consecutive calls must all succeed while one upstream is gone. On failure, the
        // index, status and network error are shown.
        for (int i = 0; i < 10; ++i) {
            const ApiReply reply = client.call(QStringLiteral("getParamGeral"), {}, token);
            QVERIFY2(reply.status == 200, qPrintable(QStringLiteral("%1 %2 %3").arg(i).arg(reply.status).arg(reply.networkError)));
        }
        // The only write was the registration before the stop, so the table grows by exactly
        // pairs, with nothing missing and nothing repeated.
        QCOMPARE(m_db->count(QStringLiteral("SELECT COUNT(*) FROM FORNATENDE")), before + pairs);
    }

    void cleanupTestCase()
    {
        // Sends nginx the termination signal and waits up to 30 s for it to exit.
        m_nginx.terminate();
        m_nginx.waitForFinished(30000);
    }
};

QTEST_GUILESS_MAIN(TestAppServerNginx)
#include "tst_appserver_nginx.moc"
