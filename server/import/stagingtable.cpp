/*
 * Builds a temporary staging table for one import and fills it with the file's rows. On SQLite
 * each row goes through its own prepared statement; on other databases rows are gathered into
 * chunks of JSON text, each bound to one INSERT ... SELECT. Checks, counts and writes then run as
 * whole-table SQL statements against the kind's real table. The small helpers below join column
 * lists into match, difference and prefixed-column fragments, so each check is a single statement
 * rather than a loop over rows. The expected order is add() for every row, then finishLoading(),
 * then the checks, then count() or write().
 */
#include "stagingtable.h"

#include "sqlsupport.h"

#include <exception>

namespace appserver {

namespace {

// Every statement here uses this fixed name, so the constructor's CREATE fails if a table of that
// name still exists on the connection.
const QString kStaging = QStringLiteral("TMPIMPORTACAO");
// The supplier registration number. The constructor gives the staging table this column when it is
// loaded, even if the kind itself has no such column.
const QString kNumber = QStringLiteral("NRINSJURFORN");
// Rows per INSERT: one bound text of a few hundred kilobytes.
const int kRowsPerChunk = 10000;
// Caps how many row keys checkDeletable spells out; past this many, the rest are summed up as "e
// mais N".
const int kNamedInMessage = 10;

// "a.C1 = b.C1 AND a.C2 = b.C2"
QString match(const QString &a, const QString &b, const QStringList &columns)
{
    QStringList terms;
    // The multi-argument arg() fills %1, %2 and %3 in one pass, so a column name is never scanned
    // again for placeholders. %3 appears twice, so the column sits on both sides of the
    // comparison.
    for (const QString &column : columns)
        terms.append(QStringLiteral("%1.%3 = %2.%3").arg(a, b, column));
    return terms.join(QStringLiteral(" AND "));
}

// "(a.C1 <> b.C1 OR ...)"; every column is NOT NULL in the tables.
QString differs(const QString &a, const QString &b, const QStringList &columns)
{
    QStringList terms;
    for (const QString &column : columns)
        terms.append(QStringLiteral("%1.%3 <> %2.%3").arg(a, b, column));
    // The parentheses keep the OR terms together when callers AND this with a key match.
    return QStringLiteral("(") + terms.join(QStringLiteral(" OR ")) + QStringLiteral(")");
}

// Turns alias "t" and columns CDFORNECED, CDFILIAL into "t.CDFORNECED, t.CDFILIAL". Used both as
// select lists and as ORDER BY lists.
QString prefixed(const QString &alias, const QStringList &columns)
{
    QStringList out;
    for (const QString &column : columns)
        out.append(alias + QLatin1Char('.') + column);
    return out.join(QStringLiteral(", "));
}

// The values of columns first..first+count-1 of the row, joined by "/", quoted.
QString keyText(const QSqlQuery &query, int first, int count)
{
    // If first is 2 and count is 2, and the row holds "10" and "7" in those columns, the result is
    // "10/7" in double quotes. It is used in problem messages.
    QStringList values;
    for (int i = 0; i < count; ++i)
        values.append(query.value(first + i).toString());
    return QStringLiteral("\"%1\"").arg(values.join(QLatin1Char('/')));
}

} // namespace

StagingTable::StagingTable(const QSqlDatabase &db, const MasterDataKind &kind, const QStringList &loaded,
                           const QHash<QString, int> &fileColumn, const QStringList &header)
    : m_db(db), m_kind(kind), m_loaded(loaded), m_fileColumn(fileColumn), m_header(header)
{
    // LINHA holds the file line. Each kind column becomes VARCHAR of its size without NOT NULL, so
    // the staging copy keeps the file's texts unchecked.
    QStringList columns{QStringLiteral("LINHA INTEGER NOT NULL")};
    for (const MasterColumn &column : kind.columns)
        columns.append(QStringLiteral("%1 VARCHAR(%2)").arg(column.name).arg(column.size));
    // Added only when it is loaded and the kind lacks it, so the column is never declared twice.
    if (loaded.contains(kNumber) && !kind.column(kNumber))
        columns.append(QStringLiteral("%1 VARCHAR(14)").arg(kNumber));
    execSql(m_db, QStringLiteral("CREATE TEMPORARY TABLE %1 (%2)").arg(kStaging, columns.join(QStringLiteral(", "))));
    // The INSERT names LINHA and then the loaded columns, so add() must pass exactly one value per
    // loaded column, in that order.
    const QString insert = QStringLiteral("INSERT INTO %1 (LINHA, %2) ").arg(kStaging, m_loaded.join(QStringLiteral(", ")));
    // With three loaded columns the placeholder list is "?, ?, ?, ?": the first "?" for LINHA,
    // then one ", ?" per loaded column.
    if (isSqlite(m_db))
        m_sqliteInsert = std::make_unique<SqliteBulkInsert>(
            m_db, insert + QStringLiteral("VALUES (?%1)").arg(QStringLiteral(", ?").repeated(m_loaded.size())));
    else
        m_insert = prepareQuery(m_db, insert + chunkRows());
}

StagingTable::~StagingTable()
{
    // The SQLite statement object is destroyed first, so nothing of this object still refers to
    // the table when it is dropped.
    m_sqliteInsert.reset();
    // Inside the import's transaction: a failure's rollback takes the table along (and
    // PostgreSQL would refuse the statement after it).
    if (std::uncaught_exceptions() == 0)
        QSqlQuery(m_db).exec(QStringLiteral("DROP TABLE %1").arg(kStaging));
}

// PostgreSQL reads one bound JSON text, an array of [line, value, ...] arrays, as
// rows: a chunk of the file is one statement with one parameter, one round trip.
QString StagingTable::chunkRows() const
{
    // With two loaded columns this yields "SELECT CAST(e ->> 0 AS INTEGER), e ->> 1, e ->> 2 FROM
    // ...". Element 0 is the line and element i+1 is the i-th loaded column, matching the INSERT's
    // column order. The ->> operator returns text, matching the VARCHAR columns.
    QStringList columns;
    columns.append(QStringLiteral("CAST(e ->> 0 AS INTEGER)"));
    for (int i = 0; i < m_loaded.size(); ++i)
        columns.append(QStringLiteral("e ->> %1").arg(i + 1));
    return QStringLiteral("SELECT %1 FROM json_array_elements(CAST(? AS JSON)) AS e").arg(columns.join(QStringLiteral(", ")));
}

void StagingTable::appendJsonString(const QString &value)
{
    // Escapes the UTF-8 bytes one by one. Bytes of multi-byte characters are all 0x80 or above, so
    // they are copied unchanged and the chunk stays valid UTF-8.
    m_chunk.append('"');
    for (const char c : value.toUtf8()) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            m_chunk.append('\\');
            m_chunk.append(c);
        } else if (byte < 0x20) {
            m_chunk.append(QByteArray("\\u00") + QByteArray::number(byte, 16).rightJustified(2, '0'));
        } else {
            m_chunk.append(c);
        }
    }
    m_chunk.append('"');
}

void StagingTable::add(qint64 line, const QStringList &values)
{
    // On SQLite each row goes straight into the table and no chunk is built.
    if (m_sqliteInsert) {
        m_sqliteInsert->insert(line, values);
        return;
    }
    m_chunk.append(m_chunkRows == 0 ? '[' : ',');
    m_chunk.append('[');
    m_chunk.append(QByteArray::number(line));
    for (const QString &value : values) {
        m_chunk.append(',');
        appendJsonString(value);
    }
    m_chunk.append(']');
    // The chunk is sent when its 10000th row is appended, so it never holds more than
    // kRowsPerChunk rows.
    if (++m_chunkRows == kRowsPerChunk)
        flush();
}

void StagingTable::flush()
{
    // Nothing is sent when no row arrived since the last flush, so an empty file produces no
    // statement. On SQLite the count always stays 0.
    if (m_chunkRows == 0)
        return;
    // Closes the outer array opened by the chunk's first row.
    m_chunk.append(']');
    m_insert.bindValue(0, QString::fromUtf8(m_chunk));
    execPrepared(m_insert);
    // The chunk is cleared only after execPrepared returns. If the insert throws, the rows are
    // still held.
    m_chunk.clear();
    m_chunkRows = 0;
}

void StagingTable::finishLoading()
{
    // After this reset, add() no longer takes the SQLite path, so rows belong only before
    // finishLoading().
    m_sqliteInsert.reset();
    flush();
    // Gives the planner statistics for the self-joins and joins that the checks run next.
    execSql(m_db, QStringLiteral("ANALYZE %1").arg(kStaging));
}

int StagingTable::fileColumnOf(const QString &column) const
{
    // A column the file lacks maps to 0.
    return m_fileColumn.value(column, 0);
}

void StagingTable::addProblem(ImportProblems &problems, qint64 line, const QString &column,
                              const QString &message) const
{
    // File columns count from 1. Place 3 takes the title header.value(2). For place 0 the problem
    // carries the column's own name instead of a title.
    const int place = fileColumnOf(column);
    problems.add(line, place, place > 0 ? m_header.value(place - 1) : column, message);
}

void StagingTable::resolveSuppliersByNumber(ImportProblems &problems)
{
    // The correlated subquery leaves CDFORNECED NULL when no supplier has the number.
    execSql(m_db, QStringLiteral("UPDATE %1 SET CDFORNECED = (SELECT f.CDFORNECED FROM FORNECEDOR f"
                                 " WHERE f.NRINSJURFORN = %1.NRINSJURFORN)").arg(kStaging));
    QSqlQuery unknown = execSql(m_db, QStringLiteral("SELECT LINHA, NRINSJURFORN FROM %1 WHERE CDFORNECED IS NULL"
                                                     " ORDER BY LINHA").arg(kStaging));
    while (unknown.next())
        addProblem(problems, unknown.value(0).toLongLong(), kNumber,
                   QStringLiteral("nenhum fornecedor cadastrado tem o CNPJ/CPF \"%1\".").arg(unknown.value(1).toString()));
    // Releases the open result before the DELETE on the same table.
    unknown.finish();
    // The unresolved rows leave the table, so every later check and write sees only rows with a
    // supplier.
    execSql(m_db, QStringLiteral("DELETE FROM %1 WHERE CDFORNECED IS NULL").arg(kStaging));
    // The index on the key plus LINHA serves the self-join of the next DELETE.
    execSql(m_db, QStringLiteral("CREATE INDEX IX_TMPIMPORTACAO ON %1 (%2, LINHA)")
                      .arg(kStaging, m_kind.key.join(QStringLiteral(", "))));
    execSql(m_db, QStringLiteral("DELETE FROM %1 WHERE EXISTS (SELECT 1 FROM %1 u WHERE %2 AND u.LINHA < %1.LINHA)")
                      .arg(kStaging, match(QStringLiteral("u"), kStaging, m_kind.key)));
}

void StagingTable::checkRepeated(const QStringList &columns, const QString &what, ImportProblems &problems)
{
    // One pass over the index says whether any value repeats; the lines only then.
    const QString list = columns.join(QStringLiteral(", "));
    // The scalar is null when no group has more than one row, which skips the per-line query
    // entirely.
    if (scalar(m_db, QStringLiteral("SELECT 1 FROM %1 GROUP BY %2 HAVING COUNT(*) > 1 LIMIT 1").arg(kStaging, list))
            .isNull())
        return;
    QSqlQuery repeated = execSql(m_db, QStringLiteral(
        "SELECT t.LINHA, (SELECT MIN(u.LINHA) FROM %1 u WHERE %2), %3 FROM %1 t"
        " WHERE EXISTS (SELECT 1 FROM %1 u WHERE %2 AND u.LINHA < t.LINHA) ORDER BY t.LINHA")
        .arg(kStaging, match(QStringLiteral("u"), QStringLiteral("t"), columns), prefixed(QStringLiteral("t"), columns)));
    while (repeated.next())
        addProblem(problems, repeated.value(0).toLongLong(), columns.first(),
                   QStringLiteral("valor repetido de %1 no arquivo: %2 já está na linha %3.")
                       .arg(what, keyText(repeated, 2, int(columns.size())))
                       .arg(repeated.value(1).toLongLong()));
}

void StagingTable::checkRepeatedKeys(ImportProblems &problems)
{
    execSql(m_db, QStringLiteral("CREATE INDEX IX_TMPIMPORTACAO ON %1 (%2, LINHA)")
                      .arg(kStaging, m_kind.key.join(QStringLiteral(", "))));
    // The label joins the key with '/', for example "CDFORNECED/CDFILIAL".
    checkRepeated(m_kind.key, m_kind.key.join(QLatin1Char('/')), problems);
}

void StagingTable::checkUniqueColumns(bool sync, ImportProblems &problems)
{
    for (const QString &column : m_kind.uniqueColumns) {
        // One index per column, named after it, supports both the repeat check and the join below.
        execSql(m_db, QStringLiteral("CREATE INDEX IX_TMPIMPORTACAO_%2 ON %1 (%2, LINHA)").arg(kStaging, column));
        checkRepeated({column}, column, problems);
        // Another row of the table keeps the value: it is not in the file with another
        // value and, with --sync, not deleted either.
        const QString keeps = sync
            ? QStringLiteral("EXISTS (SELECT 1 FROM %1 u WHERE %2 AND u.%3 = d.%3)")
            : QStringLiteral("NOT EXISTS (SELECT 1 FROM %1 u WHERE %2 AND u.%3 <> d.%3)");
        // A table row d holding the same value as staging row t under another key is a problem
        // when d keeps that value. Suppose d has key 5 and value "X", and the file gives key 7 the
        // value "X". Without sync this is reported unless the file gives key 5 another value. With
        // sync it is reported only if the file also has key 5 with "X"; otherwise row 5 would be
        // deleted, freeing "X".
        QSqlQuery taken = execSql(m_db, QStringLiteral(
            "SELECT t.LINHA, t.%3, %4 FROM %1 t JOIN %2 d ON d.%3 = t.%3 WHERE NOT (%5) AND %6 ORDER BY t.LINHA")
            .arg(kStaging, m_kind.table, column, prefixed(QStringLiteral("d"), m_kind.key),
                 match(QStringLiteral("d"), QStringLiteral("t"), m_kind.key),
                 keeps.arg(kStaging, match(QStringLiteral("u"), QStringLiteral("d"), m_kind.key), column)));
        while (taken.next())
            addProblem(problems, taken.value(0).toLongLong(), column,
                       QStringLiteral("%1 \"%2\" já pertence a %3 %4 do banco.")
                           .arg(column, taken.value(1).toString(), m_kind.table,
                                keyText(taken, 2, int(m_kind.key.size()))));
    }
}

void StagingTable::checkReferences(ImportProblems &problems)
{
    for (const TableLink &reference : m_kind.references) {
        // A staging row is reported when no row of the referenced table matches all the link's
        // columns. The problem's place is the link's last column.
        QSqlQuery missing = execSql(m_db, QStringLiteral(
            "SELECT t.LINHA, %3 FROM %1 t WHERE NOT EXISTS (SELECT 1 FROM %2 r WHERE %4) ORDER BY t.LINHA")
            .arg(kStaging, reference.table, prefixed(QStringLiteral("t"), reference.columns),
                 match(QStringLiteral("r"), QStringLiteral("t"), reference.columns)));
        while (missing.next())
            addProblem(problems, missing.value(0).toLongLong(), reference.columns.last(),
                       QStringLiteral("não há %1 %2 em %3.")
                           .arg(reference.description, keyText(missing, 1, int(reference.columns.size())),
                                reference.table));
    }
}

void StagingTable::checkDeletable(ImportProblems &problems)
{
    // Table rows whose key the file lacks, which are the rows write() deletes under sync.
    const QString absent = QStringLiteral("NOT EXISTS (SELECT 1 FROM %1 t WHERE %2)")
                               .arg(kStaging, match(QStringLiteral("t"), QStringLiteral("d"), m_kind.key));
    for (const TableLink &dependent : m_kind.dependents) {
        QSqlQuery held = execSql(m_db, QStringLiteral(
            "SELECT %3 FROM %1 d WHERE %4 AND EXISTS (SELECT 1 FROM %2 x WHERE %5) ORDER BY %3")
            .arg(m_kind.table, dependent.table, prefixed(QStringLiteral("d"), m_kind.key), absent,
                 match(QStringLiteral("x"), QStringLiteral("d"), dependent.columns)));
        QStringList named;
        qint64 count = 0;
        // Every held row is counted, but only the first ten keys are kept. With 13 held rows, ten
        // are named and " e mais 3" follows.
        while (held.next()) {
            if (++count <= kNamedInMessage)
                named.append(keyText(held, 0, int(m_kind.key.size())));
        }
        if (count == 0)
            continue;
        QString message = QStringLiteral("--sync excluiria %1 linha(s) de %2 ausentes do arquivo que ainda têm %3 "
                                         "(%4): %5").arg(count).arg(m_kind.table, dependent.description,
                                                         dependent.table, named.join(QStringLiteral(", ")));
        if (count > kNamedInMessage)
            message += QStringLiteral(" e mais %1").arg(count - kNamedInMessage);
        problems.add(0, 0, QString(), message + QLatin1Char('.'));
    }
}

qint64 StagingTable::stagedRows() const
{
    return scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(kStaging)).toLongLong();
}

void StagingTable::count(bool sync, ImportReport &report)
{
    const QString key = match(QStringLiteral("d"), QStringLiteral("t"), m_kind.key);
    // Added rows are staging rows with no table row of the same key.
    report.added = scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM %1 t WHERE NOT EXISTS (SELECT 1 FROM %2 d WHERE %3)")
                                    .arg(kStaging, m_kind.table, key)).toLongLong();
    const QStringList values = m_kind.nonKeyColumns();
    // With no non-key columns, differs() would produce "()", so the changed count is not queried.
    if (!values.isEmpty())
        report.changed = scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM %1 t JOIN %2 d ON %3 WHERE %4")
                                          .arg(kStaging, m_kind.table, key,
                                               differs(QStringLiteral("d"), QStringLiteral("t"), values))).toLongLong();
    // With 100 staged rows, 20 added and 30 changed, this gives 50 unchanged.
    report.unchanged = stagedRows() - report.added - report.changed;
    if (sync)
        report.deleted = scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM %2 d WHERE NOT EXISTS (SELECT 1 FROM %1 t WHERE %3)")
                                          .arg(kStaging, m_kind.table, key)).toLongLong();
}

// The counts are the rows each statement wrote.
void StagingTable::write(bool sync, ImportReport &report)
{
    const QString &table = m_kind.table;
    // Deleting first matches checkUniqueColumns, which under sync treats the values held by absent
    // rows as free for the file's rows.
    if (sync)
        report.deleted = execSql(m_db, QStringLiteral("DELETE FROM %2 WHERE NOT EXISTS (SELECT 1 FROM %1 t WHERE %3)")
                                           .arg(kStaging, table, match(QStringLiteral("t"), table, m_kind.key)))
                             .numRowsAffected();
    if (!m_kind.nonKeyColumns().isEmpty()) {
        QStringList assignments;
        for (const QString &column : m_kind.nonKeyColumns())
            assignments.append(QStringLiteral("%1 = t.%1").arg(column));
        // Only rows whose non-key values differ are updated, so numRowsAffected counts real
        // changes. The table's own name serves as its alias in the match.
        report.changed = execSql(m_db, QStringLiteral("UPDATE %2 SET %3 FROM %1 t WHERE %4 AND %5")
                                           .arg(kStaging, table, assignments.join(QStringLiteral(", ")),
                                                match(QStringLiteral("t"), table, m_kind.key),
                                                differs(QStringLiteral("t"), table, m_kind.nonKeyColumns())))
                             .numRowsAffected();
    }
    const QString columns = m_kind.columnNames().join(QStringLiteral(", "));
    // The rows the UPDATE did not find, in key order. "WHERE 1 = 1" keeps SQLite from
    // reading ON CONFLICT as a join's ON.
    report.added = execSql(m_db, QStringLiteral("INSERT INTO %2 (%3) SELECT %4 FROM %1 t WHERE 1 = 1 ORDER BY %5"
                                                " ON CONFLICT (%6) DO NOTHING")
                                     .arg(kStaging, table, columns, prefixed(QStringLiteral("t"), m_kind.columnNames()),
                                          prefixed(QStringLiteral("t"), m_kind.key), m_kind.key.join(QStringLiteral(", "))))
                       .numRowsAffected();
    // Uses the same arithmetic as count(), with counts taken from the statements themselves.
    report.unchanged = stagedRows() - report.added - report.changed;
}

} // namespace appserver
