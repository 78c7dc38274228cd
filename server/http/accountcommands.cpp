/*
 * Carries out one parsed account command against the database through Accounts and builds the
 * Portuguese text that reports it. The user name is checked once before dispatch, a rights change
 * is built from the command's optional role and branch texts, and the list command renders one
 * aligned row per user. Errors from the checks and from Accounts propagate as thrown exceptions,
 * so only a success yields text.
 */
#include "accountcommands.h"

#include "accounts.h"
#include "passwordinput.h"
#include "servererror.h"

#include <QDateTime>

namespace appserver::http {

namespace {

RightsChange rightsOf(const QSqlDatabase &db, const AccountCommand &command)
{
    // A part left empty in the command stays unset in the change, so applyRights leaves that part
    // of the user untouched; branch text goes through parseBranchScope, which checks that each
    // code exists.
    RightsChange change;
    if (!command.role.isEmpty())
        change.role = roleFromName(command.role);
    if (!command.branches.isEmpty())
        change.branches = parseBranchScope(db, command.branches);
    return change;
}

QString scopeText(const QStringList &branches)
{
    // An empty scope means every branch, as in RightsChange and Session.
    return branches.isEmpty() ? QStringLiteral("todas as filiais") : branches.join(QLatin1Char(' '));
}

QString stateText(const UserSummary &user)
{
    if (!user.active)
        return QStringLiteral("desativado");
    // lockedUntil is in seconds since 1970 and is shown as a local date and time.
    if (user.lockedUntil > 0)
        return QStringLiteral("bloqueado até %1")
            .arg(QDateTime::fromSecsSinceEpoch(user.lockedUntil).toString(QStringLiteral("dd/MM/yyyy HH:mm")));
    return QStringLiteral("ativo");
}

// One line a user, in columns a terminal shows well.
QString userList(const QList<UserSummary> &users)
{
    if (users.isEmpty())
        return QStringLiteral("Nenhum usuário cadastrado.\n");
    // Negative field widths left-align and pad, so a 5-letter name is followed by 25 spaces to
    // fill its 30 columns, keeping each header above its column.
    QString text = QStringLiteral("%1 %2 %3 %4 %5 %6\n")
                       .arg(QStringLiteral("USUÁRIO"), -30)
                       .arg(QStringLiteral("PAPEL"), -10)
                       .arg(QStringLiteral("SITUAÇÃO"), -28)
                       .arg(QStringLiteral("ÚLTIMA ENTRADA"), -16)
                       .arg(QStringLiteral("SESSÕES"), -7)
                       .arg(QStringLiteral("FILIAIS"));
    for (const UserSummary &user : users)
        text += QStringLiteral("%1 %2 %3 %4 %5 %6\n")
                    .arg(user.name, -30)
                    .arg(roleName(user.role), -10)
                    .arg(stateText(user), -28)
                    .arg(user.lastLogin.isValid() ? user.lastLogin.toString(QStringLiteral("dd/MM/yyyy HH:mm"))
                                                  : QStringLiteral("nunca"), -16)
                    .arg(user.openSessions, -7)
                    .arg(scopeText(user.branches));
    return text;
}

} // namespace

QString runAccountCommand(const QSqlDatabase &db, const AccountCommand &command)
{
    const Accounts accounts(db);
    // Every command except List names a user; checking it here throws before any prompt or
    // database change.
    const QString user = command.kind == AccountCommand::Kind::List ? QString() : checkedUserName(command.user);
    switch (command.kind) {
    case AccountCommand::Kind::Add: {
        const RightsChange rights = rightsOf(db, command);
        // setUser returns false for an existing user, whose password it replaces and whose
        // sessions it ends, which the second message reports.
        const bool added = accounts.setUser(user, readNewPassword(user), rights);
        return added ? QStringLiteral("usuário \"%1\" cadastrado.\n").arg(user)
                     : QStringLiteral("senha do usuário \"%1\" alterada; suas sessões foram encerradas.\n").arg(user);
    }
    case AccountCommand::Kind::Set:
        accounts.setRights(user, rightsOf(db, command));
        return QStringLiteral("usuário \"%1\" alterado; suas sessões foram encerradas.\n").arg(user);
    case AccountCommand::Kind::Disable:
        accounts.setEnabled(user, false);
        return QStringLiteral("usuário \"%1\" desativado; suas sessões foram encerradas.\n").arg(user);
    case AccountCommand::Kind::Enable:
        accounts.setEnabled(user, true);
        return QStringLiteral("usuário \"%1\" ativo.\n").arg(user);
    case AccountCommand::Kind::EndSessions:
        // endSessions counts the rows before deleting them, so this reports how many existed.
        return QStringLiteral("%1 sessão(ões) do usuário \"%2\" encerrada(s).\n").arg(accounts.endSessions(user)).arg(user);
    case AccountCommand::Kind::Remove:
        accounts.removeUser(user);
        return QStringLiteral("usuário \"%1\" removido.\n").arg(user);
    case AccountCommand::Kind::List:
        return userList(accounts.users());
    case AccountCommand::Kind::None:
        break;
    }
    // Kind::None falls through to an empty text.
    return QString();
}

} // namespace appserver::http
