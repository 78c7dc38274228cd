/*
 * Writes a reference table to a delimited file that the import reads back: a header of column
 * names, then one line per row in key order, with values quoted where needed. QSaveFile writes to
 * a temporary file and replaces the target only on commit, so a throw partway leaves any earlier
 * file at that path as it was. Rows are read inside a read transaction.
 */
#include "masterdataimport.h"

#include "masterdatakinds.h"
#include "sqlsupport.h"

#include <QSaveFile>

#include <algorithm>

namespace appserver {

namespace {

const QChar kSeparator = QLatin1Char(';');

// Quoted when it holds the separator, a quote, a line break or blanks at either end
// (which the import would trim); quotes doubled.
QString csvField(const QString &text)
{
    static const QString special = QStringLiteral(";\"\r\n");
    const bool blankEnds = !text.isEmpty() && (text.front().isSpace() || text.back().isSpace());
    if (!blankEnds && std::none_of(text.begin(), text.end(), [](QChar c) { return special.contains(c); }))
        return text;
    QString quoted = text;
    // Quotes are doubled inside the surrounding quotes, so a"b is written as "a""b".
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

void writeLine(QSaveFile &file, const QStringList &fields)
{
    QStringList out;
    out.reserve(fields.size());
    for (const QString &field : fields)
        out.append(csvField(field));
    // Every line ends in CRLF and is encoded as UTF-8. A short write throws before commit, so the
    // target file is not replaced.
    const QByteArray line = (out.join(kSeparator) + QStringLiteral("\r\n")).toUtf8();
    if (file.write(line) != line.size())
        throw ServerError(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                              .arg(file.fileName(), file.errorString()));
}

} // namespace

qint64 exportMasterData(const QSqlDatabase &db, const QString &kindName, const QString &path)
{
    const MasterDataKind *kind = &requireMasterDataKind(kindName);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw ServerError(QStringLiteral("Não foi possível criar o arquivo \"%1\": %2").arg(path, file.errorString()));
    // This is the UTF-8 byte-order mark, written before the header line.
    file.write("\xEF\xBB\xBF");
    const QStringList columns = kind->columnNames();
    writeLine(file, columns);
    Transaction transaction(db, Transaction::Kind::Read);
    // Column and table names come from the matched kind's fixed definition, which is why they are
    // pasted into the SQL. ORDER BY the key gives the sorted export.
    QSqlQuery rows = execSql(db, QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                                     .arg(columns.join(QStringLiteral(", ")), kind->table,
                                          kind->key.join(QStringLiteral(", "))));
    qint64 count = 0;
    QStringList fields;
    while (rows.next()) {
        fields.clear();
        // Reading by position works because the SELECT lists the same columns in the same order as
        // the header. A NULL gives empty text through toString.
        for (int i = 0; i < columns.size(); ++i)
            fields.append(rows.value(i).toString());
        writeLine(file, fields);
        ++count;
    }
    // The query is released before the transaction commits.
    rows.finish();
    transaction.commit();
    // Only here does the new file replace path; a failure throws, and the old file stays.
    if (!file.commit())
        throw ServerError(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(path, file.errorString()));
    return count;
}

} // namespace appserver
