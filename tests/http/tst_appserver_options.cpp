// pkg-appserver's command line and TLS: the options that refuse to start (plain HTTP off
// loopback, half a TLS pair, no database or two), the Portuguese help, and an https
// server with a self-signed certificate made by openssl for the test.

#include "apiclient.h"
#include "appserverprocess.h"
#include "projectversion.h"
#include "testcertificate.h"
#include "testdatabase.h"

#include <QFile>
#include <QProcess>
#include <QSslSocket>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// Each slot starts its own pkg-appserver process, or runs one to completion, against files in the
// shared temporary folder. Options are checked through exit codes and through what the program
// writes to stdout and stderr.
class TestAppServerOptions : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path(const QString &name) const { return m_dir.filePath(name); }

    // A file in the test's folder with the text and the permissions; its path.
    QString writeFile(const QString &name, const QByteArray &text,
                      QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner) const
    {
        QFile file(path(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            qFatal("não foi possível gravar %s", qPrintable(file.fileName()));
        // Permissions are applied after the text is written. The default leaves the file readable
        // and writable by its owner only.
        file.setPermissions(permissions);
        return file.fileName();
    }

    // "--config <file>" for a configuration file with the text.
    QStringList config(const QString &name, const QByteArray &text) const
    {
        return {QStringLiteral("--config"), writeFile(name, text)};
    }

    static QString line(const QString &file, int number)
    {
        // Builds the location text the server is expected to append to an error from a
        // configuration file, naming the file and the line number.
        return QStringLiteral("(arquivo de configuração %1, linha %2)").arg(file).arg(number);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
    }

    // Each row holds arguments that must make the program exit with an error, and a substring its
    // stderr must contain.
    void refusesToStart_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        const QString db = QStringLiteral("--database=") + path(QStringLiteral("opcoes.db"));
        // 192.0.2.1 is a documentation address: refused before anything listens.
        QTest::newRow("plain HTTP off loopback") << QStringList{db, "--listen", "192.0.2.1:7402"}
                                                 << "não é de loopback";
        // c.pem is never created here. Only the certificate half of the TLS pair is given.
        QTest::newRow("certificate without key") << QStringList{db, "--tls-cert", path("c.pem")} << "juntos";
        QTest::newRow("no database") << QStringList{"--listen", "127.0.0.1:0"} << "Informe o banco";
        // Giving both an SQLite and a PostgreSQL database fails with the same message as giving
        // none.
        QTest::newRow("two databases") << QStringList{db, "--pg-database", "x"} << "Informe o banco";
        // A password on the command line is rejected as an invalid option. The PostgreSQL password
        // comes only through --pg-password-file, as in the rows below.
        QTest::newRow("password on the command line") << QStringList{db, "--pg-password", "segredo"}
                                                      << "Opção inválida";
        QTest::newRow("bad listen address") << QStringList{db, "--listen", "servidor:porta"} << "--listen";
        QTest::newRow("zero workers") << QStringList{db, "--workers", "0"} << "--workers";

        QTest::newRow("unknown log format") << QStringList{db, "--log-format", "xml"} << "--log-format: \"xml\"";
        QTest::newRow("metrics off loopback without TLS") << QStringList{db, "--metrics-listen", "192.0.2.1:9402"}
                                                          << "não é de loopback: só com TLS";
        // The configuration file: each wrong line named by its number.
        const QByteArray dbLine = "database = " + path(QStringLiteral("opcoes.db")).toUtf8() + '\n';
        QStringList file = config(QStringLiteral("desconhecida.conf"), "# comentário\n\nporta = 7402\n");
        QTest::newRow("unknown name in the file") << file
            << QStringLiteral("Opção desconhecida \"porta\" ") + line(file.last(), 3);
        file = config(QStringLiteral("workers.conf"), dbLine + "  workers = muitos  \n");
        QTest::newRow("bad number in the file") << file
            << QStringLiteral("Valor inválido para --workers: \"muitos\" (informe um número inteiro de 1 a 64). ")
                   + line(file.last(), 2);
        file = config(QStringLiteral("listen.conf"), dbLine + "# endereço\nlisten = servidor\n");
        QTest::newRow("bad address in the file") << file << line(file.last(), 3);
        file = config(QStringLiteral("switch.conf"), dbLine + "allow-plain-http = sim\n");
        // mid(1) drops the opening parenthesis of the location text, because here the location
        // follows "; " inside the message rather than standing in its own parentheses.
        QTest::newRow("switch neither true nor false") << file << "use true ou false; " + line(file.last(), 2).mid(1);
        file = config(QStringLiteral("add-user.conf"), dbLine + "add-user = ana\n");
        // An action such as add-user is refused when it comes from the file.
        QTest::newRow("an action in the file") << file << "vale só na linha de comando " + line(file.last(), 2);
        file = config(QStringLiteral("semigual.conf"), "listen 127.0.0.1:0\n");
        QTest::newRow("line without =") << file << "Linha inválida " + line(file.last(), 1);
        file = config(QStringLiteral("duas.conf"), dbLine + dbLine);
        QTest::newRow("name twice") << file << "mais de uma vez " + line(file.last(), 2);
        QTest::newRow("file missing") << QStringList{"--config", path("nao-existe.conf")}
                                      << "Não foi possível ler o arquivo de configuração";
        // An address from the file goes through the same loopback check as one given on the
        // command line.
        file = config(QStringLiteral("rede.conf"), dbLine + "listen = 192.0.2.1:7402\n");
        QTest::newRow("file's address off loopback") << file << "não é de loopback";

        // A PostgreSQL password file that others than its owner can read.
        for (const auto &[name, permissions] :
             {std::pair{"grupo", QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup},
              std::pair{"todos", QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther}}) {
            // One row for a file with group read permission and one for a file with others' read
            // permission. Both must be refused, and the message names the file's path.
            const QString secret = writeFile(QStringLiteral("senha-%1").arg(QLatin1String(name)), "segredo\n",
                                             permissions);
            QTest::newRow(qPrintable(QStringLiteral("password file readable by %1").arg(QLatin1String(name))))
                << QStringList{"--pg-database", "compras", "--pg-password-file", secret}
                << QStringLiteral("O arquivo de senha \"%1\" pode ser lido por outros usuários além do dono").arg(secret);
        }
    }

    void refusesToStart()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        // run waits for the process to end and returns its exit code, stdout and stderr.
        const AppServerProcess::Result result = AppServerProcess::run(arguments);
        QVERIFY(result.exitCode != 0);
        QVERIFY2(result.err.contains(message), qPrintable(result.err));
        // Empty stdout shows the server never announced a listening address.
        QVERIFY(result.out.isEmpty());   // it never said it was listening
    }

    // The file's values are used, and an option on the command line wins over the file's:
    // AppServerProcess gives --listen 127.0.0.1:0 over the file's address off loopback.
    void commandLineWinsOverTheConfigFile()
    {
        const QString database = path(QStringLiteral("do-arquivo.db"));
        const QStringList file = config(QStringLiteral("servidor.conf"),
            "# servidor de teste\nlisten = 192.0.2.1:7402\ndatabase = " + database.toUtf8()
                + "\nsample-data = true\nallow-plain-http = false\nworkers = 2\n");
        AppServerProcess server;
        QString error;
        QVERIFY2(server.start(file, &error), qPrintable(error));
        // The database file named only in the configuration file was created.
        QVERIFY(QFile::exists(database));
        QVERIFY2(server.waitForLog(QStringLiteral("dados de exemplo carregados")), qPrintable(server.log()));
        // The loopback address given by AppServerProcess on the command line replaced the file's
        // 192.0.2.1.
        QCOMPARE(server.baseUrl().host(), QStringLiteral("127.0.0.1"));
        QCOMPARE(ApiClient(server.baseUrl()).get(QStringLiteral("/api/v1/health")).status, 200);
    }

    void versionIsTheProjectVersion()
    {
        const AppServerProcess::Result result = AppServerProcess::run({QStringLiteral("--version")});
        QCOMPARE(result.exitCode, 0);
        // PKG_PROJECT_VERSION is a string literal joined to the surrounding literals at compile
        // time.
        QCOMPARE(result.out, QStringLiteral("pkg-appserver " PKG_PROJECT_VERSION "\n"));
    }

    void plainHttpOffLoopbackIsAllowedOnlyWhenAsked()
    {
        // --add-user checks the options and exits before listening: no address is bound.
        const AppServerProcess::Result result = AppServerProcess::run(
            {QStringLiteral("--database"), path(QStringLiteral("aberto.db")), QStringLiteral("--listen"),
             QStringLiteral("192.0.2.1:7402"), QStringLiteral("--allow-plain-http"), QStringLiteral("--add-user"),
             QStringLiteral("ana")},
            "senha-fora-do-loopback\n");
        QCOMPARE(result.exitCode, 0);
        QVERIFY2(result.err.contains(QStringLiteral("usuário \"ana\" cadastrado")), qPrintable(result.err));
    }

    void plainHttpOffLoopbackWarnsLoudly()
    {
        QProcess server;
        server.start(AppServerProcess::program(),
                     {QStringLiteral("--database"), path(QStringLiteral("rede.db")), QStringLiteral("--listen"),
                      QStringLiteral("0.0.0.0:0"), QStringLiteral("--allow-plain-http")});
        QString out;
        // Collects stdout until the first full line arrives, or until 60 s pass with no new data.
        while (!out.contains(QLatin1Char('\n')) && server.waitForReadyRead(60000))
            out += QString::fromLocal8Bit(server.readAllStandardOutput());
        // stderr is read once, after the first stdout line has been collected, and the warning is
        // expected to be in that read.
        const QString err = QString::fromLocal8Bit(server.readAllStandardError());
        server.terminate();
        server.waitForFinished(30000);
        const QString port = out.section(QLatin1Char(':'), 2, 2).section(QLatin1Char(' '), 0, 0);
        QVERIFY2(out.startsWith(QStringLiteral("pkg-appserver escutando em http://0.0.0.0:")), qPrintable(out));
        QVERIFY2(err.contains(QStringLiteral("ATENÇÃO: pkg-appserver escuta em http://0.0.0.0:%1 SEM TLS").arg(port)),
                 qPrintable(err));
        QVERIFY(err.contains(QStringLiteral("qualquer um na rede pode lê-los")));
    }

    // On a terminal the password is asked twice without echo; the pseudo-terminal of
    // script(1) stands in for the person typing, after each prompt.
    void addUserAsksThePasswordOnTheTerminalWithoutEcho_data()
    {
        // The password typed at the second prompt. The first prompt always gets
        // "segredo-no-terminal", so only the first row types matching passwords.
        QTest::addColumn<QString>("repeated");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("same twice") << "segredo-no-terminal" << 0 << "usuário \"ana\" cadastrado";
        QTest::newRow("different") << "outro-segredo" << 1 << "As senhas digitadas são diferentes";
    }

    void addUserAsksThePasswordOnTheTerminalWithoutEcho()
    {
        QFETCH(QString, repeated);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        if (QStandardPaths::findExecutable(QStringLiteral("script")).isEmpty())
            QSKIP("script(1) não encontrado");
        // A separate database per row, named by the row's expected exit code.
        const QString database = path(QStringLiteral("terminal-%1.db").arg(exitCode));
        QProcess terminal;
        terminal.setProcessChannelMode(QProcess::MergedChannels);
        // script -q -e -c runs the command on a pseudo-terminal, returns the child's exit code and
        // writes its typescript to /dev/null. The program and database paths are single-quoted for
        // the shell that -c uses.
        terminal.start(QStringLiteral("script"),
                       {QStringLiteral("-q"), QStringLiteral("-e"), QStringLiteral("-c"),
                        QStringLiteral("'%1' --database '%2' --add-user ana").arg(AppServerProcess::program(), database),
                        QStringLiteral("/dev/null")});
        QString transcript;
        // Accumulates the merged terminal output until the prompt appears, or gives up after 60 s
        // without new output. It returns whether the prompt was seen.
        const auto waitFor = [&](const QString &prompt) {
            while (!transcript.contains(prompt) && terminal.waitForReadyRead(60000))
                transcript += QString::fromLocal8Bit(terminal.readAll());
            return transcript.contains(prompt);
        };
        QVERIFY2(waitFor(QStringLiteral("Senha do usuário ana: ")), qPrintable(transcript));
        // Typed only once the first prompt has appeared.
        terminal.write("segredo-no-terminal\n");
        QVERIFY2(waitFor(QStringLiteral("Repita a senha: ")), qPrintable(transcript));
        terminal.write(repeated.toUtf8() + '\n');
        QVERIFY(terminal.waitForFinished(60000));
        transcript += QString::fromLocal8Bit(terminal.readAll());
        QCOMPARE(terminal.exitCode(), exitCode);
        QVERIFY2(transcript.contains(message), qPrintable(transcript));
        // Both typed passwords contain "segredo", so any echo of the input would show up in the
        // transcript.
        QVERIFY2(!transcript.contains(QStringLiteral("segredo")), qPrintable(transcript));
    }

    void helpIsInPortuguese()
    {
        const AppServerProcess::Result result = AppServerProcess::run({QStringLiteral("--help")});
        QCOMPARE(result.exitCode, 0);
        // Each expected fragment must appear in stdout, and the fragment itself is shown when it
        // is missing.
        for (const char *expected : {"Uso: pkg-appserver", "--tls-cert", "--allow-plain-http", "--add-user",
                                     "PGPASSWORD", "Mostra esta ajuda"})
            QVERIFY2(result.out.contains(QString::fromUtf8(expected)), expected);
    }

    void servesOverTls()
    {
        // Skipped when Qt has no TLS backend, but failed when only openssl is missing, since the
        // certificate cannot be made without it.
        if (!QSslSocket::supportsSsl())
            QSKIP("Qt sem suporte a TLS nesta máquina");
        if (QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty())
            QFAIL("openssl não está instalado (scripts/install-deps.sh o instala)");
        QString error;
        QVERIFY2(makeTestCertificate(m_dir.path(), &error), qPrintable(error));
        std::unique_ptr<TestDatabase> db = TestDatabase::sqlite(m_dir.path(), QStringLiteral("tls"));
        QVERIFY2(db->addUser(QStringLiteral("ana"), QStringLiteral("senha-do-tls-7402"), &error), qPrintable(error));
        AppServerProcess server;
        QVERIFY2(server.start(db->serverOptions() + QStringList{QStringLiteral("--tls-cert"),
                                                                 path(QStringLiteral("certificado.pem")),
                                                                 QStringLiteral("--tls-key"), path(QStringLiteral("chave.pem"))},
                              &error),
                 qPrintable(error));
        // Giving both --tls-cert and --tls-key makes the server announce an https address.
        QCOMPARE(server.baseUrl().scheme(), QStringLiteral("https"));

        ApiClient trusting(server.baseUrl());
        QFile certificate(path(QStringLiteral("certificado.pem")));
        QVERIFY(certificate.open(QIODevice::ReadOnly));
        trusting.trust(QSslCertificate(certificate.readAll(), QSsl::Pem));
        const QString token = trusting.token(QStringLiteral("ana"), QStringLiteral("senha-do-tls-7402"));
        QVERIFY(!token.isEmpty());
        QCOMPARE(trusting.call(QStringLiteral("getParamGeral"), {}, token).status, 200);

        // A client that does not trust the certificate, and one that speaks plain HTTP to
        // the TLS port, get no answer.
        ApiClient untrusting(server.baseUrl());
        // Status 0 means no HTTP answer at all: the TLS handshake with an unknown certificate does
        // not complete.
        QCOMPARE(untrusting.get(QStringLiteral("/api/v1/health")).status, 0);
        QUrl plain = server.baseUrl();
        plain.setScheme(QStringLiteral("http"));
        ApiClient plainClient(plain);
        // Plain HTTP sent to the TLS port also gets no HTTP status.
        QCOMPARE(plainClient.get(QStringLiteral("/api/v1/health")).status, 0);
    }
};

QTEST_GUILESS_MAIN(TestAppServerOptions)
#include "tst_appserver_options.moc"
