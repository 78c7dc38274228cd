#include "importproblems.h"

#include <algorithm>
#include <limits>

namespace appserver {

void ImportProblems::add(qint64 line, int column, const QString &columnName, const QString &message)
{
    // Counted before the cap check, so the report's "e mais" total includes problems whose text
    // was dropped.
    ++m_count;
    if (m_listed.size() >= kListed)
        return;
    QString place;
    if (line > 0 && column > 0)
        place = QStringLiteral("linha %1, coluna %2 (%3): ").arg(line).arg(column).arg(columnName);
    else if (line > 0)
        place = QStringLiteral("linha %1: ").arg(line);
    m_listed.append({line, column, place + message});
}

QStringList ImportProblems::listed() const
{
    QList<Listed> sorted = m_listed;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Listed &a, const Listed &b) {
        const qint64 lineA = a.line > 0 ? a.line : std::numeric_limits<qint64>::max();
        const qint64 lineB = b.line > 0 ? b.line : std::numeric_limits<qint64>::max();
        return lineA != lineB ? lineA < lineB : a.column < b.column;
    });
    QStringList texts;
    for (const Listed &problem : sorted)
        texts.append(problem.text);
    return texts;
}

QString ImportReport::text() const
{
    QString text = QStringLiteral("Importação de %1 (%2)%3\n").arg(kind, table,
        dryRun ? QStringLiteral(", simulação (--dry-run): nada foi gravado") : QString());
    text += QStringLiteral("  linhas lidas: %1\n").arg(read);
    if (!succeeded()) {
        text += QStringLiteral("Importação recusada: %1 %2; nada foi gravado.\n")
                    .arg(problems.count())
                    .arg(problems.count() == 1 ? QStringLiteral("problema") : QStringLiteral("problemas"));
        const QStringList listed = problems.listed();
        for (const QString &problem : listed)
            text += QStringLiteral("  %1\n").arg(problem);
        // 130 problems give 100 listed lines and "… e mais 30 problemas".
        const qint64 more = problems.count() - listed.size();
        if (more > 0)
            text += QStringLiteral("  … e mais %1 problemas.\n").arg(more);
        return text;
    }
    text += QStringLiteral("  novas: %1\n  alteradas: %2\n  sem alteração: %3\n  excluídas: %4\n")
                .arg(added).arg(changed).arg(unchanged).arg(deleted);
    return text;
}

} // namespace appserver
