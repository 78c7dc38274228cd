#pragma once
// Every way text reaches an edit from a user, as the platform delivers it: a key with
// its text (plain, with Alt, with AltGr), an input method's commit after a dead key's
// pre-edit, paste with Ctrl+V, drag and drop, and the X11 selection with a middle click.

#include <QMetaType>
#include <QString>

class QWidget;

namespace TextRoutes {

enum class Route { Key, AltKey, AltGrKey, InputMethod, Paste, Drop, MiddleClick };

// Brings `text` into the focused `target` by `route`; the key routes send one key per
// character. False when the platform has no such route (no X11 selection offscreen).
bool Bring(QWidget *target, Route route, const QString &text);

} // namespace TextRoutes

// Declared beside the type, before any test uses it as a column of its data.
Q_DECLARE_METATYPE(TextRoutes::Route)
