/*
 * Runs a dataset's SQL on one named Qt SQL connection and loads every row into memory. The text is
 * chosen per driver and rewritten from :NAME placeholders to positional ones. It is bound from the
 * parameter map in placeholder order and run forward-only, and a lost PostgreSQL connection gets
 * one reopen and retry. Result columns are then matched to the dataset's fields through
 * MapColumns. Each value is converted to its field's type, and the rows replace the dataset's
 * records. ParamByName creates parameters on demand, keyed without a leading colon and in upper
 * case.
 */
#include "tadoibquery.h"

#include "connectionloss.h"
#include "runtime/errors.h"
#include "runtime/systemtext.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

// Every query uses this one connection name, and DoOpen throws if no connection of that name has
// been added.
const char *const TADOIBQuery::ConnectionName = "adcGeral";

namespace {

// Normalises a name to the map key, so " :cliente " becomes "CLIENTE". This matches the
// upper-cased names that toPositional collects.
QString paramKey(const QString &name)
{
    QString key = name.trimmed();
    if (key.startsWith(QLatin1Char(':')))
        key.remove(0, 1);
    return key.toUpper();
}

bool isNameStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// The SQL with every :NAME replaced by a positional '?', and the names in order.
// Positional binding lets one name occur several times on every driver (the SQLite
// driver binds a repeated named placeholder only once).
struct PositionalSql {
    QString text;
    QStringList names;
};

PositionalSql toPositional(const QString &sql)
{
    PositionalSql result;
    const int n = int(sql.size());
    int i = 0;
    // Copies from i through the end marker inclusive, or to the end of the text when the marker is
    // absent, as with an unclosed comment.
    const auto copyUntil = [&](const QString &end) {
        const int stop = int(sql.indexOf(end, i));
        const int to = stop < 0 ? n : stop + int(end.size());
        result.text += sql.mid(i, to - i);
        i = to;
    };
    while (i < n) {
        const QChar c = sql[i];
        const QChar next = i + 1 < n ? sql[i + 1] : QChar();
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // Quoted text; a doubled quote continues it.
            int j = i + 1;
            // Stops at a quote that is not followed by the same quote, stepping two over each
            // doubled quote. In 'it''s' the scan steps over '' and stops at the last quote.
            while (j < n && !(sql[j] == c && (j + 1 >= n || sql[j + 1] != c)))
                j += (sql[j] == c) ? 2 : 1;
            // Takes in the closing quote, while an unclosed string runs to the end of the text.
            j = qMin(j + 1, n);
            result.text += sql.mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            copyUntil(QStringLiteral("\n"));
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            copyUntil(QStringLiteral("*/"));
        } else if (c == QLatin1Char(':') && next == QLatin1Char(':')) {
            // A double colon, as in the cast x::int, is copied whole, so a name after it is not a
            // parameter.
            result.text += QStringLiteral("::");
            i += 2;
        } else if (c == QLatin1Char(':') && isNameStart(next)) {
            int j = i + 1;
            while (j < n && isNameChar(sql[j]))
                ++j;
            // Every occurrence is recorded, so a name used twice is bound at both positions.
            result.names << sql.mid(i + 1, j - i - 1).toUpper();
            result.text += QLatin1Char('?');
            i = j;
        } else {
            result.text += c;
            ++i;
        }
    }
    return result;
}

[[noreturn]] void throwSqlError(const QSqlError &error)
{
    throw EDatabaseError(TADOIBQuery::tr("Erro no banco de dados: %1").arg(error.text().trimmed()));
}

// Whether the failure is the loss of a PostgreSQL connection (the server restarted).
bool connectionLost(const QSqlDatabase &db, const QSqlError &error)
{
    // Only the QPSQL driver qualifies, through either a connection-type error or a native code
    // that contracts::isConnectionLossCode accepts.
    return db.driverName() == QLatin1String("QPSQL")
        && (error.type() == QSqlError::ConnectionError || contracts::isConnectionLossCode(error.nativeErrorCode()));
}

// Prepares and runs the query with the parameters' values in their order.
bool run(QSqlQuery &query, const QString &text, const QVariantList &values)
{
    // A failed prepare returns false and leaves the error on the query for the caller to read.
    if (!query.prepare(text))
        return false;
    for (const QVariant &value : values)
        query.addBindValue(value);
    return query.exec();
}

} // namespace

TADOIBQuery::TADOIBQuery(QObject *parent)
    : TDataSet(parent)
{
}

TADOIBQuery::~TADOIBQuery() = default;

TParam &TADOIBQuery::ParamByName(const QString &name)
{
    // An unknown name gets a new parameter inserted, so a caller can assign to a name the SQL was
    // never scanned for.
    const QString key = paramKey(name);
    auto it = m_params.find(key);
    if (it == m_params.end()) {
        TParam param;
        param.Name = key;
        it = m_params.insert(key, param);
    }
    return it.value();
}

QString TADOIBQuery::SQLForDriver(const QString &driverName) const
{
    QString text;
    if (driverName == QLatin1String("QOCI"))
        text = SQL_ORACLE;
    else if (driverName == QLatin1String("QODBC") || driverName == QLatin1String("QTDS"))
        text = SQL_MSSQL;
    else if (driverName == QLatin1String("QIBASE"))
        text = SQL_IB;
    // A driver without its own dialect, or one whose dialect text is blank, uses SQL; QPSQL and
    // QSQLITE, for example, always do.
    return text.trimmed().isEmpty() ? SQL : text;
}

QString TADOIBQuery::ActiveSQL() const
{
    const QString name = QString::fromLatin1(ConnectionName);
    if (!QSqlDatabase::contains(name))
        return SQL;
    // Passing false looks the connection up without opening it.
    return SQLForDriver(QSqlDatabase::database(name, false).driverName());
}

void TADOIBQuery::DoOpen()
{
    const QString connection = QString::fromLatin1(ConnectionName);
    if (!QSqlDatabase::contains(connection))
        throw EDatabaseError(tr("A conexão com o banco de dados \"%1\" não foi criada.").arg(connection));
    QSqlDatabase db = QSqlDatabase::database(connection, false);
    // The connection opens here on first use, and a failed open throws the driver's message.
    if (!db.isOpen() && !db.open())
        throwSqlError(db.lastError());

    const QString sql = ActiveSQL();
    if (sql.trimmed().isEmpty())
        throw EDatabaseError(tr("A consulta não tem texto SQL."));
    const PositionalSql positional = toPositional(sql);
    QVariantList values;
    for (const QString &name : positional.names) {
        // An empty text is a text, not null (a null QString would bind NULL).
        const QVariant value = m_params.value(name).Value;
        const bool nullText = value.typeId() == QMetaType::QString && value.toString().isNull();
        values.append(nullText ? QVariant(QStringLiteral("")) : value);
    }
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // Any failure other than a lost PostgreSQL connection throws at once. Only a lost connection
    // leads to the single retry below.
    if (!run(query, positional.text, values)) {
        if (!connectionLost(db, query.lastError()))
            throwSqlError(query.lastError());
        // The database restarted since the last read: the connection is opened again, once.
        query = QSqlQuery();
        db.close();
        QSqlError error;
        if (db.open()) {
            query = QSqlQuery(db);
            query.setForwardOnly(true);
            if (!run(query, positional.text, values))
                error = query.lastError();
        } else {
            error = db.lastError();
        }
        // The error stays invalid when the reopen and the retry both succeed, so execution
        // continues with the new query.
        if (error.isValid())
            throw EDatabaseError(SystemText::WithDetail(
                tr("O banco de dados não pode ser acessado; tente de novo em instantes."), error.text().trimmed()));
    }
    // A statement that yields no result set, such as an UPDATE, is refused.
    if (!query.isSelect())
        throw EDatabaseError(tr("A consulta não devolveu registros."));

    // Which result column feeds each field.
    const QSqlRecord record = query.record();
    QVector<FieldDef> resultColumns;
    for (int i = 0; i < record.count(); ++i) {
        const QSqlField field = record.field(i);
        // A negative length, which the driver gives when the length is unknown, becomes 0.
        resultColumns.append({field.name(), FieldTypeOf(field.metaType()), qMax(0, field.length())});
    }
    // MapColumns receives a lookup by result column name, plus the message used when a field has
    // no column.
    const ColumnMapping mapping =
        MapColumns(resultColumns, [&record](const QString &name) { return record.indexOf(name); },
                   tr("Campo %1 não encontrado no resultado da consulta."));
    const QVector<FieldDef> &defs = mapping.fields;

    std::vector<QVector<QVariant>> records;
    while (query.next()) {
        QVector<QVariant> values(defs.size());
        for (int i = 0; i < defs.size(); ++i)
            values[i] = ConvertToFieldType(query.value(mapping.sourceColumns[size_t(i)]), defs[i].type,
                                           defs[i].name);
        records.push_back(std::move(values));
    }
    // next() also returns false on a fetch error, so the error is checked after the loop rather
    // than read as the end of the rows.
    if (query.lastError().isValid())
        throwSqlError(query.lastError());

    // Persistent fields are kept, and only a dataset without them takes the result's columns as
    // its fields.
    if (!HasPersistentFields())
        SetDefaultFields(defs);
    SetRecords(std::move(records));
}
