/*
 * Installs four of the program's translation files and Qt's base translation for as long as the
 * object lives. The locale of the Qt file depends on whether the program's own file was found.
 */
#include "hosttranslations.h"

#include "translationsfolder.h"

#include <QLibraryInfo>

HostTranslations::HostTranslations(const QString &programDir)
    : m_files{LanguageFile(QStringLiteral("hostlib"), contracts::translationsFolder(programDir)),
              LanguageFile(QStringLiteral("pkg-host"), contracts::translationsFolder(programDir)),
              LanguageFile(QStringLiteral("contracts"), contracts::translationsFolder(programDir)),
              LanguageFile(QStringLiteral("appserver"), contracts::translationsFolder(programDir))}
{
    // The program's language: the locale's when its translation is there, else the
    // built-in Portuguese, which Qt's texts then match too.
    const bool translated = !m_files[1].FilePath().isEmpty();
    // The Qt file follows the default locale only when pkg-host's file exists; otherwise it is
    // pt_BR, matching the built-in Portuguese.
    m_qt = std::make_unique<LanguageFile>(QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                                          translated ? QLocale() : QLocale(QLocale::Portuguese, QLocale::Brazil));
}

QStringList HostTranslations::Files() const
{
    QStringList files;
    for (const LanguageFile &file : m_files) {
        // Files that were not found have an empty path and are skipped; the Qt file is never
        // listed.
        if (!file.FilePath().isEmpty())
            files << file.FilePath();
    }
    return files;
}
