// The host's server connection over TLS to a pkg-appserver whose certificate no public
// authority signed (a certificate made by openssl for the test): without the authority
// the login dialog comes back with the reason, and with it (--ca-cert) the host logs in.

#include "appserverprocess.h"
#include "serverresult.h"
#include "server/httpappserver.h"
#include "testcertificate.h"
#include "testdatabase.h"

#include <QSslSocket>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class TestHostTls : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<TestDatabase> m_db;
    AppServerProcess m_server;

    // A login dialog stand-in: answers "ana" and her password while `answers` lasts, and
    // keeps the reason it was given each time.
    HttpAppServer::CredentialsPrompt prompt(QStringList &problems, int answers) const
    {
        return [&problems, answers](HttpAppServer::Credentials &credentials, const QString &problem) {
            problems.append(problem);
            credentials = {QStringLiteral("ana"), QStringLiteral("senha-do-tls-7402")};
            return problems.size() <= answers;
        };
    }

private slots:
    void initTestCase()
    {
        if (!QSslSocket::supportsSsl())
            QSKIP("Qt sem suporte a TLS nesta máquina");
        if (QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty())
            QFAIL("openssl não está instalado (scripts/install-deps.sh o instala)");
        QVERIFY(m_dir.isValid());
        QString error;
        QVERIFY2(makeTestCertificate(m_dir.path(), &error), qPrintable(error));
        m_db = TestDatabase::sqlite(m_dir.path(), QStringLiteral("tls"));
        QVERIFY2(m_db->addUser(QStringLiteral("ana"), QStringLiteral("senha-do-tls-7402"), &error), qPrintable(error));
        QVERIFY2(m_server.start(m_db->serverOptions()
                                    + QStringList{QStringLiteral("--tls-cert"), m_dir.filePath(QStringLiteral("certificado.pem")),
                                                  QStringLiteral("--tls-key"), m_dir.filePath(QStringLiteral("chave.pem"))},
                                &error),
                 qPrintable(error));
    }

    void untrustedCertificateBringsTheLoginBackWithTheReason()
    {
        QStringList problems;
        HttpAppServer server(m_server.baseUrl(), prompt(problems, 2));
        const QString problem = server.LogIn();
        QVERIFY(server.LoginCancelled());   // the user gave up on the third dialog
        QVERIFY(!server.LoggedIn());
        QCOMPARE(problems.size(), 3);
        QCOMPARE(problems.first(), QString());
        for (const QString &again : problems.mid(1))
            QVERIFY2(again.contains(QStringLiteral("a conexão segura (TLS) falhou")) && again.contains(QStringLiteral("--ca-cert")),
                     qPrintable(again));
        QVERIFY(!problem.isEmpty());
    }

    void trustedAuthorityLogsIn()
    {
        QStringList problems;
        HttpAppServer server(m_server.baseUrl(), prompt(problems, 1));
        server.AddCaCertificates(QSslCertificate::fromPath(m_dir.filePath(QStringLiteral("certificado.pem"))));
        QCOMPARE(server.LogIn(), QString());
        QCOMPARE(problems, QStringList{QString()});
        QVariantList none;
        const QVariant result = server.Invoke(QStringLiteral("getParamGeral"), none);
        QVERIFY(contracts::resultValue(result).isValid());
    }
};

QTEST_GUILESS_MAIN(TestHostTls)
#include "tst_host_tls.moc"
