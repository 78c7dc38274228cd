/*
 * Turns file, library and database failures into short Portuguese reasons that callers place
 * inside their own sentences, and WithDetail appends the raw system text. Each function tests its
 * causes from the most specific to a general fallback, so it always returns some reason.
 * ConnectionProblem works only from phrases in the driver's English message, because no SQLSTATE
 * is available.
 */
#include "systemtext.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSqlError>

namespace SystemText {

namespace {

// The context of this file's texts in the translations.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(SystemText)
};

// True when any of the phrases occurs anywhere in the text, ignoring case.
bool Mentions(const QString &text, std::initializer_list<const char *> phrases)
{
    for (const char *phrase : phrases) {
        if (text.contains(QLatin1String(phrase), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace

QString WithDetail(const QString &sentence, const QString &detail)
{
    const QString trimmed = detail.trimmed();
    // A detail made only of white space counts as none, so WithDetail(s, "  ") returns s
    // unchanged.
    return trimmed.isEmpty() ? sentence : Texts::tr("%1 (detalhe: %2)").arg(sentence, trimmed);
}

QString FileProblem(const QString &path)
{
    const QFileInfo file(path);
    // A path that exists and is a readable file, yet still failed, gets the last, general reason.
    if (!file.exists())
        return Texts::tr("o arquivo não existe");
    if (file.isDir())
        return Texts::tr("o caminho é uma pasta, não um arquivo");
    if (!file.isReadable())
        return Texts::tr("não há permissão para ler o arquivo");
    return Texts::tr("o sistema recusou o acesso ao arquivo");
}

QString LibraryProblem(const QString &path)
{
    const QFileInfo file(path);
    // The format or a missing dependency is blamed only once the file itself exists, is a file and
    // can be read.
    if (!file.exists() || file.isDir() || !file.isReadable())
        return FileProblem(path);
    return Texts::tr("o arquivo não é uma biblioteca que este sistema carregue, ou falta uma biblioteca da qual ele "
                     "depende");
}

QString ConnectionProblem(const QSqlError &error)
{
    // libpq names its failures in English words; its SQLSTATE is not given for a
    // connection that never opened.
    const QString text = error.text();
    // Authentication is tested first, so a message that names both a role and a refused connection
    // counts as a refused user.
    if (Mentions(text, {"password authentication failed", "no password supplied", "authentication failed",
                        "role \"", "pg_hba.conf"}))
        return Texts::tr("o servidor recusou o usuário ou a senha");
    if (Mentions(text, {"timeout expired"}))
        return Texts::tr("o servidor não respondeu a tempo");
    if (Mentions(text, {"could not connect", "connection refused", "could not translate host name",
                        "no such file or directory", "server closed the connection"}))
        return Texts::tr("não há servidor de banco de dados atendendo nesse endereço");
    // Both phrases must appear, as in: database "sales" does not exist.
    if (Mentions(text, {"database \""}) && Mentions(text, {"does not exist"}))
        return Texts::tr("o banco de dados não existe no servidor");
    return Texts::tr("o driver do banco de dados recusou a conexão");
}

} // namespace SystemText
