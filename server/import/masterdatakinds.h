#pragma once
// The reference tables an administrator imports and exports (pkg-appserver --import /
// --export), each under the name of its kind: columns with their rules, key, the tables
// its rows refer to and the tables whose rows refer to it.

#include <QList>
#include <QString>
#include <QStringList>

namespace appserver {

enum class ColumnRule {
    Code,                 // 1 to size ASCII letters and digits, as the server's codes
    Name,                 // any text of 1 to size characters, no control characters
    LegalPersonType,      // "J" (company) or "F" (individual)
    RegistrationNumber,   // CNPJ or CPF of the row's type, punctuation allowed, kept as digits
};

struct MasterColumn {
    QString name;
    int size;
    ColumnRule rule;
};

// Rows of `table` matched by the same column names.
struct TableLink {
    QString table;
    QStringList columns;
    QString description;   // what a row of `table` is, in Portuguese, for messages
};

struct MasterDataKind {
    QString kind;                       // the command-line name: "filiais"
    QString table;                      // FILIAL
    QList<MasterColumn> columns;        // in the table's order, also the export's
    QStringList key;
    QList<TableLink> references;        // every row must find its row there
    QList<TableLink> dependents;        // rows there that keep a row from being deleted
    QStringList uniqueColumns;          // besides the key (one column each)

    const MasterColumn *column(const QString &name) const;
    QStringList columnNames() const;
    QStringList nonKeyColumns() const;
};

const QList<MasterDataKind> &masterDataKinds();
// The kind by its command-line name; null when there is none.
const MasterDataKind *findMasterDataKind(const QString &kind);
// The kind by its command-line name; throws ServerError naming the kinds when there is none.
const MasterDataKind &requireMasterDataKind(const QString &kind);

} // namespace appserver
