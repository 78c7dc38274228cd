/*
 * Implements TextRoutes::Bring by building, for each route, the events a user's action would cause
 * and sending them straight to the target with QApplication::sendEvent, so they arrive
 * synchronously. Key routes send a press and release per character, the input-method route sends a
 * pre-edit then a commit, and the clipboard routes fill the clipboard or selection before the
 * click that reads it.
 */
#include "textroutes.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QtTest>

namespace TextRoutes {

namespace {

void SendKey(QWidget *target, QChar c, Qt::KeyboardModifiers modifiers)
{
    // ASCII characters use their upper-case code, which is Qt's key code for letters and digits
    // ('a' gives Qt::Key_A); others get Key_unknown and carry only the text.
    const int key = c.unicode() < 0x80 ? int(c.toUpper().unicode()) : int(Qt::Key_unknown);
    QKeyEvent press(QEvent::KeyPress, key, modifiers, QString(c));
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, QString(c));
    QApplication::sendEvent(target, &release);
}

// A dead key shows its accent as pre-edit text; the next key commits the composed text.
void Compose(QWidget *target, const QString &text)
{
    QInputMethodEvent preedit(QStringLiteral("´"), {});
    QApplication::sendEvent(target, &preedit);
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(target, &commit);
}

void Drop(QWidget *target, const QString &text)
{
    QMimeData mime;
    mime.setText(text);
    const QPoint at = target->rect().center();
    // The drag enters and moves before it drops, the order a real drag follows.
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

} // namespace

bool Bring(QWidget *target, Route route, const QString &text)
{
    switch (route) {
    case Route::Key:
    case Route::AltKey:
    case Route::AltGrKey: {
        // AltGr is represented as Control plus Alt.
        const Qt::KeyboardModifiers modifiers = route == Route::Key      ? Qt::NoModifier
                                                : route == Route::AltKey ? Qt::AltModifier
                                                                         : Qt::ControlModifier | Qt::AltModifier;
        for (QChar c : text)
            SendKey(target, c, modifiers);
        return true;
    }
    case Route::InputMethod:
        Compose(target, text);
        return true;
    case Route::Paste:
        QApplication::clipboard()->setText(text);
        QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
        return true;
    case Route::Drop:
        Drop(target, text);
        return true;
    case Route::MiddleClick:
        // Returns before touching any clipboard, so callers can skip this route where the platform
        // has no selection.
        if (!QApplication::clipboard()->supportsSelection())
            return false;
        QApplication::clipboard()->setText(text, QClipboard::Selection);
        QTest::mouseClick(target, Qt::MiddleButton, {}, target->rect().center());
        return true;
    }
    // Reached only for a value outside the enum.
    return false;
}

} // namespace TextRoutes
