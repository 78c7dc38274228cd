#pragma once
// The masked edit used on screens.

#include "hostlib_export.h"

#include <QLineEdit>
#include <functional>

class QFocusEvent;
class QKeyEvent;

// Line edit with an edit mask in the form "mask;saveLiterals;blank" (see
// Consiste::FormatMaskText), an upper-case option, a key-press hook and an exit hook.
//
// Text the user brings in goes through one filter whatever its route: typed keys, Alt and
// AltGr included, an input method's commit (dead keys, compose), paste, drag and drop and
// the X11 selection (middle click). Each character passes the key-press hook, is turned
// upper case with UpperCase, and only as many as the typing limit leaves room for stay;
// when none stays, the change has no effect at all. Text the program sets (SetText) is
// taken as it is.
class HOSTLIB_EXPORT TMaskEdit : public QLineEdit {
    Q_OBJECT
    // For screen descriptions (.ui): <property name="editMask">, "upperCase", "maxLength".
    Q_PROPERTY(QString editMask READ EditMask WRITE SetEditMask)
    Q_PROPERTY(bool upperCase READ upperCase WRITE setUpperCase)
    Q_PROPERTY(int maxLength READ maxLength WRITE setMaxLength)
public:
    explicit TMaskEdit(QWidget *parent = nullptr);

    QString EditMask() const { return m_editMask; }
    void SetEditMask(const QString &editMask);
    void setEditMask(const QString &editMask) { SetEditMask(editMask); }
    bool Masked() const;
    bool UpperCase = false;
    bool upperCase() const { return UpperCase; }
    void setUpperCase(bool on) { UpperCase = on; }
    // The text as the program reads it: with saveLiterals 0, only what was typed
    // (unfilled positions dropped, blanks between typed characters kept).
    QString Text() const;
    void SetText(const QString &text);

    // The longest text the user may make by typing, pasting or dropping (a mask has its
    // own). Unlike QLineEdit's, it never cuts the text already in the edit: a longer one
    // stays whole, and only what comes next is refused. It hides QLineEdit's own.
    int maxLength() const { return m_maxLength; }
    void setMaxLength(int length);

    // Runs for each character that comes in from the user (and for Backspace and Enter)
    // before the edit takes it; QChar() discards it.
    std::function<void(QChar &key)> OnKeyPress;
    // Runs when the focus leaves the edit.
    std::function<void()> OnExit;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    class IncomingFilter;

    // What of `incoming` passes: each character through OnKeyPress and UpperCase, no
    // control characters.
    QString Filtered(const QString &incoming);
    // Filters the part of `proposed` that differs from the text before the change;
    // false when nothing of a non-empty incoming part passes.
    bool FilterChange(QString &proposed, int &cursor);
    void TypeMaskedText(const QString &incoming);
    int NextInput(int from) const;      // first input position at or after `from`, -1 none
    int PriorInput(int before) const;   // last input position before `before`, -1 none
    int EndOfTyped() const;             // position after the last filled input position
    void BlankRange(int from, int to);
    void TypeMasked(QChar c);
    bool HandleMaskedEditingKey(QKeyEvent *event);

    QString m_editMask;
    QString m_before;          // the text as it was before the change being filtered
    QString m_filtered;        // what the filter made of that change
    bool m_settingText = false;
    bool m_filtering = false;
    int m_maxLength = 32767;
};
