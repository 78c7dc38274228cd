/*
 * Installs a translator for as long as the object lives. m_translator is set only when both
 * loading and installing succeed, and that is what the destructor and FilePath test.
 */
#include "languagefile.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

LanguageFile::LanguageFile(const QString &baseName, const QString &folder, const QLocale &locale)
{
    // An empty folder would make the translator look in the working folder.
    if (folder.isEmpty())
        return;
    auto translator = std::make_unique<QTranslator>();
    // If either step fails, the unique_ptr deletes the unused translator when it goes out of
    // scope.
    if (translator->load(locale, baseName, QStringLiteral("_"), folder)
        && QCoreApplication::installTranslator(translator.get()))
        m_translator = std::move(translator);
}

LanguageFile::~LanguageFile()
{
    if (m_translator)
        QCoreApplication::removeTranslator(m_translator.get());
}

QString LanguageFile::FilePath() const
{
    return m_translator ? m_translator->filePath() : QString();
}
