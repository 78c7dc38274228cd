#pragma once
// The temporary table an import loads the file's valid rows into (TMPIMPORTACAO: the
// file line, the kind's columns and, for the error screen's file, the supplier's
// registration number), and the set-based checks, counts and writes over it. Table and
// column names come from masterdatakinds.h only; every value is a bound parameter.

#include "importproblems.h"
#include "masterdatakinds.h"
#include "sqlitebulkinsert.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <memory>
#include <QByteArray>
#include <QStringList>

namespace appserver {

class StagingTable {
public:
    // `loaded`: the columns add() gets values for, in order. `fileColumn`: where each
    // column (and NRINSJURFORN) is in the file, from 1, for the problems' places, and
    // `header` the file's titles.
    StagingTable(const QSqlDatabase &db, const MasterDataKind &kind, const QStringList &loaded,
                 const QHash<QString, int> &fileColumn, const QStringList &header);
    ~StagingTable();
    StagingTable(const StagingTable &) = delete;
    StagingTable &operator=(const StagingTable &) = delete;

    void add(qint64 line, const QStringList &values);
    // Writes what add() still holds, indexes the table and updates its statistics.
    void finishLoading();

    // The error screen's file: each row's supplier from its registration number; the
    // numbers no supplier has are problems; repeated supplier and region pairs count once.
    void resolveSuppliersByNumber(ImportProblems &problems);
    void checkRepeatedKeys(ImportProblems &problems);
    void checkUniqueColumns(bool sync, ImportProblems &problems);
    void checkReferences(ImportProblems &problems);
    // The table's rows the file lacks that other tables still refer to.
    void checkDeletable(ImportProblems &problems);

    // What the writes would do (--dry-run), or the writes, with their counts.
    void count(bool sync, ImportReport &report);
    void write(bool sync, ImportReport &report);

private:
    QString chunkRows() const;
    qint64 stagedRows() const;
    void appendJsonString(const QString &value);
    void flush();
    void checkRepeated(const QStringList &columns, const QString &what, ImportProblems &problems);
    int fileColumnOf(const QString &column) const;
    void addProblem(ImportProblems &problems, qint64 line, const QString &column, const QString &message) const;

    QSqlDatabase m_db;
    const MasterDataKind &m_kind;
    QStringList m_loaded;
    QHash<QString, int> m_fileColumn;
    QStringList m_header;
    std::unique_ptr<SqliteBulkInsert> m_sqliteInsert;   // SQLite
    QSqlQuery m_insert;                                 // PostgreSQL
    QByteArray m_chunk;     // the rows not yet written, as a JSON array
    int m_chunkRows = 0;
};

} // namespace appserver
