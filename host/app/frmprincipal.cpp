/*
 * Main window that wires its menu actions to launching the module's screen through IniProc and to
 * two list windows over the registered data. SetModule must be called before launching, since it
 * stores the module and enables the launch action. Each list window is created on first use,
 * parented to this window and reused afterwards. After a launch, or when a run is undone,
 * RefreshLists rereads whichever list windows are visible.
 */
#include "frmprincipal.h"
#include "ui_frmprincipal.h"

#include "frmconsfornatende.h"
#include "frmexeccadauto.h"

#include "server/appserverclient.h"
#include "runtime/errors.h"
#include "runtime/guard.h"
#include "runtime/moduleloader.h"

#include <QLabel>
#include <QMessageBox>
#include <QVariantList>

TfrmPrincipal::TfrmPrincipal(QObject *automationObject, QWidget *parent)
    : QMainWindow(parent),
      m_ui(std::make_unique<Ui::TfrmPrincipal>()),
      m_connection(new TServerConnection(this, automationObject))
{
    m_ui->setupUi(this);
    connect(m_ui->actCadAutRF, &QAction::triggered, this, &TfrmPrincipal::LaunchCadAutRF);
    connect(m_ui->actConsFornAtende, &QAction::triggered, this, &TfrmPrincipal::ShowConsFornAtende);
    connect(m_ui->actExecCadAuto, &QAction::triggered, this, &TfrmPrincipal::ShowExecCadAuto);
    connect(m_ui->actSair, &QAction::triggered, this, &QWidget::close);
    connect(m_ui->actSobre, &QAction::triggered, this, &TfrmPrincipal::ShowAbout);
}

TfrmPrincipal::~TfrmPrincipal() = default;

void TfrmPrincipal::SetModule(ModuleLoader *module)
{
    m_module = module;
    // A null module, or one that does not report itself loaded, leaves the launch action disabled.
    m_ui->actCadAutRF->setEnabled(module && module->IsLoaded());
}

void TfrmPrincipal::SetStatus(const QString &text)
{
    // A permanent widget: a menu's or an action's own tip never hides it.
    if (!m_status) {
        // Created on the first call and reused afterwards; stretch factor 1 lets the label take
        // the status bar's free width.
        m_status = new QLabel(this);
        m_status->setObjectName(QStringLiteral("lblStatus"));
        m_ui->statusbar->addPermanentWidget(m_status, 1);
    }
    m_status->setText(text);
}

QString TfrmPrincipal::Status() const
{
    // An empty string until SetStatus has been called once.
    return m_status ? m_status->text() : QString();
}

void TfrmPrincipal::LaunchCadAutRF()
{
    Guard::Run(this, [this] {
        // Without a module, or when the module does not export IniProc, the lambda throws
        // EHostError instead of calling anything.
        auto iniProc = m_module ? m_module->Resolve(ModuleAbi::IniProc) : nullptr;
        if (!iniProc)
            throw EHostError(tr("O módulo de cadastramento automático não está carregado."));
        // IniProc receives a one-element list: this window's address as a qintptr, passed as the
        // host form.
        iniProc(QVariantList{QVariant::fromValue(reinterpret_cast<qintptr>(static_cast<QWidget *>(this)))});
    });
    // Runs after Guard::Run returns, so visible lists show what the module's screen registered.
    RefreshLists();
}

void TfrmPrincipal::ShowConsFornAtende()
{
    // Created once; every later call reuses it and rereads its data before showing it.
    if (!m_consFornAtende)
        m_consFornAtende = new TfrmConsFornAtende(this);
    m_consFornAtende->Refresh();
    Present(m_consFornAtende);
}

void TfrmPrincipal::ShowExecCadAuto()
{
    if (!m_execCadAuto) {
        m_execCadAuto = new TfrmExecCadAuto(this);
        // Connected only here, so the signal is connected exactly once for the single instance.
        connect(m_execCadAuto, &TfrmExecCadAuto::runUndone, this, &TfrmPrincipal::RefreshLists);
    }
    m_execCadAuto->Refresh();
    Present(m_execCadAuto);
}

void TfrmPrincipal::RefreshLists()
{
    // A window that is closed is read again when it opens.
    if (m_consFornAtende && m_consFornAtende->isVisible())
        m_consFornAtende->Refresh();
    if (m_execCadAuto && m_execCadAuto->isVisible())
        m_execCadAuto->Refresh();
}

void TfrmPrincipal::Present(QWidget *window)
{
    // Together these bring a window that is already open but behind others to the front and give
    // it focus.
    window->show();
    window->raise();
    window->activateWindow();
}

void TfrmPrincipal::ShowAbout()
{
    QString version = tr("desconhecida");
    if (m_module) {
        // If the module does not export ModuleVersion, the version stays "desconhecida".
        if (auto fn = m_module->Resolve(ModuleAbi::ModuleVersion))
            version = QString::fromLatin1(fn());
    }
    QMessageBox::about(this, tr("Sobre"), tr("Sistema de Compras\nMódulo PKG_CMP04702, versão %1").arg(version));
}
