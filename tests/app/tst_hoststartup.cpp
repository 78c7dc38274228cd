// The program itself on the offscreen platform, where nobody can answer a message box:
// every start-up error ends it at once with a non-zero status and the reason on
// stderr, in Portuguese (in English with --lang en), and nothing else is printed about
// closing the database. The help and command-line errors follow --lang too.

#include "projectversion.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class TestHostStartup : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the arguments and a piece of text that stderr must contain; @NOT_A_DATABASE@
    // and @NEW_DATABASE@ are replaced by paths made fresh for each row in
    // startUpErrorsEndTheProgram.
    void startUpErrorsEndTheProgram_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        // /proc is a virtual file system in which no folder can be created, so making the
        // database's folder fails.
        QTest::newRow("database in a folder that cannot be made")
            << QStringList{"--database", "/proc/nao-existe/banco.db"} << QStringLiteral("pkg-host: Não foi possível");
        // Only the "pkg-host: " prefix is checked for a file that is not a database; the rest of
        // the sentence is not pinned.
        QTest::newRow("a file that is no database")
            << QStringList{"--database", "@NOT_A_DATABASE@"} << QStringLiteral("pkg-host: ");
        // The system's own words (English) come only as detail of a Portuguese sentence.
        QTest::newRow("missing module")
            << QStringList{"--database", "@NEW_DATABASE@", "--module", "/nao/existe/libX.so"}
            << QStringLiteral("pkg-host: Não foi possível carregar o módulo \"/nao/existe/libX.so\": o arquivo não "
                              "existe. (detalhe: ");
        // The module given here is the 4096-byte text file, so loading fails for a reason other
        // than a missing file and gets its own sentence.
        QTest::newRow("a module that is no library")
            << QStringList{"--database", "@NEW_DATABASE@", "--module", "@NOT_A_DATABASE@"}
            << QStringLiteral("\": o arquivo não é uma biblioteca que este sistema carregue, ou falta uma biblioteca "
                              "da qual ele depende. (detalhe: ");
        // Port 1 on the loopback address serves as a PostgreSQL address; the message that must
        // appear names the password file that does not exist.
        QTest::newRow("missing password file")
            << QStringList{"--server", "http://127.0.0.1:1", "--pg-host", "127.0.0.1", "--pg-port", "1",
                           "--pg-database", "compras", "--pg-user", "ana", "--pg-password-file", "/nao/existe/senha"}
            << QStringLiteral("pkg-host: Não foi possível ler o arquivo de senha \"/nao/existe/senha\": o arquivo não "
                              "existe. (detalhe: ");
        // The password file here exists (it is the text file), so the message is about the address
        // instead of the file.
        QTest::newRow("no PostgreSQL at the address")
            << QStringList{"--server", "http://127.0.0.1:1", "--pg-host", "127.0.0.1", "--pg-port", "1",
                           "--pg-database", "compras", "--pg-user", "ana", "--pg-password-file", "@NOT_A_DATABASE@"}
            << QStringLiteral(": não há servidor de banco de dados atendendo nesse endereço. (detalhe: ");
        // The read connection opens (SQLite reads the file only when asked); the login is
        // what cannot happen.
        QTest::newRow("shared server, nobody to log in")
            << QStringList{"--server", "http://127.0.0.1:1", "--database", "@NOT_A_DATABASE@"}
            << QStringLiteral("pkg-host: Sem tela, ninguém pode entrar");
        // With --server, the database given must already exist; this path does not, and it is
        // named in the message.
        QTest::newRow("shared server without a database to read")
            << QStringList{"--server", "http://127.0.0.1:1", "--database", "/nao/existe.db"}
            << QStringLiteral("pkg-host: O banco de dados \"/nao/existe.db\" não existe");
        // --ca-cert names a certificate file for an https server; a file that cannot be read ends
        // the start.
        QTest::newRow("authority certificate that cannot be read")
            << QStringList{"--server", "https://127.0.0.1:1", "--database", "@NOT_A_DATABASE@", "--ca-cert",
                           "/nao/existe/ca.pem"}
            << QStringLiteral("pkg-host: Não foi possível ler o certificado de autoridade \"/nao/existe/ca.pem\"");
        // The program's own text and the host library's, from their translations.
        QTest::newRow("English: database in a folder that cannot be made")
            << QStringList{"--lang", "en", "--database", "/proc/nao-existe/banco.db"}
            << QStringLiteral("pkg-host: Could not create the database folder \"/proc/nao-existe\".");
        // With --lang en the same failure is told in English, followed by Qt's library loader text
        // after "detail:".
        QTest::newRow("English: missing module")
            << QStringList{"--lang", "en", "--database", "@NEW_DATABASE@", "--module", "/nao/existe/libX.so"}
            << QStringLiteral("pkg-host: Could not load the module \"/nao/existe/libX.so\": the file does not exist. "
                              "(detail: Cannot load library");
    }
    void startUpErrorsEndTheProgram()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        QTemporaryDir dir;
        // A 4096-byte file of 'x' bytes that is readable but is neither a database nor a library,
        // used wherever a row says @NOT_A_DATABASE@.
        QFile notDatabase(dir.filePath(QStringLiteral("texto.db")));
        QVERIFY(notDatabase.open(QIODevice::WriteOnly));
        notDatabase.write(QByteArray(4096, 'x'));
        notDatabase.close();
        // replaceInStrings swaps the marker inside each argument, so each row gets paths in its
        // own temporary folder; novo.db does not exist beforehand.
        arguments.replaceInStrings(QStringLiteral("@NOT_A_DATABASE@"), notDatabase.fileName());
        arguments.replaceInStrings(QStringLiteral("@NEW_DATABASE@"), dir.filePath(QStringLiteral("novo.db")));

        QProcess host;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The offscreen platform lets the program start without a display, where no message box
        // can be answered, so an error has to end the run by itself.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        host.setProcessEnvironment(environment);
        host.start(QStringLiteral(PKG_HOST), arguments);
        // A guard against a hang, not a measure: the program must end by itself.
        QVERIFY(host.waitForFinished(60000));
        const QString errors = QString::fromUtf8(host.readAllStandardError());
        // A crash would count as an abnormal exit; the program must end normally, but with a
        // non-zero status.
        QCOMPARE(host.exitStatus(), QProcess::NormalExit);
        QVERIFY(host.exitCode() != 0);
        QVERIFY2(errors.contains(message), qPrintable(errors));
        // No warning about a database connection still in use may be printed while the program
        // closes.
        QVERIFY2(!errors.contains(QStringLiteral("still in use")), qPrintable(errors));
    }

    void helpAndCommandLineErrorsFollowTheLanguage_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QStringList>("expected");
        // Each row lists the pieces that must all appear in the output, with the exact exit
        // status: 0 for help and version, 2 for a command-line error.
        QTest::newRow("help by default")
            << QStringList{"--help"} << 0
            << QStringList{"Uso: pkg-host [opções]", "Mostra esta ajuda.", "Mostra esta ajuda e as opções gerais do Qt."};
        QTest::newRow("help in English")
            << QStringList{"--lang", "en", "--help"} << 0
            << QStringList{"Usage: pkg-host [options]", "Displays this help.", "--database <file>",
                           "Single-branch mode, bound to the given branch."};
        // The version line is the program name, the build's version macro and a newline.
        QTest::newRow("version") << QStringList{"--version"} << 0
                                 << QStringList{QStringLiteral("pkg-host " PKG_PROJECT_VERSION "\n")};
        // A PostgreSQL option without --server is a command-line error: the reason is printed
        // first, then the usage text.
        QTest::newRow("PostgreSQL without a shared server")
            << QStringList{"--pg-database", "compras", "--pg-user", "ana"} << 2
            << QStringList{"pkg-host: A opção --pg-database vale só com --server", "Uso: pkg-host [opções]"};
        QTest::newRow("PostgreSQL without a shared server, in English")
            << QStringList{"--lang", "en", "--pg-host", "localhost"} << 2
            << QStringList{"pkg-host: The option --pg-host applies only with --server"};
        QTest::newRow("unknown option in English")
            << QStringList{"--lang", "en", "--nada"} << 2
            << QStringList{"pkg-host: Unknown option: nada", "Usage: pkg-host [options]"};
    }
    void helpAndCommandLineErrorsFollowTheLanguage()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QStringList, expected);
        QProcess host;
        // Standard output and standard error are merged, so each row can find its text without
        // caring which channel carried it.
        host.setProcessChannelMode(QProcess::MergedChannels);
        host.start(QStringLiteral(PKG_HOST), arguments);
        QVERIFY(host.waitForFinished(60000));
        const QString output = QString::fromUtf8(host.readAll());
        // Unlike the start-up rows, these rows check the exact status.
        QCOMPARE(host.exitCode(), exitCode);
        for (const QString &text : expected)
            QVERIFY2(output.contains(text), qPrintable(output));
    }
};

QTEST_GUILESS_MAIN(TestHostStartup)
#include "tst_hoststartup.moc"
