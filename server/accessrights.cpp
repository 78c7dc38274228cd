/*
 * Names the three roles and backs the check that refuses a call reaching outside the caller's
 * branch scope. requireNoneOutsideScope first counts the offending codes. Only when there are some
 * does it read the first kCodesNamed of them in order, so the refusal names a few codes and says
 * how many more there are.
 */
#include "accessrights.h"

#include "sqlsupport.h"

#include <QSqlQuery>

namespace appserver {

namespace {

// Also used as the LIMIT of the query that reads the codes, so the codes read and the codes named
// stay in step.
constexpr int kCodesNamed = 5;

// "0001", "0002", "0003" e mais 2
QString firstCodes(const QStringList &codes, qint64 total)
{
    QStringList quoted;
    for (const QString &code : codes.mid(0, kCodesNamed))
        quoted.append(QLatin1Char('"') + code + QLatin1Char('"'));
    QString text = quoted.join(QStringLiteral(", "));
    // Example: 8 codes found and 5 quoted adds " e mais 3".
    if (total > quoted.size())
        text += ServerTexts::tr(" e mais %1").arg(total - quoted.size());
    return text;
}

} // namespace

QString roleName(Role role)
{
    switch (role) {
    case Role::Consulta: return QStringLiteral("consulta");
    case Role::Comprador: return QStringLiteral("comprador");
    case Role::Supervisor: return QStringLiteral("supervisor");
    }
    // Reached only for a value outside the enum; it gives empty text.
    return QString();
}

std::optional<Role> roleFromName(const QString &name)
{
    // Trimmed and matched case-insensitively: " Supervisor " reads as Role::Supervisor.
    for (Role role : {Role::Consulta, Role::Comprador, Role::Supervisor})
        if (name.trimmed().compare(roleName(role), Qt::CaseInsensitive) == 0)
            return role;
    return std::nullopt;
}

QStringList roleNames()
{
    return {roleName(Role::Consulta), roleName(Role::Comprador), roleName(Role::Supervisor)};
}


void requireNoneOutsideScope(const QSqlDatabase &db, const QString &column, const QString &outside,
                             const QVariantList &values, const QString &message)
{
    // outside is appended right after the select list, so it must start with its own space and
    // FROM.
    const qint64 count = scalar(db, QStringLiteral("SELECT COUNT(*)") + outside, values).toLongLong();
    if (count == 0)
        return;
    QStringList codes;
    QSqlQuery first = execSql(db, QStringLiteral("SELECT %1").arg(column) + outside
                                      + QStringLiteral(" ORDER BY %1 LIMIT %2").arg(column).arg(kCodesNamed),
                              values);
    while (first.next())
        codes.append(first.value(0).toString());
    throw AccessDenied(message.arg(firstCodes(codes, count)));
}

} // namespace appserver
