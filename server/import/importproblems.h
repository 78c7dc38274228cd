#pragma once
// What an import found wrong, each problem with its place in the file, and the report
// the administrator reads: rows read, new, changed, unchanged, deleted, and the
// problems (the first 100 listed, then how many more).

#include <QString>
#include <QStringList>

namespace appserver {

class ImportProblems {
public:
    static const int kListed = 100;

    // line 0: the problem has no one place (a row of the database); column 0: the
    // whole line.
    void add(qint64 line, int column, const QString &columnName, const QString &message);
    bool isEmpty() const { return m_count == 0; }
    qint64 count() const { return m_count; }
    // The first kListed problems found, in the file's order (those of no line last).
    QStringList listed() const;

private:
    struct Listed {
        qint64 line;
        int column;
        QString text;
    };
    QList<Listed> m_listed;
    qint64 m_count = 0;
};

struct ImportReport {
    QString kind;
    QString table;
    bool dryRun = false;
    qint64 read = 0;
    qint64 added = 0;
    qint64 changed = 0;
    qint64 unchanged = 0;
    qint64 deleted = 0;
    ImportProblems problems;

    bool succeeded() const { return problems.isEmpty(); }
    // The report in Portuguese, one item a line.
    QString text() const;
};

} // namespace appserver
