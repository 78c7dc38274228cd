#pragma once
// Who may do what on the application server: the caller's role and branch scope, checked
// by the methods themselves so that every front (in-process, HTTP) enforces the same.
//
//   consulta    getParamGeral, getFilial, GetValidReForFil
//   comprador   also CadAutoAtende, and DesfazCadAuto of the runs it made
//   supervisor  also DesfazCadAuto of anyone's run
//
// A scoped user works on its branches only (USUARIOFILIAL): getFilial lists only them,
// the branch all-flag means every branch of the scope within the chosen regions, and a
// branch list or a run to undo that reaches outside is refused. No scope: every branch.
// In-process the one local user has every right.

#include "servererror.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

namespace appserver {

enum class Role { Consulta, Comprador, Supervisor };

QString roleName(Role role);
// The role of a name ("consulta", "comprador", "supervisor"); nothing for another text.
std::optional<Role> roleFromName(const QString &name);
QStringList roleNames();

struct AccessRights {
    Role role = Role::Supervisor;
    QString user;          // whose scope, and the author checked on an undo
    bool scoped = false;   // the user has a branch scope

    static AccessRights everything() { return {}; }
    bool mayWrite() const { return role != Role::Consulta; }
    bool mayUndoOthers() const { return role == Role::Supervisor; }
};

// A call the caller's role or scope does not allow; nothing was changed. The HTTP front
// answers it with 403.
class AccessDenied : public ServerError {
public:
    using ServerError::ServerError;
};

// Throws AccessDenied with the message, its last free argument the first few codes found
// by "SELECT <column> <outside>" (a FROM ... WHERE of the codes outside the caller's
// scope, with its values), when there are any.
void requireNoneOutsideScope(const QSqlDatabase &db, const QString &column, const QString &outside,
                             const QVariantList &values, const QString &message);

} // namespace appserver
