/*
 * Lets the user mark rows of a data set shown in a grid, keeping the marked keys in
 * CodigosEscolhidos through the m_escolhidos model that feeds the chosen list. AbreLista is run
 * once rows are loaded. It pre-marks the codes in ListaSelecao and then sets the mark mode, kept
 * in the grid's Tag, to mmAlterna. Double-click or Space on the check column toggles one row, and
 * a click on the check column's title toggles every row. Typing in the search box restarts a timer
 * that filters or locates by the chosen order field. Confirming writes the chosen codes back to
 * ListaSelecao and accepts the dialog.
 */
#include "tfrmpesqlistafilatende.h"
#include "ui_tfrmpesqlistafilatende.h"

#include "cli_cmp04706.h"
#include "modeloescolhidos.h"

#include "data/tclientdataset.h"
#include "data/tdataset.h"
#include "data/tdatasource.h"
#include "data/tdbgrid.h"
#include "data/tfield.h"
#include "runtime/errors.h"
#include "runtime/guard.h"
#include "screens/buttons.h"
#include "screens/tmaskedit.h"
#include "screens/consiste.h"
#include "screens/pesqlista.h"
#include "screens/qvl_msg.h"
#include "selection.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QListView>
#include <QMessageBox>
#include <QPainter>
#include <QScopeGuard>
#include <QSplitter>
#include <QTimer>

using namespace Cli_cmp04706;

namespace {

const QString kIdCheck = QStringLiteral("IDCHECK");
const QString kMarcaTitulo = QStringLiteral("\u2713");   // check mark shown in the title

// Returns false for a null field, so callers can pass a grid's selected field without checking it;
// the name comparison ignores case.
bool EhCampo(const TField *field, const QString &name)
{
    return field && field->FieldName.compare(name, Qt::CaseInsensitive) == 0;
}

// Own errors carry their own text; any other exception's what() is read as local 8-bit text.
QString TextoDoErro(const std::exception &error)
{
    if (const auto *ownError = dynamic_cast<const contracts::Error *>(&error))
        return ownError->message();
    return QString::fromLocal8Bit(error.what());
}

// Suspends a data set's bound controls for the life of the object.
class ControlesSuspensos {
public:
    // Not copyable, so each DisableControls gets exactly one matching EnableControls, run even
    // when the scope unwinds through an exception.
    explicit ControlesSuspensos(TDataSet *dataSet) : m_dataSet(dataSet) { m_dataSet->DisableControls(); }
    ~ControlesSuspensos() { m_dataSet->EnableControls(); }
    ControlesSuspensos(const ControlesSuspensos &) = delete;
    ControlesSuspensos &operator=(const ControlesSuspensos &) = delete;
private:
    TDataSet *m_dataSet;
};

} // namespace

TfrmPesqListaFilAtende::TfrmPesqListaFilAtende(QWidget *parent)
    : TfrmRotiGeral(parent), m_ui(std::make_unique<Ui::TfrmPesqListaFilAtende>())
{
    setObjectName(QStringLiteral("frmPesqListaFilAtende"));
    m_ui->setupUi(grbDadosRel);
    // The size is taken before AdoptDescription so it can size both the window and the splitter
    // afterwards.
    const QSize tamanho = grbDadosRel->size();   // the description's outer size
    AdoptDescription(grbDadosRel);

    Panel2 = m_ui->Panel2;
    lblOrdem = m_ui->lblOrdem;
    cbbOrdem = m_ui->cbbOrdem;
    lblProcurar = m_ui->lblProcurar;
    medProcurar = m_ui->medProcurar;
    Bevel1 = m_ui->Bevel1;
    dbgArquivo = m_ui->dbgArquivo;
    splPesquisa = m_ui->splPesquisa;
    lsbEscolhidos = m_ui->lsbEscolhidos;
    imgCheck = m_ui->imgCheck;
    imgUncheck = m_ui->imgUncheck;

    // Sizeable, with a maximise box.
    setWindowFlags(windowFlags() | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);
    resize(tamanho);

    // Search text is upper case, which the Like filter built in tmrPesquisaTimer then matches as
    // typed.
    medProcurar->UpperCase = true;

    // Grid: whole-row selection that stays visible without the focus, no column
    // resizing, no editing until a column asks for it, tooltip background. The rows
    // belong to the caller: whatever a column's editing option says, nothing typed,
    // pasted or entered through an editor may change them; only the marks change.
    dbgArquivo->SetEditing(false);
    dbgArquivo->SetReadOnly(true);
    dbgArquivo->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    dbgArquivo->verticalHeader()->hide();
    QPalette paleta = dbgArquivo->palette();
    paleta.setColor(QPalette::Base, paleta.color(QPalette::ToolTipBase));
    paleta.setColor(QPalette::Inactive, QPalette::Highlight, paleta.color(QPalette::Active, QPalette::Highlight));
    paleta.setColor(QPalette::Inactive, QPalette::HighlightedText,
                    paleta.color(QPalette::Active, QPalette::HighlightedText));
    dbgArquivo->setPalette(paleta);
    // The grid's Tag holds the mark mode that ModoMarcacao and SetModoMarcacao read and write;
    // until AbreLista sets mmAlterna, the first toggle decides the direction.
    dbgArquivo->Tag = mmIndefinido;

    // The chosen list: sorted entries, 87 pixels high under the splitter.
    m_escolhidos = new TModeloEscolhidos(CodigosEscolhidos, this);
    lsbEscolhidos->setModel(m_escolhidos);
    lsbEscolhidos->installEventFilter(this);
    splPesquisa->setStretchFactor(0, 1);
    splPesquisa->setStretchFactor(1, 0);
    // For a 400-pixel-high description the grid gets 313 pixels and the list 87; qMax keeps the
    // grid at one pixel or more when the height is under 88.
    splPesquisa->setSizes({qMax(tamanho.height() - 87, 1), 87});

    // The two mark images live hidden in the button panel.
    imgCheck->setParent(panMenu);
    imgUncheck->setParent(panMenu);
    imgCheck->setPixmap(QPixmap::fromImage(ImagemMarca(true)));
    imgUncheck->setPixmap(QPixmap::fromImage(ImagemMarca(false)));
    imgCheck->hide();
    imgUncheck->hide();

    tmrPesquisa = new QTimer(this);
    tmrPesquisa->setObjectName(QStringLiteral("tmrPesquisa"));
    // With 10 ms ticks and ten ticks skipped, the search runs about 110 ms after the last
    // keystroke.
    tmrPesquisa->setInterval(10);

    LigaEventos();
}

TfrmPesqListaFilAtende::~TfrmPesqListaFilAtende()
{
    // The grid must not draw or call back while the screen goes.
    dbgArquivo->OnDrawColumnCell = nullptr;
}

void TfrmPesqListaFilAtende::LigaEventos()
{
    connect(cbbOrdem, qOverload<int>(&QComboBox::activated), this,
            Guard::Wrap(this, [this] { cbbOrdemChange(); }));
    connect(medProcurar, &QLineEdit::textChanged, this,
            Guard::Wrap(this, [this] { medProcurarChange(); }));
    connect(tmrPesquisa, &QTimer::timeout, this,
            Guard::Wrap(this, [this] { tmrPesquisaTimer(); }));
    connect(lsbEscolhidos, &QAbstractItemView::doubleClicked, this,
            Guard::Wrap(this, [this] { lsbEscolhidosDblClick(); }));

    // The grid runs its handlers through the handler guard itself.
    dbgArquivo->OnDblClick = [this] { dbgArquivoDblClick(dbgArquivo); };
    dbgArquivo->OnKeyDown = [this](int &key, Qt::KeyboardModifiers shift) { dbgArquivoKeyDown(key, shift); };
    dbgArquivo->OnKeyPress = [this](QChar &key) { dbgArquivoKeyPress(key); };
    dbgArquivo->OnTitleClick = [this](TColumn &column) { dbgArquivoTitleClick(column); };
    dbgArquivo->OnColEnter = [this] { dbgArquivoColEnter(); };
    dbgArquivo->OnDrawColumnCell = [this](QPainter *painter, const QRect &rect, int dataCol,
                                          TColumn &column, QStyle::State state) {
        dbgArquivoDrawColumnCell(painter, rect, dataCol, column, state);
    };
}

// ---- helpers ---------------------------------------------------------------------

TDataSet *TfrmPesqListaFilAtende::DataSet() const
{
    // Every helper below goes through this, so an unbound grid raises EDatabaseError instead of
    // dereferencing null.
    TDataSource *source = dbgArquivo->DataSource();
    TDataSet *dataSet = source ? source->DataSet() : nullptr;
    if (!dataSet)
        throw EDatabaseError(tr("A pesquisa não tem conjunto de dados."));
    return dataSet;
}

TClientDataSet *TfrmPesqListaFilAtende::ClientDataSet() const
{
    // Null when the set is not a TClientDataSet; callers then skip ordering and filtering or fall
    // back to Pesqlista::LocateAll.
    return qobject_cast<TClientDataSet *>(DataSet());
}

int TfrmPesqListaFilAtende::ModoMarcacao() const
{
    return dbgArquivo->Tag;
}

void TfrmPesqListaFilAtende::SetModoMarcacao(int modo)
{
    dbgArquivo->Tag = modo;
}

// Turns the combo's item into a field index through MapaCampos, filled by MontaOrdens; with no
// item chosen the index is -1 and EHostError is raised.
TField *TfrmPesqListaFilAtende::CampoOrdem() const
{
    const int item = cbbOrdem->currentIndex();
    if (item < 0 || item >= MapaCampos.size())
        throw EHostError(tr("Não há campo para a pesquisa."));
    return DataSet()->Fields(MapaCampos.at(item));
}

// The fields that make up a row's entry: from the second to the third from last.
std::vector<TField *> TfrmPesqListaFilAtende::CamposEntrada() const
{
    TDataSet *dataSet = DataSet();
    std::vector<TField *> campos;
    // With six fields this takes indices 1 to 3, so the first field and the last two never appear
    // in an entry; with fewer than five fields nothing is taken.
    for (int i = 1; i <= dataSet->FieldCount() - 3; ++i)
        if (dataSet->Fields(i)->Visible)
            campos.push_back(dataSet->Fields(i));
    return campos;
}

// Entry text of the current row: each field's display text and two blanks.
QString TfrmPesqListaFilAtende::TextoEntrada(const std::vector<TField *> &campos)
{
    // Fields "001" and "CENTRO" give "001  CENTRO  ", trailing blanks included.
    QString entrada;
    for (TField *campo : campos) {
        entrada += campo->DisplayText();
        entrada += QLatin1String("  ");
    }
    return entrada;
}

// ---- loading ---------------------------------------------------------------------

bool TfrmPesqListaFilAtende::AbreLista()
{
    // An empty set still gets its marks applied and the mode set; only the result and the message
    // differ.
    bool ok = true;
    if (DataSet()->IsEmpty()) {
        ok = false;
        // Without a caller-set message, the standard "pesq_empty" text is used with %s replaced by
        // the lowercased search title.
        if (!Consiste::EmptyString(MsgListaVazia))
            Consiste::MensErro(MsgListaVazia, false);
        else
            Consiste::MensErro(msgPadrao->Msg(QStringLiteral("pesq_empty"))
                                   .replace(QLatin1String("%s"), TituloPesquisa.toLower()),
                               false);
    }
    if (!Consiste::EmptyString(ListaSelecao))
        MarcaLista();
    SetModoMarcacao(mmAlterna);
    return ok;
}

void TfrmPesqListaFilAtende::MarcaLista()
{
    TDataSet *dataSet = DataSet();
    ControlesSuspensos suspensos(dataSet);
    // Declared after the suspension, so it is destroyed first and the return to the first row
    // happens while controls are still suspended, even after an error.
    auto volta = qScopeGuard([dataSet] { dataSet->First(); });
    try {
        contracts::SelectionCodes selecao(ListaSelecao);
        // Only rows whose key is in the selection list are toggled; errors are shown as a warning
        // and not passed on.
        AlternaEmLote([&selecao](const QString &chave) { return selecao.contains(chave); });
    } catch (const std::exception &error) {
        QMessageBox::warning(this, QApplication::applicationDisplayName(), TextoDoErro(error),
                             QMessageBox::Ok);
    }
}

// Walks every row from the first, toggling those accepted by entra, or all rows when it is empty.
// The resulting additions and removals go to the chosen list in one step, not row by row.
void TfrmPesqListaFilAtende::AlternaEmLote(const std::function<bool(const QString &)> &entra)
{
    TDataSet *dataSet = DataSet();
    dataSet->First();
    if (dataSet->IsEmpty())
        return;
    TField *campoChave = dataSet->FieldByName(CampoChave);
    const std::vector<TField *> campos = CamposEntrada();

    // What the toggles of the walk amount to, applied to the chosen list at the end.
    int modo = ModoMarcacao();
    std::vector<TEscolha> novas;
    QSet<QString> novasDobradas;
    QSet<QString> removidas;
    // Applies removals before insertions, stores the mode reached during the walk and repaints the
    // check cells.
    auto aplica = [&] {
        m_escolhidos->RemoveChaves(removidas);
        m_escolhidos->InsereVarias(std::move(novas));
        SetModoMarcacao(modo);
        dbgArquivo->viewport()->update();
    };
    try {
        for (; !dataSet->Eof(); dataSet->Next()) {
            const QString chave = campoChave->AsString();
            if (entra && !entra(chave))
                continue;
            const QString dobrada = TCodigosEscolhidos::Dobra(chave);
            // A row counts as marked when this walk already added it, or when it was chosen before
            // and this walk has not removed it, so a key seen twice toggles twice.
            const bool marcada = novasDobradas.contains(dobrada)
                                 || (CodigosEscolhidos.Contains(chave) && !removidas.contains(dobrada));
            if (!marcada) {
                if (modo == mmDesmarca)
                    continue;
                novas.push_back({TextoEntrada(campos), chave});
                novasDobradas.insert(dobrada);
                if (modo == mmIndefinido)
                    modo = mmMarca;
            } else {
                if (modo == mmMarca)
                    continue;
                if (novasDobradas.remove(dobrada)) {
                    // Marked earlier in this same walk (ordinary toggling only).
                    novas.erase(std::find_if(novas.begin(), novas.end(), [&](const TEscolha &e) {
                        return TCodigosEscolhidos::Dobra(e.chave) == dobrada;
                    }));
                } else {
                    removidas.insert(dobrada);
                }
                if (modo == mmIndefinido)
                    modo = mmDesmarca;
            }
        }
    } catch (...) {
        aplica();
        throw;
    }
    aplica();
}

void TfrmPesqListaFilAtende::AfterOpenPesqServ(TDataSet *dataSet)
{
    // Rows delivered already checked become marked rows like any other: entries
    // composed and placed as the row toggle does, each key once.
    TField *check = dataSet->FindField(kIdCheck);
    // Only the current row's IDCHECK value is read; when it is "S" and nothing is chosen yet,
    // every row is marked in mmMarca, which skips rows already marked.
    if (check && check->AsString() == QLatin1String("S") && m_escolhidos->Count() == 0) {
        const int modo = ModoMarcacao();
        SetModoMarcacao(mmMarca);
        // The mode in force before the load comes back once the batch is done.
        auto volta = qScopeGuard([&] { SetModoMarcacao(modo); });
        AlternaEmLote({});
    }
    AplicaVisualCheck();
}

// ---- ordering choices ------------------------------------------------------------

void TfrmPesqListaFilAtende::MontaOrdens()
{
    TDataSet *dataSet = DataSet();
    // Indexed by combo item, not by field; entries past the last item stay 0.
    MapaCampos = QVector<int>(dataSet->FieldCount(), 0);
    cbbOrdem->clear();
    int padrao = -1;
    for (int i = 0; i < dataSet->FieldCount(); ++i) {
        const TField *campo = dataSet->Fields(i);
        // Fields with Tag 99, calculated fields, hidden fields and those whose label is blank
        // after trimming are left out of the order choices.
        if (!campo->Visible || campo->Calculated || campo->Tag == 99
            || campo->DisplayLabel.trimmed().isEmpty())
            continue;
        const int item = cbbOrdem->count();
        cbbOrdem->addItem(campo->DisplayLabel);
        MapaCampos[item] = i;
        // The first field whose name begins with NM or DS becomes the default; without one, the
        // first item is chosen.
        if (padrao < 0 && (campo->FieldName.startsWith(QLatin1String("NM"))
                           || campo->FieldName.startsWith(QLatin1String("DS"))))
            padrao = item;
    }
    // Only the choice: no order is applied and the search box keeps its mask.
    cbbOrdem->setCurrentIndex(padrao < 0 ? 0 : padrao);
}

void TfrmPesqListaFilAtende::cbbOrdemChange()
{
    TClientDataSet *clientDataSet = ClientDataSet();
    if (!clientDataSet)
        return;
    TField *campo = CampoOrdem();
    // Sorting the client data set by the chosen field puts the rows matching the search's prefix
    // together.
    clientDataSet->SetIndexFieldNames(campo->FieldName);
    // Only string fields pass their edit mask to the search box; other types get none.
    medProcurar->SetEditMask(campo->DataType == TFieldType::String ? campo->EditMask : QString());
    if (medProcurar->EditMask().isEmpty())
        medProcurar->setMaxLength(campo->Size > 0 ? campo->Size : 32767);   // 0: no limit; the text stays whole
}

// ---- delayed search --------------------------------------------------------------

void TfrmPesqListaFilAtende::medProcurarChange()
{
    ContaPesquisa = 0;
    tmrPesquisa->start();
}

void TfrmPesqListaFilAtende::LimpaFiltro()
{
    if (TClientDataSet *clientDataSet = ClientDataSet()) {
        clientDataSet->SetFilter(QString());
        clientDataSet->SetFiltered(false);
    }
}

void TfrmPesqListaFilAtende::tmrPesquisaTimer()
{
    // Each change resets the count, so the search runs only on the eleventh tick after the last
    // keystroke.
    if (++ContaPesquisa <= 10)
        return;
    setUpdatesEnabled(false);
    try {
        // The grid takes the new rows once, not at every step of the filter change.
        ControlesSuspensos suspensos(DataSet());
        const QString campo = CampoOrdem()->FieldName;
        // The previous filter is always cleared first, so an empty search box shows every row
        // again.
        LimpaFiltro();
        const QString texto = medProcurar->Text();
        if (!Consiste::EmptyString(texto)) {
            if (TClientDataSet *clientDataSet = ClientDataSet()) {
                clientDataSet->SetFiltered(false);
                // With order field NMFIL and text "CEN" the filter is NMFIL Like 'CEN%', a prefix
                // match.
                clientDataSet->SetFilter(campo + QLatin1String(" Like '") + texto + QLatin1String("%'"));
                clientDataSet->SetFiltered(true);
            } else {
                // Without a client data set, the rows are located rather than filtered.
                Pesqlista::LocateAll(DataSet(), {campo}, texto);
            }
        }
    } catch (...) {
        // The suspension has already ended by now; this restores painting, stops the timer and
        // drops any half-set filter before rethrowing.
        setUpdatesEnabled(true);
        tmrPesquisa->stop();
        LimpaFiltro();
        throw;
    }
    setUpdatesEnabled(true);
    tmrPesquisa->stop();
    ContaPesquisa = 0;
}

// ---- marking ---------------------------------------------------------------------

void TfrmPesqListaFilAtende::dbgArquivoDblClick(QObject * /*sender*/)
{
    TDataSet *dataSet = DataSet();
    if (!dataSet->IsEmpty()) {
        const QString chave = dataSet->FieldByName(CampoChave)->AsString();
        const int modo = ModoMarcacao();
        // In mmAlterna this toggles the row; in mmMarca an already marked row stays, and in
        // mmDesmarca an unmarked row stays unmarked.
        if (!CodigosEscolhidos.Contains(chave)) {
            if (modo != mmDesmarca) {
                // The entry text is the one TextoEntrada builds for the list, so it matches what
                // AlternaEmLote adds for the same row.
                m_escolhidos->Insere(TextoEntrada(CamposEntrada()), chave);
                if (modo == mmIndefinido)
                    SetModoMarcacao(mmMarca);
            }
        } else if (modo != mmMarca) {
            m_escolhidos->RemoveChave(chave, TextoEntrada(CamposEntrada()));
            if (modo == mmIndefinido)
                SetModoMarcacao(mmDesmarca);
        }
    }
    dbgArquivo->viewport()->update();
}

void TfrmPesqListaFilAtende::dbgArquivoTitleClick(TColumn &column)
{
    // mmIndefinido lets the first row toggled decide whether the whole column is marked or
    // cleared.
    SetModoMarcacao(mmIndefinido);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Restores the cursor and goes back to mmAlterna whether or not the column was the check
    // column and whether or not the batch failed.
    auto volta = qScopeGuard([this] {
        QApplication::restoreOverrideCursor();
        SetModoMarcacao(mmAlterna);
    });
    if (!EhCampo(column.Field, kIdCheck))
        return;
    TDataSet *dataSet = DataSet();
    ControlesSuspensos suspensos(dataSet);
    try {
        AlternaEmLote({});
    } catch (const std::exception &error) {
        // Any edit the batch left open is cancelled before the error is shown.
        dataSet->Cancel();
        Consiste::MensErro(TextoDoErro(error), false);
    }
}

void TfrmPesqListaFilAtende::dbgArquivoKeyDown(int &key, Qt::KeyboardModifiers shift)
{
    if (EhCampo(dbgArquivo->SelectedField(), kIdCheck) && key == Qt::Key_Space) {
        // Ctrl+Space acts as a title click on the grid's first column, which toggles all rows only
        // when that column is the check column.
        if (shift & Qt::ControlModifier)
            dbgArquivoTitleClick(dbgArquivo->Columns(0));
        else
            dbgArquivoDblClick(dbgArquivo);
    }
    if ((shift & Qt::AltModifier) && (key == Qt::Key_PageUp || key == Qt::Key_PageDown)) {
        const bool proximo = key == Qt::Key_PageDown;
        // Zeroing the key keeps the grid from paging; focus then moves to the next or previous
        // control.
        key = 0;
        dbgArquivo->setFocus();
        focusNextPrevChild(proximo);
    }
}

void TfrmPesqListaFilAtende::dbgArquivoKeyPress(QChar &key)
{
    TField *campo = dbgArquivo->SelectedField();
    // Typed characters are dropped in every column but DTINI and DTFIN.
    if (!EhCampo(campo, QStringLiteral("DTINI")) && !EhCampo(campo, QStringLiteral("DTFIN")))
        key = QChar();
}

void TfrmPesqListaFilAtende::dbgArquivoColEnter()
{
    // In the check column editing stays off, so Space and double-click toggle the mark instead of
    // opening an editor.
    dbgArquivo->SetEditing(!EhCampo(dbgArquivo->SelectedField(), kIdCheck));
}

void TfrmPesqListaFilAtende::dbgArquivoDrawColumnCell(QPainter *painter, const QRect &rect,
                                                      int /*dataCol*/, TColumn &column,
                                                      QStyle::State /*state*/)
{
    if (!EhCampo(column.Field, kIdCheck))
        return;
    TDataSet *dataSet = DataSet();
    if (dataSet->IsEmpty())
        return;
    // While a cell is drawn, field reads refer to the row being drawn.
    const QString chave = dataSet->FieldByName(CampoChave)->AsString();
    // Membership in CodigosEscolhidos alone decides the image, so the cell follows the chosen
    // list, not the IDCHECK field's value.
    const QLabel *imagem = CodigosEscolhidos.Contains(chave) ? imgCheck : imgUncheck;
    Consiste::InsereImagem(dbgArquivo, painter, rect, imagem->pixmap().toImage(), CorTransparente());
}

void TfrmPesqListaFilAtende::lsbEscolhidosDblClick()
{
    const QModelIndexList selecionados = lsbEscolhidos->selectionModel()->selectedIndexes();
    if (selecionados.isEmpty())
        return;
    // Only the first selected entry is removed.
    m_escolhidos->RemovePosicao(selecionados.first().row());
    // Nothing stays selected: the next removal needs a new pick.
    lsbEscolhidos->selectionModel()->clear();
    medProcurar->setFocus();
    dbgArquivo->viewport()->update();
}

void TfrmPesqListaFilAtende::lsbEscolhidosKeyPress(QChar &key)
{
    if (key == QLatin1Char(' ')) {
        // Space removes the selected entry and gives focus back to the list, which the removal had
        // moved to the search box.
        lsbEscolhidosDblClick();
        lsbEscolhidos->setFocus();
    }
}

bool TfrmPesqListaFilAtende::eventFilter(QObject *watched, QEvent *event)
{
    // Only the first character of a key's text is passed on; keys with no text are ignored here.
    if (watched == lsbEscolhidos && event->type() == QEvent::KeyPress) {
        const QString texto = static_cast<QKeyEvent *>(event)->text();
        if (!texto.isEmpty()) {
            QChar key = texto.at(0);
            Guard::Run(this, [&] { lsbEscolhidosKeyPress(key); });
        }
    }
    // The event is always passed on, so the list's own key handling still runs.
    return TfrmRotiGeral::eventFilter(watched, event);
}

// ---- check column, confirmation, close -------------------------------------------

void TfrmPesqListaFilAtende::FormActivate()
{
    update();
    // Reapplied on each activation, as the check column and its field label can change while the
    // screen is hidden.
    AplicaVisualCheck();
}

void TfrmPesqListaFilAtende::AplicaVisualCheck()
{
    const int indice = Consiste::IndiceCol(dbgArquivo, kIdCheck);
    if (indice < 0)
        return;
    TColumn &coluna = dbgArquivo->Columns(indice);
    coluna.TitleAlignment = Qt::AlignCenter;
    coluna.ReadOnly = true;
    // The title follows the field's label.
    coluna.TitleCaption.clear();
    // The fields are only notified when the label actually changes, which avoids needless grid
    // refreshes.
    if (coluna.Field->DisplayLabel != kMarcaTitulo) {
        coluna.Field->DisplayLabel = kMarcaTitulo;
        DataSet()->NotifyFieldsChanged();
    }
    dbgArquivo->horizontalHeader()->viewport()->update();
}

void TfrmPesqListaFilAtende::sbtConfirmaClick()
{
    TDataSet *dataSet = DataSet();
    // A pending edit or insert is posted before the choices are read.
    if (dataSet->state() == TDataSet::State::Edit || dataSet->state() == TDataSet::State::Insert)
        dataSet->Post();
    // Unconfirmable (the base screen's control disabled), the working copy is emptied.
    ListaSelecao.clear();
    if (ConfirmControl() && ConfirmControl()->isEnabled()) {
        // The chosen codes are serialised into ListaSelecao, the same form MarcaLista reads back
        // as SelectionCodes.
        ListaSelecao = contracts::writeSelection(CodigosEscolhidos.Itens());
        done(QDialog::Accepted);
    }
}

void TfrmPesqListaFilAtende::FormClose(TCloseAction &action)
{
    tmrPesquisa->stop();
    TDataSet *dataSet = DataSet();
    if (TField *check = dataSet->FindField(kIdCheck)) {
        // One blank keeps the field out of the next search's ordering choices.
        check->DisplayLabel = QStringLiteral(" ");
        dataSet->NotifyFieldsChanged();
    }
    // The filter is dropped so the caller gets the data set back unfiltered.
    LimpaFiltro();
    TfrmRotiGeral::FormClose(action);
}

// ---- mark images -----------------------------------------------------------------

QColor TfrmPesqListaFilAtende::CorTransparente()
{
    // Equal to palette entry Oliva, which fills the mark images' background, so that background is
    // the colour passed as transparent to InsereImagem.
    return QColor(128, 128, 0);
}

QImage TfrmPesqListaFilAtende::ImagemMarca(bool marcada)
{
    // 16 colours: the four used here are black, olive, light grey and white.
    enum { Preto = 0, Oliva = 3, CinzaClaro = 7, Branco = 15 };
    static const QRgb paleta[16] = {
        qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
        qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
        qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
        qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
    // A 16-by-16 indexed image whose pixels are indices into the 16-entry table.
    QImage imagem(16, 16, QImage::Format_Indexed8);
    imagem.setColorTable(QVector<QRgb>(std::begin(paleta), std::end(paleta)));
    imagem.fill(Oliva);
    // A 10-by-10 box at (2,2): black top and left edges, white inside.
    for (int y = 2; y < 12; ++y)
        for (int x = 2; x < 12; ++x)
            imagem.setPixel(x, y, (x == 2 || y == 2) ? Preto : Branco);
    // After a one-pixel gap, a light grey line to the right and below.
    for (int i = 4; i <= 13; ++i) {
        imagem.setPixel(13, i, CinzaClaro);
        imagem.setPixel(i, 13, CinzaClaro);
    }
    if (marcada) {
        // A check mark, two pixels thick.
        static const QPoint traco[] = {{4, 6}, {5, 7}, {6, 8}, {7, 7}, {8, 6}, {9, 5}, {10, 4}};
        for (const QPoint &p : traco) {
            imagem.setPixel(p, Preto);
            // Each point also sets the pixel below it, so (4,6) gives (4,6) and (4,7).
            imagem.setPixel(p.x(), p.y() + 1, Preto);
        }
    }
    return imagem;
}
