// End to end: the registration screen, driven by mouse and keyboard, against the real
// in-process application server on a SQLite file with the server's sample data.

#include "screenfixture.h"

#include "cli_cmp04702.h"
#include "tfrmcadautrf.h"
#include "tfrmerroforneatefili.h"

#include "localappserver.h"
#include "serverdatabase.h"

#include "data/tclientdataset.h"
#include "screens/buttons.h"
#include "screens/tmaskedit.h"
#include "server/appserverclient.h"

#include <QAbstractButton>
#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QMainWindow>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The answerer records every message box text, and the tests compare the whole list, so any change
// to this wording on the screen breaks those comparisons.
const QString Success = QStringLiteral("O cadastramento automático foi realizado com sucesso.");
// The screen asks this before it changes pairs that already exist with a different periodicity.
// Answering No must leave the data untouched.
const QString Alert = QStringLiteral(
    "Atenção! Existem filiais atendidas com periodicidade diferenciada. Confirma operação?");

// Host form owning the connection "netFornNAtende" to the in-process server.
class ServerHost : public QMainWindow {
public:
    // The server and the connection link are both Qt children of the host, so resetting the host
    // in cleanup deletes them with it.
    explicit ServerHost(const QString &connection)
        : m_server(new appserver::LocalAppServer(connection, QStringLiteral("teste"), this))
    {
        // The link gets the default object name from TServerConnection::DefaultName rather than an
        // arbitrary one.
        auto *link = new TServerConnection(this, m_server);
        link->setObjectName(QString::fromLatin1(TServerConnection::DefaultName));
    }
private:
    appserver::LocalAppServer *m_server;
};

} // namespace

// Each test gets a fresh database, host, answerer and screen from init, and cleanup tears them
// down again.
class TestRegistrationServer : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void cleanRegistrationWritesThePairs();
    void blockedRegistrationShowsItsRows();
    void differentPeriodicityAsksFirst();
    void blockedRegistrationGoesThroughAfterImportingItsCsv();

private:
    void Open();
    // findChild searches only under the screen and returns null when no child has the name.
    template <class T> T *Child(const char *name) { return m_screen->findChild<T *>(QLatin1String(name)); }
    void Click(const char *name) { QTest::mouseClick(Child<QAbstractButton>(name), Qt::LeftButton); }
    // Regions and suppliers through the host's list search.
    void Pick(const char *button, const QString &keyField, const QStringList &keys);
    // Returns -1 when the query fails or yields no row, so a broken query shows up as a mismatch
    // instead of passing as zero.
    int Count(const QString &sql);

    // The directory belongs to the test object and lives for the whole run, so every test reuses
    // the same database path.
    QTemporaryDir m_dir;
    std::unique_ptr<ServerHost> m_host;
    std::unique_ptr<DialogAnswerer> m_answerer;
    TfrmCadAutRF *m_screen = nullptr;
};

void TestRegistrationServer::init()
{
    // The old file is removed first because the directory is shared; each test then starts from
    // the sample data alone.
    const QString path = m_dir.filePath(QStringLiteral("registro.db"));
    QFile::remove(path);
    appserver::ServerDatabase::loadSampleData(
        appserver::ServerDatabase::openSqlite(path, QLatin1String(appserver::LocalAppServer::DefaultConnectionName)));
    // A second connection on the same file, used only by Count to check what the server wrote.
    QSqlDatabase host = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("adcGeral"));
    host.setDatabaseName(path);
    QVERIFY(host.open());
    m_host = std::make_unique<ServerHost>(QLatin1String(appserver::LocalAppServer::DefaultConnectionName));
    m_host->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_host.get()));
    // Message boxes are answered Yes unless a test changes the button.
    m_answerer = std::make_unique<DialogAnswerer>(QMessageBox::Yes);
    // The screen is opened last because Open stores the host in frmFornAt.
    Open();
}

void TestRegistrationServer::cleanup()
{
    // The answerer is released first, then the host with the screens it owns, and then the globals
    // are nulled so no pointer to a deleted form remains.
    m_answerer.reset();
    m_host.reset();   // takes the screens it owns along
    m_screen = frmCadAutRF = nullptr;
    frmFornAt = nullptr;
    // Connections are removed only after every object using them is gone.
    QSqlDatabase::removeDatabase(QStringLiteral("adcGeral"));
    appserver::ServerDatabase::close(QLatin1String(appserver::LocalAppServer::DefaultConnectionName));
}

void TestRegistrationServer::Open()
{
    // The globals point at this screen and this host while the test runs; cleanup nulls them
    // again.
    m_screen = CreateForm<TfrmCadAutRF>();
    frmCadAutRF = m_screen;
    frmFornAt = m_host.get();
    m_screen->show();
    m_screen->activateWindow();
    // The test waits until the screen is active so the later key clicks reach it.
    QVERIFY(QTest::qWaitForWindowActive(m_screen));
    // The sample parameters use the lead time.
    QVERIFY(QTest::qWaitFor([this] { return Child<QWidget>("grbPrazo")->isVisible(); }));
}

void TestRegistrationServer::Pick(const char *button, const QString &keyField, const QStringList &keys)
{
    // The handler captures keyField and keys by reference. It answers the list dialog while Click
    // runs and is cleared right after, so it never outlives them.
    m_answerer->SetDialogHandler([&](QWidget *dialog) { ScreenFixture::PickInList(dialog, keyField, keys); });
    Click(button);
    m_answerer->SetDialogHandler(nullptr);
}

int TestRegistrationServer::Count(const QString &sql)
{
    QSqlQuery query(QSqlDatabase::database(QStringLiteral("adcGeral")));
    if (!query.exec(sql) || !query.next())
        return -1;
    return query.value(0).toInt();
}

void TestRegistrationServer::cleanRegistrationWritesThePairs()
{
    // The baseline makes the expected count independent of how many rows the sample data holds.
    const int before = Count(QStringLiteral("SELECT COUNT(*) FROM FORNATENDE"));
    Pick("sbtRegiao", QStringLiteral("CDREGIAO"), {QStringLiteral("S")});
    Click("rbtTFilial");
    Pick("sbtFornecedor", QStringLiteral("CDFORNECED"), {QStringLiteral("1001"), QStringLiteral("1002")});
    QCOMPARE(m_screen->ListaRegiao(), QStringLiteral("_S_"));
    // The period is set directly, while the lead time goes through focus and real key clicks.
    Child<TMaskEdit>("medCdPeriod")->SetText(QStringLiteral("7"));
    Child<TMaskEdit>("medPrazo")->setFocus();
    QTest::keyClicks(Child<TMaskEdit>("medPrazo"), QStringLiteral("5"));

    Click("sbtConfirma");

    QCOMPARE(m_answerer->Messages(), QStringList{Success});
    QVERIFY(!m_screen->isVisible());
    // All 16 new rows must match the second query: suppliers 1001 or 1002 in region S, period
    // stored as '07' for the typed 7, and lead time 5.
    QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM FORNATENDE")), before + 16);
    QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM FORNATENDE A JOIN FILIAL F ON F.CDFILIAL = A.CDFILIAL "
                                  "WHERE A.CDFORNECED IN ('1001', '1002') AND F.CDREGIAO = 'S' "
                                  "AND A.CDPERIENTR = '07' AND A.QTDIASPRAZEXPED = 5")),
             16);
}

void TestRegistrationServer::blockedRegistrationShowsItsRows()
{
    const int before = Count(QStringLiteral("SELECT COUNT(*) FROM FORNATENDE"));
    Pick("sbtRegiao", QStringLiteral("CDREGIAO"), {QStringLiteral("N")});
    Click("rbtTFilial");
    Pick("sbtFornecedor", QStringLiteral("CDFORNECED"), {QStringLiteral("1003")});

    // The value stays -1 if the error dialog never opens, so the comparison below fails.
    int rows = -1;
    m_answerer->SetDialogHandler([&](QWidget *dialog) {
        rows = dialog->findChild<TDBGrid *>(QStringLiteral("dbgPadrao"))->model()->rowCount();
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btnOk")), Qt::LeftButton);
    });
    Click("sbtConfirma");

    // Five blocked rows for supplier 1003 in region N. No message box appears, the screen stays
    // open and nothing is written.
    QCOMPARE(rows, 5);
    QVERIFY(m_answerer->Messages().isEmpty());
    QVERIFY(m_screen->isVisible());
    QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM FORNATENDE")), before);
}

void TestRegistrationServer::differentPeriodicityAsksFirst()
{
    // Region SE is used with two chosen branches instead of the all-branches option.
    Pick("sbtRegiao", QStringLiteral("CDREGIAO"), {QStringLiteral("SE")});
    m_answerer->SetDialogHandler([](QWidget *dialog) {
        ScreenFixture::PickBranches(dialog, {QStringLiteral("0001"), QStringLiteral("0002")});
    });
    Click("sbtFilial");
    QCOMPARE(m_screen->ListaFilial(), QStringLiteral("_0001_0002_"));
    Pick("sbtFornecedor", QStringLiteral("CDFORNECED"), {QStringLiteral("1002")});
    Child<TMaskEdit>("medCdPeriod")->SetText(QStringLiteral("15"));

    // No: nothing changes.
    m_answerer->SetMessageButton(QMessageBox::No);
    Click("sbtConfirma");
    QCOMPARE(m_answerer->Messages(), QStringList{Alert});
    // After the No answer, the two conflicting pairs are still held in cdsVerReForFil, and both
    // rows for 1002 keep period '07'.
    QCOMPARE(m_screen->cdsVerReForFil->RecordCount(), 2);
    QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM FORNATENDE WHERE CDFORNECED = '1002' AND CDPERIENTR = '07'")), 2);

    // Yes: the two pairs take the new periodicity.
    m_answerer->SetMessageButton(QMessageBox::Yes);
    // Clear empties the recorded messages so the next comparison sees only this confirmation.
    m_answerer->Clear();
    Click("sbtConfirma");
    // The alert comes first and the success message follows it.
    QCOMPARE(m_answerer->Messages(), (QStringList{Alert, Success}));
    QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM FORNATENDE WHERE CDFORNECED = '1002' AND CDPERIENTR = '15' "
                                  "AND CDFILIAL IN ('0001', '0002')")),
             2);
}

// The loop the error screen opens: its CSV, exported from the blocked registration,
// imported as the suppliers' coverage by pkg-appserver --import cobertura; the same
// registration then goes through.
void TestRegistrationServer::blockedRegistrationGoesThroughAfterImportingItsCsv()
{
    Pick("sbtRegiao", QStringLiteral("CDREGIAO"), {QStringLiteral("N")});
    Click("rbtTFilial");
    // Suppliers 1003 and 1004 together give ten blocked rows, against five for 1003 alone.
    Pick("sbtFornecedor", QStringLiteral("CDFORNECED"), {QStringLiteral("1003"), QStringLiteral("1004")});
    const QString csv = m_dir.filePath(QStringLiteral("filiais_bloqueadas.csv"));
    int rows = -1;
    m_answerer->SetDialogHandler([&](QWidget *dialog) {
        // This handler serves two dialogs. The save dialog opens inside the error-screen branch,
        // when the export action is triggered, and is answered here before OK is clicked.
        if (auto *save = qobject_cast<QFileDialog *>(dialog)) {
            auto *name = save->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            name->setText(csv);
            QTest::keyClick(name, Qt::Key_Return);
            return;
        }
        auto *errors = qobject_cast<TfrmErroForneAteFili *>(dialog);
        // Any other dialog is left alone.
        if (!errors)
            return;
        rows = errors->dbgPadrao->model()->rowCount();
        errors->dbgPadrao->findChild<QAction *>(QStringLiteral("actExportarCsv"))->trigger();
        QTest::mouseClick(errors->findChild<QPushButton *>(QStringLiteral("btnOk")), Qt::LeftButton);
    });
    Click("sbtConfirma");
    QCOMPARE(rows, 10);
    QVERIFY(QFileInfo::exists(csv));
    // The baseline is taken after the blocked attempt, which wrote nothing.
    const int before = Count(QStringLiteral("SELECT COUNT(*) FROM FORNATENDE"));

    // The import runs as a separate process on the same database file. PKG_APPSERVER_PATH comes
    // from the build.
    QProcess import;
    import.start(QStringLiteral(PKG_APPSERVER_PATH),
                 {QStringLiteral("--database"), m_dir.filePath(QStringLiteral("registro.db")), QStringLiteral("--import"),
                  QStringLiteral("cobertura"), csv});
    QVERIFY(import.waitForFinished(60000));
    // Both output streams are merged so a failure message shows everything the tool printed.
    const QString report = QString::fromLocal8Bit(import.readAllStandardOutput() + import.readAllStandardError());
    QVERIFY2(import.exitCode() == 0, qPrintable(report));
    // The summary must report ten lines read, two of them new.
    QVERIFY2(report.contains(QStringLiteral("linhas lidas: 10\n  novas: 2\n")), qPrintable(report));

    // Without a handler, the second confirmation must finish with no error screen; message boxes
    // are still answered Yes.
    m_answerer->SetDialogHandler(nullptr);
    m_answerer->Clear();
    Click("sbtConfirma");
    QCOMPARE(m_answerer->Messages(), QStringList{Success});
    // This time all ten previously blocked pairs are written.
    QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM FORNATENDE")), before + 10);
}

QTEST_MAIN(TestRegistrationServer)
#include "tst_registration_server.moc"
