// The whole flow through the real host against a real pkg-appserver on PostgreSQL: the
// user logs in through the login dialog, opens the registration screen from the main
// form, picks the scope and confirms; the pairs land in the database with the logged-in
// user as their author. The module is loaded from its file, as pkg-host loads it. The
// server's messages come in the host's language.

#include "appserverprocess.h"
#include "dialoganswerer.h"
#include "hostdriving.h"
#include "frmprincipal.h"
#include "postgrescluster.h"
#include "readconnection.h"
#include "remotesession.h"
#include "runtime/errors.h"
#include "runtime/guard.h"
#include "runtime/moduleloader.h"
#include "runtime/quorvel.h"
#include "server/appserverclient.h"
#include "server/httpappserver.h"

#include "data/tadoibquery.h"
#include "data/tdataset.h"
#include "data/tdatasource.h"
#include "data/tdbgrid.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

namespace {

// The database name is used for the cluster, the server's options and the session's PostgreSQL
// options. refusedPasswordInPortuguese expects it quoted inside the error sentence.
const QString kDatabase = QStringLiteral("compras");

} // namespace

// QtTest runs these private slots in the order they are declared, so
// readsReconnectOnceAfterPostgresRestarts, which stops and restarts the cluster, stays last. The
// test with its own user comes before it.
class TestHostRemote : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void registrationThroughTheSharedServer();
    void escapeInTheLoginDialogIsTheUsersChoice();
    void refusedPasswordInPortuguese();
    void serverMessagesInTheHostsLanguage_data();
    void serverMessagesInTheHostsLanguage();
    void oneBranchUserWorksInSingleBranchMode();
    void readsReconnectOnceAfterPostgresRestarts();

private:
    // Builds fresh options on each call, pointing at the running server and cluster. Tests change
    // one field of the copy they get, such as the user or the password file, without touching the
    // others.
    RemoteSession::Options SessionOptions() const;

    // The cluster and the server process live as long as the test object. initTestCase starts them
    // once for every slot.
    PostgresCluster m_cluster;
    AppServerProcess m_server;
};

// The order is required: the cluster must run and the database exist before --add-user can create
// ana with the sample data, and the shared server starts only after the user is there.
void TestHostRemote::initTestCase()
{
    // Without PostgreSQL binaries the whole test case is skipped instead of failing.
    if (PostgresCluster::binDirectory().isEmpty())
        QSKIP("PostgreSQL não está instalado (scripts/install-deps.sh o instala)");
    QString error;
    QVERIFY2(m_cluster.start(&error), qPrintable(error));
    QVERIFY2(m_cluster.createDatabase(kDatabase, &error), qPrintable(error));
    // The second argument is ana's password with a trailing newline. It is the same text the login
    // dialogs below type into edtSenha.
    const AppServerProcess::Result added = AppServerProcess::run(
        m_cluster.serverOptions(kDatabase) + QStringList{"--add-user", "ana", "--sample-data"}, "segredo-da-ana\n");
    QVERIFY2(added.exitCode == 0, qPrintable(added.err));
    QVERIFY2(m_server.start(m_cluster.serverOptions(kDatabase), &error), qPrintable(error));
}

// The host reaches PostgreSQL through the cluster's socket directory and port as its superuser,
// with the cluster's password file. refusedPasswordInPortuguese swaps only that file.
RemoteSession::Options TestHostRemote::SessionOptions() const
{
    RemoteSession::Options options;
    options.server = m_server.baseUrl();
    options.user = QStringLiteral("ana");
    options.postgres.host = m_cluster.socketDirectory();
    options.postgres.port = m_cluster.port();
    options.postgres.database = kDatabase;
    options.postgres.user = m_cluster.superuser();
    options.postgres.passwordFile = m_cluster.passwordFile();
    return options;
}

void TestHostRemote::registrationThroughTheSharedServer()
{
    // Constructing the session opens its PostgreSQL connection. With a wrong password the
    // constructor throws EHostError, as refusedPasswordInPortuguese shows.
    RemoteSession session(SessionOptions());

    ModuleLoader module;
    TfrmPrincipal window(session.Server());
    // The main form is registered before the module loads, so the module finds it when it is
    // attached with SetModule.
    Quorvel::SetMainForm(&window);
    // The module's path is MODULE_DIR plus the file name the ABI declares, the same file pkg-host
    // loads.
    QVERIFY2(module.Load(qEnvironmentVariable("MODULE_DIR") + QLatin1Char('/') + QLatin1String(ModuleAbi::FileName)),
             qPrintable(module.ErrorString()));
    window.SetModule(&module);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    DialogAnswerer answerer(QMessageBox::Ok);
    QString prefilled;
    // Region S and suppliers 1001 and 1002. The list-search dialog opens once for regions and once
    // for suppliers, and the column present in its grid decides which picks apply.
    const QMap<QString, QStringList> picks{{"CDREGIAO", {"S"}}, {"CDFORNECED", {"1001", "1002"}}};
    // Every dialog the answerer sees goes through this handler. Dialogs it does not recognise are
    // left to the answerer's own handling.
    answerer.SetDialogHandler([&](QWidget *dialog) {
        if (dialog->objectName() == QLatin1String("frmLogin")) {
            // The user field is captured before typing, to check that the login dialog comes
            // prefilled with the session's user.
            prefilled = dialog->findChild<QLineEdit *>(QStringLiteral("edtUsuario"))->text();
            auto *password = dialog->findChild<QLineEdit *>(QStringLiteral("edtSenha"));
            password->setFocus();
            QTest::keyClicks(password, QStringLiteral("segredo-da-ana"));
            QTest::keyClick(password, Qt::Key_Return);
        } else if (dialog->inherits("TfrmCadAutRF")) {
            // The clicks are deferred with a zero-time single shot so they run once the dialog's
            // own event loop is going. Using the dialog as context drops the call if the dialog is
            // gone by then.
            QTimer::singleShot(0, dialog, [dialog] {
                // The order matters: the region button opens the list search (answered with S),
                // the branch radio button is set, the supplier button opens the second search,
                // then confirm.
                ClickNamed(dialog, "sbtRegiao");
                ClickNamed(dialog, "rbtTFilial");
                ClickNamed(dialog, "sbtFornecedor");
                ClickNamed(dialog, "sbtConfirma");
            });
        } else if (dialog->objectName() == QLatin1String("frmPesquisaLista")) {
            QTimer::singleShot(0, dialog, [dialog, &picks] {
                TDataSet *rows = dialog->findChild<TDBGrid *>(QStringLiteral("dbgLista"))->DataSource()->DataSet();
                // A grid with a CDREGIAO field is the region list. Any other grid is taken as the
                // supplier list.
                const QString key = rows->FindField(QStringLiteral("CDREGIAO")) ? QStringLiteral("CDREGIAO")
                                                                                : QStringLiteral("CDFORNECED");
                PickInListSearch(dialog, key, picks.value(key));
            });
        }
    });
    // LogIn returns an empty string on success. The handler above has typed the password by then.
    QCOMPARE(session.Server()->LogIn(), QString());
    QCOMPARE(prefilled, QStringLiteral("ana"));
    // The main form must be the active window for the Ctrl+Shift+A shortcut to reach it and open
    // the registration screen.
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);

    // The only message box expected is the success sentence. Any error box would show up here as
    // an extra entry.
    QCOMPARE(answerer.Messages(), QStringList{"O cadastramento automático foi realizado com sucesso."});
    // The check reads through the host's read connection, adcGeral. Every new pair must carry ana
    // in NMUSUULTALTER, proving the server took the author from the login.
    QSqlQuery written(QSqlDatabase::database(QStringLiteral("adcGeral")));
    QVERIFY(written.exec(QStringLiteral(
        "SELECT COUNT(*) FROM FORNATENDE F JOIN FILIAL L ON L.CDFILIAL = F.CDFILIAL"
        " WHERE L.CDREGIAO = 'S' AND F.CDFORNECED IN ('1001', '1002') AND F.NMUSUULTALTER = 'ana'")));
    QVERIFY(written.next());
    // 16 is the number of branch–supplier pairs the sample data yields for region S and suppliers
    // 1001 and 1002.
    QCOMPARE(written.value(0).toInt(), 16);
    // The result set is released before the window closes, so the connection holds no active
    // query.
    written.finish();
    window.close();
}

// Esc in the login dialog, at start and when a call needs a login later: the login
// reports the user's choice, and the call ends its handler without an error box.
void TestHostRemote::escapeInTheLoginDialogIsTheUsersChoice()
{
    RemoteSession session(SessionOptions());
    TfrmPrincipal window(session.Server());
    Quorvel::SetMainForm(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    DialogAnswerer answerer(QMessageBox::Ok);
    QStringList addressLines;
    answerer.SetDialogHandler([&](QWidget *dialog) {
        if (dialog->objectName() != QLatin1String("frmLogin"))
            return;
        // The server's address on one line: the label is no taller than one line.
        const auto *label = dialog->findChild<QLabel *>(QStringLiteral("lblServidor"));
        // Each login dialog records the label's text and whether the label is shorter than two
        // line spacings. Two or more means the address wrapped.
        addressLines << QStringLiteral("%1 %2").arg(
            label->text(), label->height() < 2 * label->fontMetrics().lineSpacing() ? "one line" : "wrapped");
        // Escape cancels the dialog. No credentials are given.
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    // A cancelled login still returns a non-empty reason, and LoginCancelled tells the user's
    // choice apart from a failure.
    QVERIFY(!session.Server()->LogIn().isEmpty());
    QVERIFY(session.Server()->LoginCancelled());

    QVariantList args{999};
    // The call needs a login, so the dialog appears a second time and is cancelled again.
    // Guard::Run then reports the handler as not completed.
    const bool completed = Guard::Run(&window, [&] { AppServerClient::Call(&window, QStringLiteral("DesfazCadAuto"), args); });
    QVERIFY(!completed);
    // args is unchanged, so nothing was written back. No message box means the cancellation raised
    // no error box.
    QCOMPARE(args, QVariantList{999});
    QVERIFY(answerer.Messages().isEmpty());
    QVERIFY(window.isVisible());
    const QString address = QStringLiteral("Servidor: %1 one line").arg(m_server.baseUrl().toDisplayString());
    // Two identical entries: one from the first LogIn and one from the login the call asked for.
    QCOMPARE(addressLines, QStringList({address, address}));
    window.close();
}

// libpq's refusal reaches the user inside a Portuguese sentence, itself as detail.
void TestHostRemote::refusedPasswordInPortuguese()
{
    // The wrong password goes into a file of its own in a temporary directory. The cluster's real
    // password file stays untouched for the other tests.
    QTemporaryDir dir;
    QFile wrong(dir.filePath(QStringLiteral("senha")));
    QVERIFY(wrong.open(QIODevice::WriteOnly));
    wrong.write("errada\n");
    wrong.close();
    RemoteSession::Options options = SessionOptions();
    options.postgres.passwordFile = wrong.fileName();
    QString message;
    // If the constructor throws nothing, message stays empty and the first check fails with it.
    try {
        RemoteSession session(options);
    } catch (const EHostError &error) {
        message = error.message();
    }
    QVERIFY2(message.startsWith(QStringLiteral("Não foi possível abrir o banco de dados PostgreSQL \"compras\" em ")),
             qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral(": o servidor recusou o usuário ou a senha. (detalhe: ")), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("password authentication failed")), qPrintable(message));
}

// The C locale is expected to fall back to Portuguese, the same sentence as pt_BR.
void TestHostRemote::serverMessagesInTheHostsLanguage_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("message");
    QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates)
                             << "Run 999 not found: no automatic registration has that number.";
    QTest::newRow("Portuguese") << QLocale(QLocale::Portuguese, QLocale::Brazil)
                                << "Execução 999 não encontrada: nenhum cadastramento automático tem esse número.";
    QTest::newRow("C locale: Portuguese") << QLocale::c()
                                          << "Execução 999 não encontrada: nenhum cadastramento automático tem esse número.";
}

// The host sends its language with every call; the server's refusal comes back in it.
void TestHostRemote::serverMessagesInTheHostsLanguage()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, message);
    // The default locale is set before the client exists because the host sends its language with
    // each call.
    QLocale::setDefault(locale);
    // The prompt always gives ana's credentials and accepts, so LogIn never waits on a dialog.
    HttpAppServer server(m_server.baseUrl(), [](HttpAppServer::Credentials &credentials, const QString &) {
        credentials = {QStringLiteral("ana"), QStringLiteral("segredo-da-ana")};
        return true;
    });
    const QString loggedIn = server.LogIn();
    QVariantList args{999};
    // No automatic registration has run number 999, so the server refuses it and the refusal text
    // is what is compared.
    const QVariantMap result = server.Invoke(QStringLiteral("DesfazCadAuto"), args).toMap();
    // The locale is restored before any QCOMPARE. A failing compare returns early and would
    // otherwise leave the locale set for the next rows.
    QLocale::setDefault(QLocale::c());
    QCOMPARE(loggedIn, QString());
    QCOMPARE(result.value(QStringLiteral("ok")).toBool(), false);
    QCOMPARE(result.value(QStringLiteral("message")).toString(), message);
}

// The host's own read connection ("adcGeral") after PostgreSQL restarts: the next read
// opens it again by itself; with PostgreSQL down, the read fails with a Portuguese
// sentence instead of libpq's English alone. (Last: it stops the cluster.)
void TestHostRemote::readsReconnectOnceAfterPostgresRestarts()
{
    // The host's read connection is opened with the same PostgreSQL options a session uses. The
    // first read proves it works before the restart.
    ReadConnection::OpenPostgres(SessionOptions().postgres);
    TADOIBQuery query;
    query.SQL = QStringLiteral("SELECT CDPERIENTR FROM PERIENTR ORDER BY CDPERIENTR");
    query.Open();
    QVERIFY(!query.IsEmpty());
    query.Close();

    QString error;
    // After a stop and a start the old connection is dead. The next Open must reconnect by itself
    // and return rows.
    QVERIFY2(m_cluster.stop(&error) && m_cluster.start(&error), qPrintable(error));
    query.Open();
    QVERIFY(!query.IsEmpty());
    query.Close();

    // The cluster is left down this time, so the reconnect fails and Open throws EDatabaseError
    // with the host's sentence.
    QVERIFY2(m_cluster.stop(&error), qPrintable(error));
    QString message;
    try {
        query.Open();
    } catch (const EDatabaseError &e) {
        message = e.message();
    }
    // The cluster is restarted and the read connection closed before the message check, so a
    // failing check still leaves the cluster running.
    QVERIFY2(m_cluster.start(&error), qPrintable(error));
    ReadConnection::Close();
    QVERIFY2(message.startsWith(QStringLiteral("O banco de dados não pode ser acessado; tente de novo em instantes.")),
             qPrintable(message));
}

// QTEST_MAIN creates a GUI application, which the windows and dialogs in this test need.
QTEST_MAIN(TestHostRemote)
// A user whose scope is one branch works on that branch alone: after the login the host
// is in single-branch mode on it and shows the user and role; closing the session ends it
// on the server.
void TestHostRemote::oneBranchUserWorksInSingleBranchMode()
{
    // A second user, loja, is created with role comprador and branch scope _0015_. Its password
    // follows on the next line with a trailing newline.
    const AppServerProcess::Result added = AppServerProcess::run(
        m_cluster.serverOptions(kDatabase)
            + QStringList{"--add-user", "loja", "--role", "comprador", "--branches", "_0015_"},
        "senha-da-loja-15\n");
    QVERIFY2(added.exitCode == 0, qPrintable(added.err));
    RemoteSession::Options options = SessionOptions();
    options.user = QStringLiteral("loja");
    {
        RemoteSession session(options);
        DialogAnswerer answerer(QMessageBox::Ok);
        answerer.SetDialogHandler([](QWidget *dialog) {
            if (dialog->objectName() != QLatin1String("frmLogin"))
                return;
            auto *password = dialog->findChild<QLineEdit *>(QStringLiteral("edtSenha"));
            password->setFocus();
            QTest::keyClicks(password, QStringLiteral("senha-da-loja-15"));
            QTest::keyClick(password, Qt::Key_Return);
        });
        QCOMPARE(session.Server()->LogIn(), QString());
        // ApplyBranchScope is called after the login. It turns on single-branch mode (ModuFili)
        // with branch 0015 in FiliProc.
        session.ApplyBranchScope();
        QVERIFY(Quorvel::ModuFili());
        QCOMPARE(Quorvel::FiliProc(), QStringLiteral("0015"));
        QCOMPARE(session.UserDescription(), QStringLiteral("loja (comprador)"));
    }
    // The branch state is global, so it is cleared before readsReconnectOnceAfterPostgresRestarts
    // runs.
    Quorvel::SetFiliProc(QString());
    // A connection under its own name reads SESSAO without touching the host's adcGeral
    // connection.
    QSqlDatabase db = m_cluster.connect(kDatabase, QStringLiteral("sessoes-da-loja"));
    QSqlQuery open(db);
    QVERIFY(open.exec(QStringLiteral("SELECT COUNT(*) FROM SESSAO WHERE NMUSUARIO = 'loja'")) && open.next());
    QCOMPARE(open.value(0).toInt(), 0);   // logged out as the session closed
}

#include "tst_host_remote.moc"
