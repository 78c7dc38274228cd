#pragma once
// Where pkg-appserver finds its language files.

#include <QString>

namespace appserver::http {

// The server package's own translations folder (share/pkg-cmp04702-server/translations
// beside bin/) when it is there, so that the server package and the host package each
// hold their own copy; else the translations folder the host shares (build tree, or an
// install of the whole project).
QString serverTranslationsFolder(const QString &programDir);

} // namespace appserver::http
