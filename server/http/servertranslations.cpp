/*
 * Picks the translations folder: the server package's own folder, resolved against the program
 * directory, or else the shared one.
 */
#include "servertranslations.h"

#include "translationsfolder.h"

#include <QDir>

namespace appserver::http {

QString serverTranslationsFolder(const QString &programDir)
{
    const QString own = QDir::cleanPath(QDir(programDir).filePath(QStringLiteral(SERVER_TRANSLATIONS_DIR_FROM_BIN)));
    return QDir(own).exists() ? own : contracts::translationsFolder(programDir);
}

} // namespace appserver::http
