#pragma once
// Rows into a table of a SQLite connection through SQLite's own interface: one prepared
// INSERT stepped per row, the texts bound as they are. Qt's binding (a QVariant and a
// placeholder name per value) costs a few microseconds a value, which is most of the
// time of loading a million rows.

#include <QSqlDatabase>
#include <QStringList>

struct sqlite3;
struct sqlite3_stmt;

namespace appserver {

class SqliteBulkInsert {
public:
    // `sql` has one "?" per value of a row. Throws ServerError when SQLite refuses it.
    SqliteBulkInsert(const QSqlDatabase &db, const QString &sql);
    ~SqliteBulkInsert();
    SqliteBulkInsert(const SqliteBulkInsert &) = delete;
    SqliteBulkInsert &operator=(const SqliteBulkInsert &) = delete;

    // The first value as an integer, the others as texts.
    void insert(qint64 first, const QStringList &texts);

private:
    [[noreturn]] void fail() const;

    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_statement = nullptr;
};

} // namespace appserver
