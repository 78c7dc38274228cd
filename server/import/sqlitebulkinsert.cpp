/*
 * Inserts rows into SQLite through one prepared statement instead of QSqlQuery. The constructor
 * takes the raw sqlite3 handle from the Qt driver and prepares the SQL, each insert binds and
 * steps, and the destructor finalizes. Parameter 1 is an integer and the rest are texts in order.
 */
#include "sqlitebulkinsert.h"

#include "sqlsupport.h"

#include <QSqlDriver>
#include <QSqlError>
#include <sqlite3.h>

namespace appserver {

SqliteBulkInsert::SqliteBulkInsert(const QSqlDatabase &db, const QString &sql)
{
    const QVariant handle = db.driver()->handle();
    // Only a driver whose handle has the type name "sqlite3*" is accepted; any other connection
    // throws.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw ServerError(QStringLiteral("Conexão SQLite sem acesso direto ao banco."));
    m_db = *static_cast<sqlite3 *const *>(handle.constData());
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &m_statement, nullptr) != SQLITE_OK)
        fail();
}

SqliteBulkInsert::~SqliteBulkInsert()
{
    sqlite3_finalize(m_statement);
}

void SqliteBulkInsert::fail() const
{
    throw databaseError(QSqlError(QString(), QString::fromUtf8(sqlite3_errmsg(m_db)), QSqlError::StatementError,
                                  QString::number(sqlite3_errcode(m_db))));
}

void SqliteBulkInsert::insert(qint64 first, const QStringList &texts)
{
    sqlite3_bind_int64(m_statement, 1, first);
    // Bindings persist across reset, so each call rebinds all of them. SQLITE_TRANSIENT makes
    // SQLite copy each text before the QByteArray goes away.
    for (int i = 0; i < texts.size(); ++i) {
        const QByteArray utf8 = texts.at(i).toUtf8();
        sqlite3_bind_text(m_statement, i + 2, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    const int stepped = sqlite3_step(m_statement);
    // The statement is reset before the result is checked, so it can be reused even after a failed
    // step.
    sqlite3_reset(m_statement);
    if (stepped != SQLITE_DONE)
        fail();
}

} // namespace appserver
