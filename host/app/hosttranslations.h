#pragma once
// The host's translations for the default locale (--lang, else the system's): the host
// library's, the program's, the formats' and, for the in-process application server, the
// server's messages. None for that locale: the built-in Portuguese. Qt's own texts
// (standard buttons, context menus, file dialogs) follow the same language, from Qt's
// translations (Debian qt6-translations-l10n).

#include "runtime/languagefile.h"

#include <QString>
#include <QStringList>
#include <array>
#include <memory>

// Installs hostlib_, pkg-host_, contracts_ and appserver_<locale>.qm from the
// translations folder (see translationsfolder.h) for as long as it lives, and Qt's
// qtbase_<language>.qm: the locale's when the program has that language, else pt_BR.
class HostTranslations {
public:
    explicit HostTranslations(const QString &programDir);
    // The files installed from the translations folder.
    QStringList Files() const;

private:
    std::array<LanguageFile, 4> m_files;
    std::unique_ptr<LanguageFile> m_qt;
};
