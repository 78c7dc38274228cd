#include "tmaskedit.h"

#include "editmask.h"
#include "runtime/guard.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QValidator>

// ---------------------------------------------------------------------------------------
// TMaskEdit
//
// With a mask the edit always holds one character per mask position: literals in
// place, unfilled input positions as the blank character. Typing overwrites the next
// input position; Backspace and Delete blank a position. Without a mask it is a plain
// line edit with the key-press hook and the upper-case option.

// The line edit validates every change it makes for the user — keys, input method,
// paste, drop, middle click all end in the same insertion — so the filter sits there.
// Program changes through SetText pass untouched.
class TMaskEdit::IncomingFilter : public QValidator {
public:
    explicit IncomingFilter(TMaskEdit *edit)
        : QValidator(edit), m_edit(edit)
    {
    }
    State validate(QString &input, int &pos) const override
    {
        return m_edit->FilterChange(input, pos) ? Acceptable : Invalid;
    }

private:
    TMaskEdit *m_edit;
};

TMaskEdit::TMaskEdit(QWidget *parent)
    : QLineEdit(parent)
{
    // Connected first, so that the filter knows the text before each change.
    connect(this, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_before = text;
        m_filtered.clear();
    });
    setValidator(new IncomingFilter(this));
}

namespace {

EditMask::ParsedMask ParsedMaskOf(const QString &editMask)
{
    return EditMask::Parse(editMask);
}

// The text without the spaces (unfilled positions) at its end, and at its start too when
// asked; any other character, white space typed into a position included, stays.
QString WithoutUnfilledEnds(const QString &text, bool atStart)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (atStart && begin < end && text[begin] == QLatin1Char(' '))
        ++begin;
    while (end > begin && text[end - 1] == QLatin1Char(' '))
        --end;
    return text.mid(begin, end - begin);
}

// Whether QLineEdit would insert the key's text: plain keys, text with Alt or AltGr,
// several characters at once, a format character. Control characters are its
// shortcuts, and with Ctrl or Ctrl+Shift alone it takes no text (the key goes on to the
// window).
bool LineEditWouldInsert(const QKeyEvent *event)
{
    const QString text = event->text();
    if (text.isEmpty() || text[0].category() == QChar::Other_Control)
        return false;
    if (text[0].category() == QChar::Other_Format)
        return true;
    const Qt::KeyboardModifiers held = event->modifiers();
    return held != Qt::ControlModifier && held != (Qt::ControlModifier | Qt::ShiftModifier);
}

} // namespace

void TMaskEdit::SetEditMask(const QString &editMask)
{
    if (editMask == m_editMask)
        return;
    const QString typed = Text();
    m_editMask = editMask;
    const EditMask::ParsedMask parsed = ParsedMaskOf(editMask);
    const bool masked = !parsed.isEmpty();
    setAttribute(Qt::WA_InputMethodEnabled, !masked);
    setContextMenuPolicy(masked ? Qt::NoContextMenu : Qt::DefaultContextMenu);
    setAcceptDrops(!masked);
    // The line edit's own limit would cut what comes in before the filter sees it.
    QLineEdit::setMaxLength(masked ? int(parsed.positions.size()) : 32767);
    SetText(typed);
}

bool TMaskEdit::Masked() const
{
    return !ParsedMaskOf(m_editMask).isEmpty();
}

QString TMaskEdit::Text() const
{
    const EditMask::ParsedMask parsed = ParsedMaskOf(m_editMask);
    if (parsed.isEmpty())
        return text();
    const QString shown = text();
    QString value;
    bool anyFilled = false;
    for (int i = 0; i < parsed.positions.size(); ++i) {
        const QChar c = i < shown.size() ? shown[i] : parsed.blank;
        const EditMask::Position &p = parsed.positions[i];
        if (p.literal) {
            if (parsed.saveLiterals)
                value += p.ch;
            continue;
        }
        if (c != parsed.blank && c != QLatin1Char(' '))
            anyFilled = true;
        value += (c == parsed.blank) ? QLatin1Char(' ') : c;
    }
    if (!anyFilled)
        return QString();
    // Unfilled positions at the end are dropped, and at the start too when only what was
    // typed is kept (with the literals, every character keeps its position, so that the
    // text lays out the same when set back); blanks between typed characters stay.
    return WithoutUnfilledEnds(value, !parsed.saveLiterals);
}

void TMaskEdit::SetText(const QString &value)
{
    const EditMask::ParsedMask parsed = ParsedMaskOf(m_editMask);
    m_settingText = true;
    setText(parsed.isEmpty() ? value : EditMask::LayOutCut(parsed, value));
    m_settingText = false;
    if (!parsed.isEmpty())
        setCursorPosition(NextInput(0));
}

void TMaskEdit::setMaxLength(int length)
{
    m_maxLength = qMax(0, length);
}

QString TMaskEdit::Filtered(const QString &incoming)
{
    QString passed;
    for (QChar c : incoming) {
        if (c.category() == QChar::Other_Control)
            continue;
        if (OnKeyPress && (!Guard::Run(window(), [&] { OnKeyPress(c); }) || c.isNull()))
            continue;
        passed += UpperCase ? c.toUpper() : c;
    }
    return passed;
}

bool TMaskEdit::FilterChange(QString &proposed, int &cursor)
{
    // With a mask, the edit's own typing (TypeMasked) has filtered already.
    // The line edit also asks while the hook runs (a message box taking the focus).
    if (m_settingText || m_filtering || Masked() || proposed == m_before || proposed == m_filtered)
        return true;
    // What came in stands between the start and the end the two texts share.
    const qsizetype shorter = qMin(m_before.size(), proposed.size());
    qsizetype start = 0;
    while (start < shorter && m_before[start] == proposed[start])
        ++start;
    qsizetype end = 0;
    while (end < shorter - start && m_before[m_before.size() - 1 - end] == proposed[proposed.size() - 1 - end])
        ++end;
    const QString incoming = proposed.mid(start, proposed.size() - start - end);
    if (incoming.isEmpty())
        return true;   // only removed
    m_filtering = true;
    QString passed = Filtered(incoming);
    m_filtering = false;
    passed.truncate(qMax<qsizetype>(0, m_maxLength - (proposed.size() - incoming.size())));
    if (passed.isEmpty())
        return false;   // the line edit undoes the whole change, a replaced selection included
    proposed = proposed.left(start) + passed + proposed.right(end);
    m_filtered = proposed;   // the line edit validates the filtered text once more
    if (cursor >= start + incoming.size())
        cursor -= int(incoming.size() - passed.size());
    else if (cursor > start)
        cursor = int(qMin(qsizetype(cursor), start + passed.size()));
    return true;
}

void TMaskEdit::TypeMaskedText(const QString &incoming)
{
    for (QChar c : Filtered(incoming))
        TypeMasked(c);
}

int TMaskEdit::NextInput(int from) const
{
    const EditMask::ParsedMask parsed = ParsedMaskOf(m_editMask);
    for (int i = qMax(0, from); i < parsed.positions.size(); ++i) {
        if (!parsed.positions[i].literal)
            return i;
    }
    return -1;
}

int TMaskEdit::EndOfTyped() const
{
    const EditMask::ParsedMask parsed = ParsedMaskOf(m_editMask);
    const QString shown = text();
    int end = 0;
    for (int i = 0; i < parsed.positions.size() && i < shown.size(); ++i) {
        if (!parsed.positions[i].literal && shown[i] != parsed.blank)
            end = i + 1;
    }
    return end;
}

int TMaskEdit::PriorInput(int before) const
{
    const EditMask::ParsedMask parsed = ParsedMaskOf(m_editMask);
    for (int i = qMin(before, int(parsed.positions.size())) - 1; i >= 0; --i) {
        if (!parsed.positions[i].literal)
            return i;
    }
    return -1;
}

void TMaskEdit::BlankRange(int from, int to)
{
    const EditMask::ParsedMask parsed = ParsedMaskOf(m_editMask);
    QString shown = text();
    for (int i = qMax(0, from); i < to && i < shown.size(); ++i) {
        if (!parsed.positions[i].literal)
            shown[i] = parsed.blank;
    }
    setText(shown);
    setCursorPosition(from);
}

void TMaskEdit::TypeMasked(QChar c)
{
    const EditMask::ParsedMask parsed = ParsedMaskOf(m_editMask);
    const bool replacing = hasSelectedText();
    int at = cursorPosition();
    if (replacing) {
        at = selectionStart();
    } else if (at >= text().size()) {
        // A cursor at the very end (a click into the empty end of the field) types
        // right after the typed text rather than nowhere.
        at = EndOfTyped();
    }
    const int from = at;
    at = NextInput(at);
    // A character the position cannot take changes nothing, a selection included.
    if (at < 0 || !EditMask::Accepts(parsed.positions[at], c))
        return;
    const EditMask::Position &p = parsed.positions[at];
    if (replacing)
        BlankRange(from, from + selectedText().size());
    QString shown = text();
    shown[at] = (c == QLatin1Char(' ')) ? parsed.blank : EditMask::ApplyCase(p, c);
    setText(shown);
    const int next = NextInput(at + 1);
    setCursorPosition(next < 0 ? shown.size() : next);
}

bool TMaskEdit::HandleMaskedEditingKey(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Backspace) {
        if (hasSelectedText()) {
            BlankRange(selectionStart(), selectionStart() + selectedText().size());
        } else if (const int at = PriorInput(cursorPosition()); at >= 0) {
            BlankRange(at, at + 1);
        }
        return true;
    }
    if (event->key() == Qt::Key_Delete) {
        if (hasSelectedText()) {
            BlankRange(selectionStart(), selectionStart() + selectedText().size());
        } else if (const int at = NextInput(cursorPosition()); at >= 0) {
            BlankRange(at, at + 1);
            setCursorPosition(at);
        }
        return true;
    }
    if (event->matches(QKeySequence::Paste)) {
        TypeMaskedText(QApplication::clipboard()->text());
        return true;
    }
    if (event->matches(QKeySequence::Cut)) {
        if (hasSelectedText()) {
            copy();
            BlankRange(selectionStart(), selectionStart() + selectedText().size());
        }
        return true;
    }
    if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo))
        return true;
    // The line edit would change the text outside the mask with its own deleting
    // shortcuts: none of them does anything here.
    for (const QKeySequence::StandardKey deleting : {QKeySequence::DeleteEndOfLine, QKeySequence::DeleteStartOfWord,
                                                     QKeySequence::DeleteEndOfWord, QKeySequence::DeleteCompleteLine,
                                                     QKeySequence::Backspace}) {
        if (event->matches(deleting))
            return true;
    }
    return false;
}

void TMaskEdit::keyPressEvent(QKeyEvent *event)
{
    // Backspace and Enter reach the key-press hook as keys, which it may drop; the text
    // of every other key goes through the filter as it comes in.
    const QString typed = event->text();
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (OnKeyPress && plain && (typed == QLatin1String("\b") || typed == QLatin1String("\r"))) {
        QChar key = typed[0];
        if (!Guard::Run(window(), [&] { OnKeyPress(key); }) || key.isNull()) {
            event->accept();
            return;
        }
    }
    if (Masked() && !isReadOnly()) {
        if (LineEditWouldInsert(event))
            TypeMaskedText(typed);
        else if (!HandleMaskedEditingKey(event))
            return QLineEdit::keyPressEvent(event);
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TMaskEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // Leaving the window (a dialog opening over it) is not leaving the field.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    if (OnExit)
        Guard::Run(window(), OnExit);
}
