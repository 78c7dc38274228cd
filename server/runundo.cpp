/*
 * Undoes one logged automatic-registration run. takeBack first checks that the log entry exists,
 * is not already undone and has a history, that the caller may undo it, and that every pair of the
 * run's scope still carries the run's number. It then restores the replaced pairs from
 * LOGCADAUTOSUBST, deletes the pairs the run inserted, compares both counts with the log and marks
 * the entry undone. The helpers at the top word the refusals, naming the later runs by number and
 * summing up the pairs changed by other means.
 */
#include "runundo.h"

#include "pairscope.h"
#include "servererror.h"
#include "sqlsupport.h"

#include <QDateTime>
#include <QStringList>

#include <map>

namespace appserver {

namespace {

// Later runs named one by one in a refusal; past them the rest are summed up.
const int kNamedLaterRuns = 5;

QString pairCount(qint64 count)
{
    // Gives "1 par" for one and "N pares" otherwise.
    return count == 1 ? ServerTexts::tr("1 par") : ServerTexts::tr("%1 pares").arg(count);
}

// "120 pares foram alterados" / "1 par foi alterado", the participle agreeing.
QString pairsWere(qint64 count, const QString &singular, const QString &plural)
{
    return count == 1 ? ServerTexts::tr("1 par foi %1").arg(singular)
                      : ServerTexts::tr("%1 pares foram %2").arg(count).arg(plural);
}

// The later runs that hold pairs of the run, most recent first: "pela execução 5", or
// "pelas execuções 7 (30 pares) e 5 (120 pares)".
QString byLaterRuns(const std::map<qint64, qint64> &pairsByRun)
{
    // A single later run is named without a pair count.
    if (pairsByRun.size() == 1)
        return ServerTexts::tr("pela execução %1").arg(pairsByRun.begin()->first);
    QStringList named;
    qint64 othersPairs = 0;
    int others = 0;
    // Iterating the ordered map in reverse gives the highest run number first.
    for (auto run = pairsByRun.crbegin(); run != pairsByRun.crend(); ++run) {
        if (named.size() < kNamedLaterRuns) {
            named.append(QStringLiteral("%1 (%2)").arg(run->first).arg(pairCount(run->second)));
        } else {
            ++others;
            othersPairs += run->second;
        }
    }
    // With runs 3, 5, 7, 8, 9, 10 and 11, the named runs are 11, 10, 9, 8 and 7, followed by "mais
    // 2 (...)" for runs 5 and 3.
    if (others > 0)
        named.append(ServerTexts::tr("mais %1 (%2)")
                         .arg(others == 1 ? ServerTexts::tr("1 execução") : ServerTexts::tr("%1 execuções").arg(others))
                         .arg(pairCount(othersPairs)));
    // The last entry is split off so it joins with "e". With two runs, the rest is just the higher
    // one.
    const QString last = named.takeLast();
    return ServerTexts::tr("pelas execuções %1 e %2").arg(named.join(QStringLiteral(", ")), last);
}

QString changedAfterMessage(qint64 number, const std::map<qint64, qint64> &pairsByLaterRun, qint64 changedOutside)
{
    QStringList reasons;
    // The later runs' pairs are summed for the sentence; the per-run counts go to byLaterRuns.
    if (!pairsByLaterRun.empty()) {
        qint64 total = 0;
        for (const auto &run : pairsByLaterRun)
            total += run.second;
        reasons.append(ServerTexts::tr("%1 depois %2")
                           .arg(pairsWere(total, ServerTexts::tr("alterado"), ServerTexts::tr("alterados")),
                                byLaterRuns(pairsByLaterRun)));
    }
    if (changedOutside > 0)
        reasons.append(ServerTexts::tr("%1 fora do cadastramento automático")
                           .arg(pairsWere(changedOutside, ServerTexts::tr("alterado ou excluído"),
                                          ServerTexts::tr("alterados ou excluídos"))));
    // One or both reasons, joined by "; ".
    return ServerTexts::tr("Não é possível desfazer a execução %1: %2.").arg(number).arg(reasons.join(QStringLiteral("; ")));
}

// A TIMESTAMP as the user reads it. SQLite hands it over as the text it stored,
// PostgreSQL as a date and time.
QString displayTime(const QVariant &value)
{
    // On PostgreSQL the value converts directly. Otherwise the stored text is parsed as ISO. If
    // both fail, the raw text is shown.
    QDateTime time = value.toDateTime();
    if (!time.isValid())
        time = QDateTime::fromString(value.toString(), Qt::ISODate);
    //: Date and time format of QDateTime::toString.
    return time.isValid() ? time.toString(ServerTexts::tr("dd/MM/yyyy HH:mm:ss")) : value.toString();
}

} // namespace

RunUndo::RunUndo(const QSqlDatabase &db, qint64 number) : m_db(db), m_number(number)
{
}

qint64 RunUndo::takeBack(const QString &user, const AccessRights &rights) const
{
    // Runs before requireAllowed, so an unknown or already undone number is reported before the
    // author is looked up.
    const LoggedRun run = requireUndoable();
    requireAllowed(rights);
    const SqlCondition scope = scopePairs();
    // Everything is checked before the first write.
    requireUnchangedSince(scope, run.pairs);
    // Replaced pairs first: they get back the number of the run before, so that the
    // pairs of the scope still carrying this run's number are the ones it inserted.
    const qint64 restored = run.replaced > 0 ? restoreReplaced() : 0;
    const qint64 deleted = run.inserted > 0 ? deleteInserted(scope) : 0;
    // Restored rows must equal QTSUBSTITUIDOS and deleted rows must equal QTNOVOS. On a mismatch
    // the error names both pairs of counts, and the run is not marked undone.
    if (restored != run.replaced || deleted != run.inserted)
        throw ServerError(ServerTexts::tr("O histórico da execução %1 não confere com os pares cadastrados "
                                          "(%2 substituídos e %3 novos registrados; %4 e %5 encontrados); "
                                          "nada foi desfeito.")
                              .arg(m_number).arg(run.replaced).arg(run.inserted).arg(restored).arg(deleted));
    markUndone(user);
    // The number of pairs touched.
    return restored + deleted;
}

void RunUndo::requireAllowed(const AccessRights &rights) const
{
    const QString author =
        scalar(m_db, QStringLiteral("SELECT NMUSUARIO FROM LOGCADAUTO WHERE NRLOGCADAUTO = ?"), {m_number}).toString();
    // Without the right to undo others' runs, only the run's author may undo it.
    if (!rights.mayUndoOthers() && author != rights.user)
        throw AccessDenied(ServerTexts::tr("A execução %1 foi feita por \"%2\"; somente um supervisor desfaz a execução "
                                           "de outro usuário. Nada foi desfeito.").arg(m_number).arg(author));
    // A caller without a branch scope skips the branch check.
    if (!rights.scoped)
        return;
    // Finds the branches logged for the run that have no USUARIOFILIAL row for this user.
    const QString outside = QStringLiteral(" FROM LOGCADAUTOFIL s WHERE s.NRLOGCADAUTO = ? AND NOT EXISTS"
                                           " (SELECT 1 FROM USUARIOFILIAL u WHERE u.NMUSUARIO = ?"
                                           " AND u.CDFILIAL = s.CDFILIAL)");
    requireNoneOutsideScope(m_db, QStringLiteral("s.CDFILIAL"), outside, {m_number, rights.user},
                            ServerTexts::tr("A execução %1 cadastrou filiais fora do seu escopo de acesso: %2; nada "
                                            "foi desfeito.").arg(m_number));
}

RunUndo::LoggedRun RunUndo::requireUndoable() const
{
    QSqlQuery logged = execSql(m_db, QStringLiteral(
        "SELECT QTPARES, QTNOVOS, QTSUBSTITUIDOS, DTDESFEITO, NMUSUDESFEZ FROM LOGCADAUTO WHERE NRLOGCADAUTO = ?"),
        {m_number});
    if (!logged.next())
        throw ServerError(ServerTexts::tr("Execução %1 não encontrada: nenhum cadastramento automático tem esse número.")
                              .arg(m_number));
    // DTDESFEITO being set means an earlier undo already ran; its time and user go into the
    // message.
    if (!logged.value(3).isNull())
        throw ServerError(ServerTexts::tr("A execução %1 já foi desfeita em %2 por %3.")
                              .arg(m_number).arg(displayTime(logged.value(3)), logged.value(4).toString()));
    // A missing QTNOVOS or QTSUBSTITUIDOS marks a run logged before its history was kept.
    if (logged.value(1).isNull() || logged.value(2).isNull())
        throw ServerError(ServerTexts::tr("A execução %1 não pode ser desfeita: foi registrada antes do histórico "
                                          "das alterações (sem histórico).").arg(m_number));
    return LoggedRun{logged.value(0).toLongLong(), logged.value(1).toLongLong(), logged.value(2).toLongLong()};
}

SqlCondition RunUndo::scopePairs() const
{
    // The scope is built from the suppliers and branches logged for the run.
    return scopePairsCondition(
        m_db, {QStringLiteral("SELECT s.CDFORNECED FROM LOGCADAUTOFORN s WHERE s.NRLOGCADAUTO = ?"), {m_number}},
        {QStringLiteral("SELECT s.CDFILIAL FROM LOGCADAUTOFIL s WHERE s.NRLOGCADAUTO = ?"), {m_number}});
}

SqlCondition RunUndo::carryingThisRun(const SqlCondition &scope) const
{
    return scope.withTerm(QStringLiteral("NRLOGCADAUTO = ?"), m_number);
}

void RunUndo::requireUnchangedSince(const SqlCondition &scope, qint64 pairs) const
{
    // Every pair there and carrying this run's number: one count, no grouping.
    const SqlCondition own = carryingThisRun(scope);
    // Fast path: if the count of scope pairs still carrying this run equals QTPARES, nothing
    // changed since.
    if (scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM FORNATENDE") + own.where(), own.values).toLongLong() == pairs)
        return;
    // Otherwise who last wrote each pair of the scope, counted by run number.
    QSqlQuery writers = execSql(m_db, QStringLiteral("SELECT NRLOGCADAUTO, COUNT(*) FROM FORNATENDE") + scope.where()
                                          + QStringLiteral(" GROUP BY NRLOGCADAUTO"),
                                scope.values);
    // Suppose run 5 logged 120 pairs, and the scope now holds 100 pairs with number 5, 15 with
    // number 7 and 3 with none. Then found is 118, pairsByLaterRun is {7: 15}, and changedOutside
    // is 3 plus 120 − 118, which makes 5.
    std::map<qint64, qint64> pairsByLaterRun;
    qint64 found = 0;
    qint64 changedOutside = 0;
    while (writers.next()) {
        const qint64 count = writers.value(1).toLongLong();
        const bool numbered = !writers.value(0).isNull();
        const qint64 writer = writers.value(0).toLongLong();
        found += count;
        // Only a higher number counts as a later run.
        if (numbered && writer > m_number)
            pairsByLaterRun[writer] = count;
        else if (!numbered || writer != m_number)
            changedOutside += count;   // no run, or an earlier one: written by other means
    }
    changedOutside += pairs - found;   // pairs that are gone
    if (!pairsByLaterRun.empty() || changedOutside > 0)
        throw ServerError(changedAfterMessage(m_number, pairsByLaterRun, changedOutside));
}

qint64 RunUndo::restoreReplaced() const
{
    // Each history row puts back its pair's previous values by supplier and branch, including the
    // earlier run's number.
    return execSql(m_db, QStringLiteral(
        "UPDATE FORNATENDE SET CDPERIENTR = h.CDPERIENTR, QTDIASPRAZEXPED = h.QTDIASPRAZEXPED,"
        " DTULTALTER = h.DTULTALTER, NMUSUULTALTER = h.NMUSUULTALTER, NRLOGCADAUTO = h.NRLOGCADAUTOANT"
        " FROM LOGCADAUTOSUBST h"
        " WHERE h.NRLOGCADAUTO = ? AND FORNATENDE.CDFORNECED = h.CDFORNECED AND FORNATENDE.CDFILIAL = h.CDFILIAL"),
        {m_number}).numRowsAffected();
}

qint64 RunUndo::deleteInserted(const SqlCondition &scope) const
{
    // Runs after restoreReplaced, so the scope rows still carrying this number are exactly the
    // inserted ones.
    const SqlCondition inserted = carryingThisRun(scope);
    return execSql(m_db, QStringLiteral("DELETE FROM FORNATENDE") + inserted.where(), inserted.values)
        .numRowsAffected();
}

void RunUndo::markUndone(const QString &user) const
{
    // The time comes from the database, and requireUndoable then refuses any second undo.
    execSql(m_db, QStringLiteral("UPDATE LOGCADAUTO SET DTDESFEITO = CURRENT_TIMESTAMP, NMUSUDESFEZ = ?"
                                 " WHERE NRLOGCADAUTO = ?"),
            {user, m_number});
}

} // namespace appserver
