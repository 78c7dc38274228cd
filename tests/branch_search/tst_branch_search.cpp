// The branch search screen driven as a user drives it: real key and mouse events on
// the offscreen platform, modal dialogs answered from a timer.

#include "cli_cmp04706.h"
#include "modeloescolhidos.h"
#include "tfrmpesqlistafilatende.h"

#include "dialoganswerer.h"
#include "textroutes.h"

#include "datapacket.h"
#include "data/tclientdataset.h"
#include "data/tdatasource.h"
#include "data/tdbgrid.h"
#include "data/tfield.h"
#include "runtime/errors.h"
#include "screens/buttons.h"
#include "screens/tmaskedit.h"

#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QtTest>

using namespace Cli_cmp04706;

// One row of the branch list, holding its code and name; Branches::Load fixes the other columns of
// each row.
struct Branch {
    QString code;
    QString name;
};
// Registered so that a QList<Branch> can be a QTest data column.
Q_DECLARE_METATYPE(QList<Branch>)

namespace {

// Five branches in code order. Three names start with "sa" in either case (SAO PAULO, Sao Carlos,
// SANTOS), which the case-insensitive search tests rely on.
const QList<Branch> kBranches = {
    {"0001", "SAO PAULO"}, {"0002", "Sao Carlos"}, {"0003", "RIO DE JANEIRO"},
    {"0004", "SANTOS"},    {"0005", "CURITIBA"},
};

// The branch list as the registration screen holds it: nine fields, labels for the
// ordering choices, the check column's label one blank.
class Branches {
public:
    // Adds the nine string fields in the order the screen expects, then any extra date fields of
    // ten characters each, then loads the rows; check is the IDCHECK value given to every row.
    explicit Branches(const QList<Branch> &rows = kBranches, const QString &check = "N",
                      const QStringList &dateFields = {})
    {
        // Each label is what the ordering list and the grid titles show; IDCHECK's label is one
        // blank, which the screen shows as a check mark while it is up.
        const struct {
            const char *name;
            int size;
            const char *label;
        } fields[] = {{"IDCHECK", 1, " "},       {"CDFILIAL", 4, "Filial"},
                      {"NMFILIAL", 30, "Nome da Filial"}, {"CDPAIS", 4, "País"},
                      {"NMPAIS", 30, "Nome do País"},     {"SGESTADO", 2, "Estado"},
                      {"NMESTADO", 30, "Nome do Estado"}, {"CDMUNICIPIO", 4, "Município"},
                      {"NMMUNICIPIO", 30, "Nome do Município"}};
        for (const auto &f : fields)
            data.AddField(f.name, TFieldType::String, f.size, QString::fromUtf8(f.label));
        for (const QString &name : dateFields)
            data.AddField(name, TFieldType::String, 10, name);
        Load(rows, check);
    }
    // Builds a packet with one column per field of data and replaces all rows; every row gets the
    // same country, state and town values.
    void Load(const QList<Branch> &rows, const QString &check = "N")
    {
        contracts::DataPacket packet;
        for (int i = 0; i < data.FieldCount(); ++i)
            packet.fields.append({data.Fields(i)->FieldName, contracts::PacketFieldType::String,
                                  data.Fields(i)->Size});
        for (const Branch &b : rows) {
            QVariantList cells{check, b.code, b.name, "0055", "BRASIL", "SP", "SAO PAULO", "0100", "CAPITAL"};
            // Only the date fields added by the constructor reach this loop, each filled with a
            // date string; with the nine default fields it does nothing.
            while (cells.size() < data.FieldCount())
                cells.append("01/01/2026");
            packet.rows.append(cells);
        }
        // Loading runs the data set's AfterOpen handler (closeRestoresDataSet counts one run per
        // Load); reopenedDataSetWithCheckedRows loads this way while the screen is up.
        data.SetData(contracts::encodePacket(packet));
    }
    // Returns the first row, in the current order and filter, whose CDFILIAL (field 1) equals
    // code, or -1 when no row does.
    int RowOf(const QString &code) const
    {
        for (int row = 0; row < data.RecordCount(); ++row)
            if (data.ValueAt(row, 1).toString() == code)
                return row;
        return -1;
    }
    // Every cell of every row as it is now held; compared before and after a search to show that
    // no row was edited.
    QList<QVariantList> Cells() const
    {
        QList<QVariantList> cells;
        for (int row = 0; row < data.RecordCount(); ++row) {
            cells.append(QVariantList());
            for (int field = 0; field < data.FieldCount(); ++field)
                cells.back().append(data.ValueAt(row, field));
        }
        return cells;
    }
    // The codes of the rows now visible, in their current order and after any filter.
    QStringList CodesShown() const
    {
        QStringList codes;
        for (int row = 0; row < data.RecordCount(); ++row)
            codes << data.ValueAt(row, 1).toString();
        return codes;
    }

    TClientDataSet data;
    TDataSource source{nullptr, &data};
};

// The keys held by the shared CodigosEscolhidos set, in the order Itens gives them.
QStringList ChosenKeys()
{
    QStringList keys;
    for (const QString &key : CodigosEscolhidos.Itens())
        keys << key;
    return keys;
}

// The texts of the screen's chosen-entries list, from top to bottom.
QStringList ChosenEntries(TfrmPesqListaFilAtende *screen)
{
    QStringList entries;
    QAbstractItemModel *model = screen->lsbEscolhidos->model();
    for (int i = 0; i < model->rowCount(); ++i)
        entries << model->index(i, 0).data().toString();
    return entries;
}

// The chosen list's entry for a row: code, name and the fixed country and state columns, each
// followed by two blanks; the town columns are not part of it.
QString EntryOf(const QString &code, const QString &name)
{
    return code + "  " + name + "  0055  BRASIL  SP  SAO PAULO  ";
}

// The centre of a cell in viewport coordinates, which is where mouse events for the grid must be
// sent.
QPoint CellCentre(TDBGrid *grid, int row, int field)
{
    return grid->visualRect(grid->model()->index(row, field)).center();
}

// QTest's double-click on a widget sends the double-click event alone; a user's
// double-click starts with a click.
void DoubleClickRow(TDBGrid *grid, int row)
{
    // The click on column 2 (the name column) makes the row current first, as a real double-click
    // does.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(grid, row, 2));
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(grid, row, 2));
}

// Puts the grid's current cell on the check column of the row (a single click there).
void ClickCheckCell(TDBGrid *grid, int row)
{
    // Column 0 is the check column; a single click there only makes the cell current and marks
    // nothing.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(grid, row, 0));
}

void ClickTitle(TDBGrid *grid, int field)
{
    QHeaderView *header = grid->horizontalHeader();
    // The middle of the header section, in the header viewport's coordinates.
    const QPoint at(header->sectionViewportPosition(field) + header->sectionSize(field) / 2,
                    header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

void TypeSearch(TfrmPesqListaFilAtende *screen, const QString &text)
{
    // Selecting everything and pressing one Backspace clears the old text; keyClicks then types
    // one character at a time, as a user does.
    screen->medProcurar->setFocus();
    screen->medProcurar->selectAll();
    QTest::keyClick(screen->medProcurar, Qt::Key_Backspace);
    QTest::keyClicks(screen->medProcurar, text);
}

// Used with QTRY_VERIFY, so that results are read only after tmrPesquisa has stopped.
bool SearchSettled(TfrmPesqListaFilAtende *screen)
{
    return !screen->tmrPesquisa->isActive();
}

// result is what PesquisaFilAtende returned, and selection is the selection text as the call left
// it.
struct Outcome {
    bool result;
    QString selection;
};

} // namespace

class TestBranchSearch : public QObject {
    Q_OBJECT
private:
    using Script = std::function<void(TfrmPesqListaFilAtende *)>;

    // Runs a search; the script drives the screen once it is up and active, and the
    // screen is closed without confirming when the script leaves it open.
    Outcome Search(Branches &branches, QString selection, const Script &script,
                   const QString &title = QString::fromUtf8("Filial|Não há filial cadastrada."),
                   const QString &keyField = "CDFILIAL")
    {
        // Messages from earlier tests are forgotten, so each test sees only its own dialogs.
        m_answerer.Clear();
        bool ran = false;
        // The handler runs for every dialog that opens; only the search screen is driven here, and
        // any other dialog is ignored.
        m_answerer.SetDialogHandler([&](QWidget *dialog) {
            auto *screen = qobject_cast<TfrmPesqListaFilAtende *>(dialog);
            if (!screen)
                return;
            ran = true;
            // The lambda gives QVERIFY a function to return from, so a failed check ends only the
            // lambda; the screen is still rejected below, and the modal call returns.
            [&] {
                QVERIFY(QTest::qWaitForWindowActive(screen));
                if (script)
                    script(screen);
            }();
            // A screen the script left open is rejected, so it closes without confirming.
            if (screen->isVisible())
                screen->reject();
        });
        // selection carries the codes to pre-mark in and the confirmed codes out.
        const bool result = PesquisaFilAtende(&branches.source, keyField, title, false, selection);
        // m_shown tells a test whether the screen appeared at all; an empty list shows only a
        // message.
        m_shown = ran;
        return {result, selection};
    }

    DialogAnswerer m_answerer;
    bool m_shown = false;

private slots:
    // Initialization runs before every test and Finalization only once, after the last one.
    void init() { Initialization(); }
    void cleanupTestCase() { Finalization(); }

    void emptyListShowsMessageOnly_data();
    void emptyListShowsMessageOnly();
    void captionIsTitleBeforeBar_data();
    void captionIsTitleBeforeBar();
    void preMarkingFromSelection_data();
    void preMarkingFromSelection();
    void preMarkingErrorWarnsAndShowsScreen();
    void confirmBuildsSelectionInListOrder_data();
    void confirmBuildsSelectionInListOrder();
    void leavingWithoutConfirmKeepsSelection();
    void closeRestoresDataSet();
    void orderingChoicesAndReordering();
    void delayedSearchNarrowsOnceAfterBurst();
    void searchTextRules_data();
    void searchTextRules();
    void apostropheErrorClearsFilter();
    void pickingAColumnKeepsTextAndNarrowing();
    void searchTextByEveryRoute_data();
    void searchTextByEveryRoute();
    void marksSurviveNarrowing();
    void spaceAndCtrlSpaceInCheckColumn();
    void titleClickMarksThenUnmarksAll();
    void titleClickOnOtherColumnChangesNothing();
    void altPageKeysLeaveTheGrid();
    void removingFromChosenList();
    void marksAreDrawnFromChosenSet();
    void reopenedDataSetWithCheckedRows();
    void markingAllStopsAtAnErrorAndRestores();
    void noKeyOrEditorChangesTheRows_data();
    void noKeyOrEditorChangesTheRows();
};

// ---- loading ---------------------------------------------------------------------

void TestBranchSearch::emptyListShowsMessageOnly_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");
    QTest::newRow("message after bar") << QString::fromUtf8("Filial|Não há filial cadastrada.")
                                       << QString::fromUtf8("Não há filial cadastrada.");
    // With no bar in the title, the message is a fixed sentence with the title in lower case.
    QTest::newRow("no bar: table text with caption in lower case")
        << QString("Filial") << QString::fromUtf8("Não há filial cadastrado(a).");
}

void TestBranchSearch::emptyListShowsMessageOnly()
{
    QFETCH(QString, title);
    QFETCH(QString, message);
    // With no rows the screen never opens: the call returns true, the selection is unchanged and
    // there is exactly one critical message.
    Branches branches(QList<Branch>{});
    const Outcome outcome = Search(branches, "_0001_", nullptr, title);
    QVERIFY(!m_shown);
    QVERIFY(outcome.result);
    QCOMPARE(outcome.selection, QString("_0001_"));
    QCOMPARE(m_answerer.Messages(), QStringList{message});
    QCOMPARE(m_answerer.Icons().value(0), QMessageBox::Critical);
}

// The caption is the title up to its first bar, or the whole title when there is no bar; the
// screen code label is fixed.
void TestBranchSearch::captionIsTitleBeforeBar_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("caption");
    QTest::newRow("with bar") << QString("Filial|nada") << QString("Filial");
    QTest::newRow("without bar") << QString("Filiais da rede") << QString("Filiais da rede");
    QTest::newRow("two bars") << QString("Filial|a|b") << QString("Filial");
}

void TestBranchSearch::captionIsTitleBeforeBar()
{
    QFETCH(QString, title);
    QFETCH(QString, caption);
    Branches branches;
    QString shownCaption, code;
    Search(branches, "", [&](TfrmPesqListaFilAtende *screen) {
        shownCaption = screen->windowTitle();
        code = screen->lblCodTela->text();
    }, title);
    QCOMPARE(shownCaption, caption);
    QCOMPARE(code, QString("LIB05600"));
}

void TestBranchSearch::preMarkingFromSelection_data()
{
    QTest::addColumn<QList<Branch>>("rows");
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("keys");
    // An empty selection, or T, pre-marks nothing. Codes are written between underscores, so
    // _0001_0003_ marks 0001 and 0003.
    QTest::newRow("empty text") << kBranches << QString() << QStringList() << QStringList();
    QTest::newRow("all-regions T") << kBranches << QString("T") << QStringList() << QStringList();
    QTest::newRow("two codes") << kBranches << QString("_0001_0003_")
                               << QStringList{EntryOf("0001", "SAO PAULO"), EntryOf("0003", "RIO DE JANEIRO")}
                               << QStringList{"0001", "0003"};
    // A code that appears twice in the list is entered once, from its first row.
    QTest::newRow("duplicated code: first row only")
        << (kBranches + QList<Branch>{{"0003", "RIO SEGUNDO"}}) << QString("_0003_")
        << QStringList{EntryOf("0003", "RIO DE JANEIRO")} << QStringList{"0003"};
    // A code that itself contains an underscore, 1_06, is still found in _0002_1_06_.
    QTest::newRow("code with underscore")
        << (kBranches + QList<Branch>{{"1_06", "OSASCO"}}) << QString("_0002_1_06_")
        << QStringList{EntryOf("0002", "Sao Carlos"), EntryOf("1_06", "OSASCO")}
        << QStringList{"0002", "1_06"};
}

void TestBranchSearch::preMarkingFromSelection()
{
    QFETCH(QList<Branch>, rows);
    QFETCH(QString, selection);
    QFETCH(QStringList, entries);
    QFETCH(QStringList, keys);
    Branches branches(rows);
    QStringList shownEntries, shownKeys;
    // -2 matches no row or mode, so a value the script never set cannot pass.
    int row = -2, mode = -2;
    const Outcome outcome = Search(branches, selection, [&](TfrmPesqListaFilAtende *screen) {
        shownEntries = ChosenEntries(screen);
        shownKeys = ChosenKeys();
        row = branches.data.RecNo();
        mode = screen->ModoMarcacao();
    });
    QCOMPARE(shownEntries, entries);
    QCOMPARE(shownKeys, keys);
    // The cursor is left on the first row, and the marking mode starts as mmAlterna.
    QCOMPARE(row, 0);
    QCOMPARE(mode, int(TfrmPesqListaFilAtende::mmAlterna));
    // Closing without confirming returns false and gives the selection back unchanged.
    QVERIFY(!outcome.result);
    QCOMPARE(outcome.selection, selection);
}

void TestBranchSearch::preMarkingErrorWarnsAndShowsScreen()
{
    Branches branches;
    int row = -1, chosen = -1;
    // CDINEXISTENTE is a key field the data set does not have: pre-marking fails with a warning
    // that names it, yet the screen opens on row 0 with nothing chosen and the controls enabled.
    const Outcome outcome = Search(branches, "_0001_", [&](TfrmPesqListaFilAtende *screen) {
        row = branches.data.RecNo();
        chosen = screen->Escolhidos()->Count();
    }, "Filial|", "CDINEXISTENTE");
    QVERIFY(m_shown);
    QCOMPARE(m_answerer.Icons(), QList<QMessageBox::Icon>{QMessageBox::Warning});
    QVERIFY(m_answerer.Messages().value(0).contains("CDINEXISTENTE"));
    QCOMPARE(row, 0);
    QCOMPARE(chosen, 0);
    QCOMPARE(outcome.selection, QString("_0001_"));
    QVERIFY(!branches.data.ControlsDisabled());
}

// ---- confirmation and close ------------------------------------------------------

void TestBranchSearch::confirmBuildsSelectionInListOrder_data()
{
    // toggled lists double-clicks in order. The selection follows list order, not click order:
    // 0003 then 0001 gives _0001_0003_, and a code double-clicked twice drops out.
    QTest::addColumn<QStringList>("toggled");
    QTest::addColumn<QString>("selection");
    QTest::newRow("nothing marked") << QStringList() << QString();
    QTest::newRow("0003 before 0001") << QStringList{"0003", "0001"} << QString("_0001_0003_");
    QTest::newRow("marked and unmarked again") << QStringList{"0002", "0004", "0002"} << QString("_0004_");
}

void TestBranchSearch::confirmBuildsSelectionInListOrder()
{
    QFETCH(QStringList, toggled);
    QFETCH(QString, selection);
    Branches branches;
    const Outcome outcome = Search(branches, "_0005_", [&](TfrmPesqListaFilAtende *screen) {
        DoubleClickRow(screen->dbgArquivo, branches.RowOf("0005"));   // unmark the incoming one
        for (const QString &code : toggled)
            DoubleClickRow(screen->dbgArquivo, branches.RowOf(code));
        QTest::mouseClick(screen->sbtConfirma, Qt::LeftButton);
    });
    // Confirming returns true with the new selection; the pre-marked 0005 is unmarked first, so it
    // never appears.
    QVERIFY(outcome.result);
    QCOMPARE(outcome.selection, selection);
}

void TestBranchSearch::leavingWithoutConfirmKeepsSelection()
{
    Branches branches;
    // Marks 0001 and unmarks the pre-marked 0002, then leaves with Escape: the result is false and
    // the old selection comes back.
    const Outcome outcome = Search(branches, "_0002_", [&](TfrmPesqListaFilAtende *screen) {
        DoubleClickRow(screen->dbgArquivo, branches.RowOf("0001"));
        DoubleClickRow(screen->dbgArquivo, branches.RowOf("0002"));
        QCOMPARE(ChosenKeys(), QStringList{"0001"});
        QTest::keyClick(screen, Qt::Key_Escape);
    });
    QVERIFY(!outcome.result);
    QCOMPARE(outcome.selection, QString("_0002_"));
}

void TestBranchSearch::closeRestoresDataSet()
{
    Branches branches;
    int afterOpenRuns = 0;
    // Counts runs of the caller's handler; the single run expected comes from the Load after the
    // screen has closed.
    branches.data.AfterOpen = [&](TDataSet *) { ++afterOpenRuns; };
    QString labelWhileUp;
    Search(branches, "", [&](TfrmPesqListaFilAtende *screen) {
        labelWhileUp = branches.data.FieldByName("IDCHECK")->DisplayLabel;
        TypeSearch(screen, "SA");
        // QTRY_VERIFY waits for the delayed search to set the filter.
        QTRY_VERIFY(branches.data.Filtered());
        QTest::mouseClick(screen->sbtConfirma, Qt::LeftButton);
    });
    // After close the data set is unfiltered, with an empty filter, case-insensitive filtering on,
    // the blank label back and all five rows.
    QCOMPARE(labelWhileUp, QString::fromUtf8("✓"));
    QVERIFY(!branches.data.Filtered());
    QCOMPARE(branches.data.Filter(), QString());
    QVERIFY(branches.data.FilterCaseInsensitive());
    QCOMPARE(branches.data.FieldByName("IDCHECK")->DisplayLabel, QString(" "));
    QCOMPARE(branches.data.RecordCount(), kBranches.size());
    // The caller's own after-open handler is back.
    branches.Load(kBranches);
    QCOMPARE(afterOpenRuns, 1);
}

// ---- ordering and search ---------------------------------------------------------

void TestBranchSearch::orderingChoicesAndReordering()
{
    Branches branches;
    QStringList items;
    QString current, indexBefore, indexAfterUp, firstByName;
    int maxLength = -1;
    bool checkColumnLooks = false;
    // The list offers the labels of fields 1 to 8, without the check column, and starts on the
    // name; the data set has no index until an order is picked.
    Search(branches, "", [&](TfrmPesqListaFilAtende *screen) {
        for (int i = 0; i < screen->cbbOrdem->count(); ++i)
            items << screen->cbbOrdem->itemText(i);
        current = screen->cbbOrdem->currentText();
        indexBefore = branches.data.IndexFieldNames();
        const TColumn &check = screen->dbgArquivo->Columns(0);
        checkColumnLooks = check.ReadOnly && check.TitleAlignment == Qt::AlignCenter
                           && screen->dbgArquivo->model()->headerData(0, Qt::Horizontal).toString()
                                  == QString::fromUtf8("✓");
        // Keyboard on the closed list: one up picks "Filial".
        screen->cbbOrdem->setFocus();
        QTest::keyClick(screen->cbbOrdem, Qt::Key_Up);
        indexAfterUp = branches.data.IndexFieldNames();
        // maxLength follows the size of the chosen column: CDFILIAL is 4 characters long.
        maxLength = screen->medProcurar->maxLength();
        // Down goes back to Nome da Filial, so the first row by name is CURITIBA.
        QTest::keyClick(screen->cbbOrdem, Qt::Key_Down);
        firstByName = branches.data.ValueAt(0, 2).toString();
    });
    QCOMPARE(items, QStringList({"Filial", "Nome da Filial", QString::fromUtf8("País"), QString::fromUtf8("Nome do País"),
                                 "Estado", "Nome do Estado", QString::fromUtf8("Município"),
                                 QString::fromUtf8("Nome do Município")}));
    QCOMPARE(current, QString("Nome da Filial"));
    QCOMPARE(indexBefore, QString());
    QVERIFY(checkColumnLooks);
    QCOMPARE(indexAfterUp, QString("CDFILIAL"));
    QCOMPARE(maxLength, 4);
    QCOMPARE(firstByName, QString("CURITIBA"));
    QCOMPARE(branches.data.IndexFieldNames(), QString("NMFILIAL"));   // the last order stays
}

void TestBranchSearch::delayedSearchNarrowsOnceAfterBurst()
{
    Branches branches;
    QStringList filters;
    // Records each non-empty filter the model is reset with, so the number of searches that ran
    // can be counted.
    connect(&branches.data, &QAbstractItemModel::modelReset, this, [&] {
        if (branches.data.Filtered() && !branches.data.Filter().isEmpty())
            filters << branches.data.Filter();
    });
    QString shownText;
    bool timerRanDuringBurst = true;
    QStringList shown, afterClearing;
    Search(branches, "", [&](TfrmPesqListaFilAtende *screen) {
        TypeSearch(screen, "sao");
        // Read right after typing: no filter has been applied yet, so the three keys did not each
        // start a search.
        timerRanDuringBurst = !filters.isEmpty();
        shownText = screen->medProcurar->text();
        QTRY_VERIFY(SearchSettled(screen));
        shown = branches.CodesShown();
        TypeSearch(screen, "");
        QTRY_VERIFY(SearchSettled(screen));
        afterClearing = branches.CodesShown();
    });
    QVERIFY(!timerRanDuringBurst);
    // Typed text is shown in upper case, and the filter is a Like prefix on the chosen column.
    QCOMPARE(shownText, QString("SAO"));
    QCOMPARE(filters, QStringList{"NMFILIAL Like 'SAO%'"});
    QCOMPARE(shown, QStringList({"0001", "0002"}));   // case-insensitive prefix
    // Clearing the text removes the filter, and all five rows are shown again.
    QCOMPARE(afterClearing, branches.CodesShown());
    QCOMPARE(afterClearing.size(), kBranches.size());
}

void TestBranchSearch::searchTextRules_data()
{
    QTest::addColumn<int>("choiceUps");   // key-ups on the ordering list before typing
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("codes");
    // % inside the text works as a wildcard within the prefix: S%S matches Sao Carlos and SANTOS,
    // but not SAO PAULO, which has no second S.
    QTest::newRow("percent is a wildcard") << 0 << QString("s%s") << QStringList{"0002", "0004"};
    // One Up picks Filial, so 000 is matched against the codes and every row matches.
    QTest::newRow("code prefix") << 1 << QString("000") << QStringList{"0001", "0002", "0003", "0004", "0005"};
    // XYZ matches nothing and leaves the grid empty.
    QTest::newRow("no match") << 0 << QString("XYZ") << QStringList();
}

void TestBranchSearch::searchTextRules()
{
    QFETCH(int, choiceUps);
    QFETCH(QString, typed);
    QFETCH(QStringList, codes);
    Branches branches;
    QStringList shown;
    Search(branches, "", [&](TfrmPesqListaFilAtende *screen) {
        screen->cbbOrdem->setFocus();
        for (int i = 0; i < choiceUps; ++i)
            QTest::keyClick(screen->cbbOrdem, Qt::Key_Up);
        TypeSearch(screen, typed);
        QTRY_VERIFY(SearchSettled(screen));
        shown = branches.CodesShown();
    });
    QCOMPARE(shown, codes);
}

void TestBranchSearch::apostropheErrorClearsFilter()
{
    Branches branches;
    QString textAfter;
    bool filteredAfter = true;
    int rowsAfter = 0;
    Search(branches, "", [&](TfrmPesqListaFilAtende *screen) {
        // The apostrophe makes the search fail: one critical message, the text kept as typed but
        // upper-cased, the filter dropped and all rows back.
        TypeSearch(screen, "d'");
        QTRY_COMPARE(m_answerer.Messages().size(), 1);
        QTRY_VERIFY(SearchSettled(screen));
        textAfter = screen->medProcurar->text();
        filteredAfter = branches.data.Filtered() || !branches.data.Filter().isEmpty();
        rowsAfter = branches.data.RecordCount();
    });
    QCOMPARE(m_answerer.Icons().value(0), QMessageBox::Critical);
    QCOMPARE(textAfter, QString("D'"));
    QVERIFY(!filteredAfter);
    QCOMPARE(rowsAfter, kBranches.size());
}

// Another column picked after typing, with the arrow keys on the closed list through
// columns shorter than the text: the rows take the new order, the text stays whole and
// no search runs; the new column's length holds only for what is typed next.
void TestBranchSearch::pickingAColumnKeepsTextAndNarrowing()
{
    Branches branches;
    QString textAfterPick, filterAfterPick, textAfterTyping, index, filterAfterNewText;
    bool searchPending = true;
    QStringList shownAfterPick, shownAfterNewText;
    Search(branches, "", [&](TfrmPesqListaFilAtende *screen) {
        TypeSearch(screen, "sao");
        QTRY_VERIFY(SearchSettled(screen));
        screen->cbbOrdem->setFocus();
        for (int i = 0; i < 3; ++i)   // País (4), Nome do País, Estado (2)
            QTest::keyClick(screen->cbbOrdem, Qt::Key_Down);
        textAfterPick = screen->medProcurar->text();
        searchPending = screen->tmrPesquisa->isActive();
        filterAfterPick = branches.data.Filter();
        index = branches.data.IndexFieldNames();
        shownAfterPick = branches.CodesShown();
        screen->medProcurar->setFocus();
        // end(false) puts the cursor after the text without selecting it, so typing appends.
        screen->medProcurar->end(false);
        // An x beyond Estado's two characters is refused, so the three-letter SAO stays as it was.
        QTest::keyClicks(screen->medProcurar, "x");
        textAfterTyping = screen->medProcurar->text();
        // Two Backspaces leave S; typing pq gives SP with the q refused, and the state prefix SP
        // matches every row.
        QTest::keyClick(screen->medProcurar, Qt::Key_Backspace);
        QTest::keyClick(screen->medProcurar, Qt::Key_Backspace);
        QTest::keyClicks(screen->medProcurar, "pq");
        QTRY_VERIFY(SearchSettled(screen));
        filterAfterNewText = branches.data.Filter();
        shownAfterNewText = branches.CodesShown();
    });
    QCOMPARE(textAfterPick, QString("SAO"));
    QVERIFY(!searchPending);
    // Picking a column keeps the old filter on NMFILIAL; only the index changes.
    QCOMPARE(filterAfterPick, QString("NMFILIAL Like 'SAO%'"));
    QCOMPARE(index, QString("SGESTADO"));
    shownAfterPick.sort();
    QCOMPARE(shownAfterPick, QStringList({"0001", "0002"}));
    QCOMPARE(textAfterTyping, QString("SAO"));
    QCOMPARE(filterAfterNewText, QString("SGESTADO Like 'SP%'"));
    QCOMPARE(shownAfterNewText.size(), kBranches.size());
}

void TestBranchSearch::searchTextByEveryRoute_data()
{
    using TextRoutes::Route;
    QTest::addColumn<Route>("route");
    QTest::addColumn<QString>("incoming");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("codes");
    // The dead key composes ã, so the text becomes SÃO, which no unaccented name matches.
    QTest::newRow("dead key, then a") << Route::InputMethod << QString::fromUtf8("são") << QString::fromUtf8("SÃO")
                                      << QStringList();
    QTest::newRow("Alt+S") << Route::AltKey << QString("sa") << QString("SA") << QStringList({"0001", "0002", "0004"});
    QTest::newRow("paste") << Route::Paste << QString("cur") << QString("CUR") << QStringList{"0005"};
    QTest::newRow("drop") << Route::Drop << QString("rio") << QString("RIO") << QStringList{"0003"};
    QTest::newRow("middle click") << Route::MiddleClick << QString("san") << QString("SAN") << QStringList{"0004"};
}

// Text that reaches the search box by any route is upper case and narrows the grid.
void TestBranchSearch::searchTextByEveryRoute()
{
    QFETCH(TextRoutes::Route, route);
    QFETCH(QString, incoming);
    QFETCH(QString, shown);
    QFETCH(QStringList, codes);
    Branches branches;
    QString text;
    QStringList narrowed;
    bool brought = true;
    Search(branches, "", [&](TfrmPesqListaFilAtende *screen) {
        screen->medProcurar->setFocus();
        brought = TextRoutes::Bring(screen->medProcurar, route, incoming);
        text = screen->medProcurar->text();
        QTRY_VERIFY(SearchSettled(screen));
        narrowed = branches.CodesShown();
    });
    if (!brought)
        QSKIP("This platform has no X11 selection to paste with a middle click.");
    QCOMPARE(text, shown);
    QCOMPARE(narrowed, codes);
}

// ---- marking -----------------------------------------------------------------------

void TestBranchSearch::marksSurviveNarrowing()
{
    Branches branches;
    QStringList keysNarrowed;
    const Outcome outcome = Search(branches, "", [&](TfrmPesqListaFilAtende *screen) {
        // 0003 is marked before narrowing; Ctrl+Space on the check column then marks the three
        // rows shown, and 0003 stays marked while hidden.
        DoubleClickRow(screen->dbgArquivo, branches.RowOf("0003"));
        TypeSearch(screen, "sa");
        QTRY_VERIFY(SearchSettled(screen));
        QCOMPARE(branches.CodesShown(), QStringList({"0001", "0002", "0004"}));
        // Marking all rows touches the rows shown only.
        ClickCheckCell(screen->dbgArquivo, 0);
        QTest::keyClick(screen->dbgArquivo, Qt::Key_Space, Qt::ControlModifier);
        keysNarrowed = ChosenKeys();
        QTest::mouseClick(screen->sbtConfirma, Qt::LeftButton);
    });
    QCOMPARE(keysNarrowed, QStringList({"0001", "0002", "0003", "0004"}));
    QCOMPARE(outcome.selection, QString("_0001_0002_0003_0004_"));
}

void TestBranchSearch::spaceAndCtrlSpaceInCheckColumn()
{
    Branches branches;
    QStringList afterSpace, afterNameSpace, afterCtrlSpace, afterSecondCtrlSpace, afterSingleClick;
    Search(branches, "", [&](TfrmPesqListaFilAtende *screen) {
        TDBGrid *grid = screen->dbgArquivo;
        grid->setFocus();
        // A single click on a check cell marks nothing; Space there toggles the current row.
        ClickCheckCell(grid, 1);
        afterSingleClick = ChosenKeys();
        QTest::keyClick(grid, Qt::Key_Space);
        afterSpace = ChosenKeys();
        // Space outside the check column toggles nothing.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(grid, 2, 2));
        QTest::keyClick(grid, Qt::Key_Space);
        afterNameSpace = ChosenKeys();
        ClickCheckCell(grid, 2);
        // Ctrl+Space marks every row and leaves the cursor on the last row; a second Ctrl+Space
        // unmarks them all.
        QTest::keyClick(grid, Qt::Key_Space, Qt::ControlModifier);
        afterCtrlSpace = ChosenKeys();
        QCOMPARE(branches.data.RecNo(), branches.data.RecordCount() - 1);
        ClickCheckCell(grid, 0);
        QTest::keyClick(grid, Qt::Key_Space, Qt::ControlModifier);
        afterSecondCtrlSpace = ChosenKeys();
    });
    QCOMPARE(afterSingleClick, QStringList());
    QCOMPARE(afterSpace, QStringList{"0002"});
    QCOMPARE(afterNameSpace, QStringList{"0002"});
    QCOMPARE(afterCtrlSpace, QStringList({"0001", "0002", "0003", "0004", "0005"}));
    QCOMPARE(afterSecondCtrlSpace, QStringList());
}

void TestBranchSearch::titleClickMarksThenUnmarksAll()
{
    // A duplicated code: it must still appear once.
    Branches branches(kBranches + QList<Branch>{{"0004", "SANTOS DOIS"}});
    QStringList afterFirst, afterSecond, entries;
    int rowAfterFirst = -1, modeAfter = -1;
    Search(branches, "_0003_0005_", [&](TfrmPesqListaFilAtende *screen) {
        // The check column's title marks every row despite the pre-marks on 0003 and 0005. The
        // second 0004 row adds no entry, the cursor ends on the last row (5) and the mode is still
        // mmAlterna.
        ClickTitle(screen->dbgArquivo, 0);
        afterFirst = ChosenKeys();
        entries = ChosenEntries(screen);
        rowAfterFirst = branches.data.RecNo();
        modeAfter = screen->ModoMarcacao();
        ClickTitle(screen->dbgArquivo, 0);
        afterSecond = ChosenKeys();
    });
    QCOMPARE(afterFirst, QStringList({"0001", "0002", "0003", "0004", "0005"}));
    QCOMPARE(entries.size(), 5);
    QCOMPARE(entries.at(3), EntryOf("0004", "SANTOS"));
    QCOMPARE(rowAfterFirst, 5);
    QCOMPARE(modeAfter, int(TfrmPesqListaFilAtende::mmAlterna));
    QCOMPARE(afterSecond, QStringList());
}

void TestBranchSearch::titleClickOnOtherColumnChangesNothing()
{
    Branches branches;
    QStringList keys, order;
    Search(branches, "_0002_", [&](TfrmPesqListaFilAtende *screen) {
        // Only the check column's title acts; a click on the name title neither marks nor
        // reorders.
        ClickTitle(screen->dbgArquivo, 2);
        keys = ChosenKeys();
        order = branches.CodesShown();
    });
    QCOMPARE(keys, QStringList{"0002"});
    QCOMPARE(order, QStringList({"0001", "0002", "0003", "0004", "0005"}));
}

void TestBranchSearch::altPageKeysLeaveTheGrid()
{
    Branches branches;
    QString afterDown, afterUp;
    bool rowMoved = true;
    Search(branches, "", [&](TfrmPesqListaFilAtende *screen) {
        TDBGrid *grid = screen->dbgArquivo;
        grid->setFocus();
        QTRY_VERIFY(grid->hasFocus());
        // Alt+PageDown moves focus to the chosen list and Alt+PageUp to the search box, and
        // neither moves the current row.
        QTest::keyClick(grid, Qt::Key_PageDown, Qt::AltModifier);
        afterDown = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        rowMoved = branches.data.RecNo() != 0;
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_PageUp, Qt::AltModifier);
        afterUp = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    });
    QCOMPARE(afterDown, QString("lsbEscolhidos"));
    QVERIFY(!rowMoved);
    QCOMPARE(afterUp, QString("medProcurar"));
}

void TestBranchSearch::removingFromChosenList()
{
    Branches branches;
    QStringList afterDoubleClick, afterSpace, afterSecondSpace;
    QString focusAfterDoubleClick, focusAfterSpace;
    const Outcome outcome = Search(branches, "_0001_0002_0004_", [&](TfrmPesqListaFilAtende *screen) {
        QListView *list = screen->lsbEscolhidos;
        // Waits until the third entry is fully visible, so the clicks below land on real rows.
        QTRY_VERIFY(list->visualRect(list->model()->index(2, 0)).bottom() < list->viewport()->height());
        const QRect second = list->visualRect(list->model()->index(1, 0));
        // A user's double-click: a click, then the double-click event.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second.center());
        afterDoubleClick = ChosenKeys();
        // After 0002 is removed by double-click, focus goes to the search box.
        focusAfterDoubleClick = QApplication::focusWidget()->objectName();

        list->setFocus();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 0)).center());
        // Space removes the selected entry and keeps focus in the list.
        QTest::keyClick(list, Qt::Key_Space);
        afterSpace = ChosenKeys();
        focusAfterSpace = QApplication::focusWidget()->objectName();
        // Nothing is selected now: another Space removes nothing.
        QTest::keyClick(list, Qt::Key_Space);
        afterSecondSpace = ChosenKeys();
        QCOMPARE(ChosenEntries(screen), QStringList{EntryOf("0004", "SANTOS")});
        QTest::mouseClick(screen->sbtConfirma, Qt::LeftButton);
    });
    QCOMPARE(afterDoubleClick, QStringList({"0001", "0004"}));
    QCOMPARE(focusAfterDoubleClick, QString("medProcurar"));
    QCOMPARE(afterSpace, QStringList{"0004"});
    QCOMPARE(focusAfterSpace, QString("lsbEscolhidos"));
    QCOMPARE(afterSecondSpace, QStringList{"0004"});
    QCOMPARE(outcome.selection, QString("_0004_"));
}

void TestBranchSearch::marksAreDrawnFromChosenSet()
{
    Branches branches;
    QImage picture;
    QRect marked, unmarked;
    Search(branches, "_0002_", [&](TfrmPesqListaFilAtende *screen) {
        TDBGrid *grid = screen->dbgArquivo;
        marked = grid->visualRect(grid->model()->index(branches.RowOf("0002"), 0));
        unmarked = grid->visualRect(grid->model()->index(branches.RowOf("0003"), 0));
        picture = grid->viewport()->grab().toImage();
    });
    QVERIFY(!picture.isNull());
    // ImagemMarca(true) is the checked image the grid draws; the lambda centres a 16-pixel square
    // in each cell, the size it takes that image to be.
    const QImage check = TfrmPesqListaFilAtende::ImagemMarca(true);
    auto pixel = [&](const QRect &cell, int x, int y) {
        // For example, a cell 24 pixels high puts the image's top row at cell.y() + 4.
        const QPoint origin(cell.x() + (cell.width() - 16) / 2, cell.y() + (cell.height() - 16) / 2);
        return QColor(picture.pixel(origin + QPoint(x, y)));
    };
    // A pixel of the check mark, and the box's white inside.
    QCOMPARE(QColor(check.pixel(7, 7)), QColor(Qt::black));
    QCOMPARE(pixel(marked, 7, 7), QColor(Qt::black));
    QCOMPARE(pixel(unmarked, 7, 7), QColor(Qt::white));
    // The olive background is transparent: the grid shows through.
    QVERIFY(pixel(marked, 0, 0) != TfrmPesqListaFilAtende::CorTransparente());
}

// A data set opened again during the search with its rows delivered checked: every
// row is marked once, with the same entries and order as marking by hand.
void TestBranchSearch::reopenedDataSetWithCheckedRows()
{
    Branches branches;
    QStringList keys, entries, handKeys, handEntries;
    Search(branches, "", [&](TfrmPesqListaFilAtende *screen) {
        ClickTitle(screen->dbgArquivo, 0);
        handKeys = ChosenKeys();
        handEntries = ChosenEntries(screen);
        ClickTitle(screen->dbgArquivo, 0);
        // The reload has every row checked (S), in reverse order and with 0001 twice; it must mark
        // the same codes, with the same entries and order, as marking all by hand.
        QList<Branch> reversed(kBranches.rbegin(), kBranches.rend());
        reversed.append(Branch{"0001", "SAO PAULO"});
        branches.Load(reversed, "S");
        keys = ChosenKeys();
        entries = ChosenEntries(screen);
        // Double-clicking 0003 then unmarks it, as it would a hand-made mark.
        DoubleClickRow(screen->dbgArquivo, branches.RowOf("0003"));
    });
    QCOMPARE(keys, handKeys);
    QCOMPARE(entries, handEntries);
    QCOMPARE(ChosenKeys(), QStringList({"0001", "0002", "0004", "0005"}));
}

// A row whose entry cannot be built stops the marking of all rows: the rows before it
// are marked, the rest keep their marks, the error is shown with one OK button, and
// the mode, the cursor and the data set's state are back as they were.
void TestBranchSearch::markingAllStopsAtAnErrorAndRestores()
{
    Branches branches;
    // OnGetText throws for RIO DE JANEIRO, so building the entry for 0003 fails partway through
    // marking all rows.
    branches.data.FieldByName("NMFILIAL")->OnGetText = [](TField &field, QString &text, bool) {
        if (field.AsString() == "RIO DE JANEIRO")
            throw EDatabaseError("Nome ilegível.");
        text = field.AsString();
    };
    QStringList keys;
    int mode = -1;
    bool waitCursor = true, editing = true;
    Search(branches, "_0005_", [&](TfrmPesqListaFilAtende *screen) {
        // Cleared inside the script, so only messages from the title click are counted.
        m_answerer.Clear();
        ClickTitle(screen->dbgArquivo, 0);
        keys = ChosenKeys();
        mode = screen->ModoMarcacao();
        waitCursor = QApplication::overrideCursor() != nullptr;
        editing = branches.data.state() != TDataSet::State::Browse;
    });
    // 0001 and 0002 come before the failing row and are marked; 0004 stays unmarked, and 0005
    // keeps its pre-mark.
    QCOMPARE(keys, QStringList({"0001", "0002", "0005"}));
    QCOMPARE(m_answerer.Messages(), QStringList{"Nome ilegível."});
    QCOMPARE(m_answerer.Icons(), QList<QMessageBox::Icon>{QMessageBox::Critical});
    QCOMPARE(mode, int(TfrmPesqListaFilAtende::mmAlterna));
    QVERIFY(!waitCursor);
    QVERIFY(!editing);
    QVERIFY(!branches.data.ControlsDisabled());
}

// Every way a grid offers to edit a cell, on every column (the date columns included,
// whose typed characters the search lets through): the caller's rows stay as they were
// and the selection holds only codes the list really has.
void TestBranchSearch::noKeyOrEditorChangesTheRows_data()
{
    QTest::addColumn<int>("way");
    QTest::newRow("F2, typing, Enter") << 0;
    QTest::newRow("double-click, typing, Enter") << 1;
    QTest::newRow("typing, Enter") << 2;
    QTest::newRow("F2, paste, Enter") << 3;
}

void TestBranchSearch::noKeyOrEditorChangesTheRows()
{
    QFETCH(int, way);
    // Two extra date fields, DTINI and DTFIN, make eleven columns; the clipboard holds 6666 for
    // the paste way.
    Branches branches(kBranches, "N", {"DTINI", "DTFIN"});
    const QList<QVariantList> before = branches.Cells();
    QApplication::clipboard()->setText("6666");
    const Outcome outcome = Search(branches, "", [&](TfrmPesqListaFilAtende *screen) {
        TDBGrid *grid = screen->dbgArquivo;
        grid->setFocus();
        for (int field = 0; field < branches.data.FieldCount(); ++field) {
            // Hidden columns cannot be clicked, so they are skipped.
            if (grid->isColumnHidden(field))
                continue;
            const QPoint cell = CellCentre(grid, 1, field);
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell);
            // Way 0 is F2 then typing, way 1 a double-click then typing, way 2 typing alone and
            // way 3 F2 then Ctrl+V. Keys go to whatever widget has focus, which is the editor if
            // one opened.
            if (way == 1)
                QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell);
            if (way == 0 || way == 3)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
            if (way == 3)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
            else
                QTest::keyClicks(QApplication::focusWidget(), "9999");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            grid->setFocus();
        }
        // If none of the edits marked a row, row 1 is marked by hand, so confirming yields a
        // non-empty selection.
        if (ChosenKeys().isEmpty())
            DoubleClickRow(grid, 1);
        QTest::mouseClick(screen->sbtConfirma, Qt::LeftButton);
    });
    QCOMPARE(branches.Cells(), before);
    QVERIFY(outcome.result);
    QVERIFY(!outcome.selection.isEmpty());
    // Each code in the selection must name a row the list really has, so neither the typed 9999
    // nor the pasted 6666 got in.
    for (const QString &code : outcome.selection.split('_', Qt::SkipEmptyParts))
        QVERIFY2(branches.RowOf(code) >= 0, qPrintable(code));
}

QTEST_MAIN(TestBranchSearch)
#include "tst_branch_search.moc"
