/*
 * Keeps user accounts, branch scopes, login failures and sessions in database tables, and
 * implements login, token lookup and password change over them. Every method that changes a user
 * validates the name, opens a write transaction, checks that the user exists where needed, writes,
 * then commits. Changing a password, rights or the enabled state also deletes the user's sessions.
 * Login checks the failure lock first, then the password against the stored or decoy hash, then
 * the active flag, and only then creates a session. A token leaves here only once, in the returned
 * Session; the database holds only its SHA-256 hex.
 */
#include "accounts.h"

#include "arguments.h"
#include "passwordhash.h"
#include "servererror.h"
#include "sqlsupport.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRandomGenerator>
#include <QSet>
#include <QSqlQuery>
#include <iterator>

static void initAccountsResources()
{
    // The resources live in a static library: register them explicitly.
    Q_INIT_RESOURCE(accounts);
}

namespace appserver::http {

namespace {

// 256 bits as eight 32-bit words, the unit QRandomGenerator fills.
const int kTokenWords = 256 / 32;
const int kAddressLength = 64;   // FALHALOGIN.DSENDERECO

QString newToken()
{
    quint32 words[kTokenWords];
    QRandomGenerator::system()->generate(std::begin(words), std::end(words));
    const QByteArray bytes(reinterpret_cast<const char *>(words), sizeof(words));
    // 32 bytes encode to 43 base64url characters once the trailing "=" is dropped; the URL
    // alphabet uses "-" and "_" instead of "+" and "/".
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString tokenHash(const QString &token)
{
    // Hex SHA-256, 64 characters; a token always maps to the same key, which is what logout,
    // userForToken and changePassword look up.
    return QString::fromLatin1(QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256).toHex());
}

// Verified against when the user does not exist, so that an unknown name costs the same
// Argon2id work as a wrong password.
const QString &decoyHash()
{
    // Computed once, on first use, so the first unknown-name login also pays this hashing cost.
    static const QString hash = hashPassword(QStringLiteral("usuario-inexistente"));
    return hash;
}

qint64 nowSeconds()
{
    return QDateTime::currentSecsSinceEpoch();
}

// The passwords the policy refuses as too common (lines of commonpasswords.txt), in
// lower case.
const QSet<QString> &commonPasswords()
{
    // Built once per process; blank lines and lines starting with "#" are skipped. If the resource
    // cannot be opened the set stays empty and the commonness check passes every password.
    static const QSet<QString> passwords = [] {
        initAccountsResources();
        QSet<QString> read;
        QFile file(QStringLiteral(":/accounts/commonpasswords.txt"));
        if (file.open(QIODevice::ReadOnly | QIODevice::Text))
            for (const QByteArray &line : file.readAll().split('\n'))
                if (!line.trimmed().isEmpty() && !line.startsWith('#'))
                    read.insert(QString::fromUtf8(line.trimmed()).toLower());
        return read;
    }();
    return passwords;
}

} // namespace

QString checkedUserName(const QString &name)
{
    // Surrounding spaces are dropped so " ana " and "ana" are the same user; the 30-character
    // limit applies after trimming.
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        throw ServerError(QStringLiteral("Informe o nome do usuário."));
    if (trimmed.size() > Accounts::kMaxUserNameLength)
        throw ServerError(QStringLiteral("O nome do usuário deve ter no máximo %1 caracteres.")
                              .arg(Accounts::kMaxUserNameLength));
    for (const QChar c : trimmed)
        if (c.category() == QChar::Other_Control)
            throw ServerError(QStringLiteral("O nome do usuário contém caracteres não permitidos."));
    return trimmed;
}

void checkPasswordPolicy(const QString &user, const QString &password)
{
    // size() counts UTF-16 units, so a character outside the Basic Multilingual Plane counts twice
    // toward the minimum of 12.
    if (password.size() < Accounts::kMinPasswordLength)
        throw PasswordRefused(ServerTexts::tr("A senha deve ter pelo menos %1 caracteres.").arg(Accounts::kMinPasswordLength));
    // Both sides are trimmed and compared case-insensitively, so "  Ana " is refused as the
    // password of user "ana".
    if (password.trimmed().compare(user.trimmed(), Qt::CaseInsensitive) == 0)
        throw PasswordRefused(ServerTexts::tr("A senha não pode ser o nome do usuário."));
    // Lowercased but not trimmed, to match the lowercased list entries.
    if (commonPasswords().contains(password.toLower()))
        throw PasswordRefused(ServerTexts::tr("Essa senha é comum demais e seria adivinhada; escolha outra."));
}

QStringList parseBranchScope(const QSqlDatabase &db, const QString &codes)
{
    const Selection selection = parseSelection(codes.trimmed(), kBranches);
    // "T" yields the empty list meaning every branch, whatever parseSelection made of it.
    if (codes.trimmed() == QLatin1String("T"))
        return {};
    if (selection.codes.isEmpty())
        throw ServerError(QStringLiteral("Informe as filiais do escopo: T (todas) ou códigos entre \"_\" "
                                         "(ex.: _0001_0002_)."));
    // Each code needs a FILIAL row; a null scalar means none, and the first missing code is named
    // in the error.
    for (const QString &code : selection.codes)
        if (scalar(db, QStringLiteral("SELECT 1 FROM FILIAL WHERE CDFILIAL = ?"), {code}).isNull())
            throw ServerError(QStringLiteral("Filial não cadastrada: \"%1\".").arg(code));
    return selection.codes;
}

Accounts::Accounts(const QSqlDatabase &db) : m_db(db)
{
}

QString Accounts::storedHash(const QString &name) const
{
    return scalar(m_db, QStringLiteral("SELECT DSHASHSENHA FROM USUARIO WHERE NMUSUARIO = ?"), {name}).toString();
}

void Accounts::requireUser(const QString &name) const
{
    // An empty or missing hash is taken as no such user.
    if (storedHash(name).isEmpty())
        throw ServerError(QStringLiteral("Usuário não cadastrado: \"%1\".").arg(name));
}

void Accounts::applyRights(const QString &name, const RightsChange &rights) const
{
    // Each part is written only when present; an absent branches part leaves USUARIOFILIAL as it
    // is.
    if (rights.role)
        execSql(m_db, QStringLiteral("UPDATE USUARIO SET CDPAPEL = ? WHERE NMUSUARIO = ?"), {roleName(*rights.role), name});
    if (!rights.branches)
        return;
    // Old scope rows go first so the new list replaces them; an empty list stops here with no
    // rows, which userForToken reads as unscoped.
    execSql(m_db, QStringLiteral("DELETE FROM USUARIOFILIAL WHERE NMUSUARIO = ?"), {name});
    if (rights.branches->isEmpty())
        return;
    QSqlQuery insert = prepareQuery(m_db, QStringLiteral("INSERT INTO USUARIOFILIAL (NMUSUARIO, CDFILIAL) VALUES (?, ?)"));
    QVariantList users;
    QVariantList branches;
    for (const QString &branch : *rights.branches) {
        users.append(name);
        branches.append(branch);
    }
    // One batch of two parallel columns, one row per branch: branches 0001 and 0002 give rows
    // (name, 0001) and (name, 0002).
    execBatch(insert, {users, branches});
}

bool Accounts::setUser(const QString &name, const QString &password, const RightsChange &rights) const
{
    const QString user = checkedUserName(name);
    checkPasswordPolicy(user, password);
    // Hashed before the transaction begins, so the write transaction is not held open during the
    // Argon2id work.
    const QString hash = hashPassword(password);
    Transaction transaction(m_db, Transaction::Kind::Write);
    // Existence is decided inside the write transaction, together with the insert or update it
    // selects.
    const bool isNew = storedHash(user).isEmpty();
    if (isNew) {
        // New users start as Comprador; applyRights below overrides the role when the change gives
        // one.
        execSql(m_db, QStringLiteral("INSERT INTO USUARIO (NMUSUARIO, DSHASHSENHA, DTCRIACAO, CDPAPEL)"
                                     " VALUES (?, ?, CURRENT_TIMESTAMP, ?)"),
                {user, hash, roleName(Role::Comprador)});
    } else {
        execSql(m_db, QStringLiteral("UPDATE USUARIO SET DSHASHSENHA = ? WHERE NMUSUARIO = ?"), {hash, user});
        execSql(m_db, QStringLiteral("DELETE FROM SESSAO WHERE NMUSUARIO = ?"), {user});
    }
    applyRights(user, rights);
    transaction.commit();
    return isNew;
}

void Accounts::setRights(const QString &name, const RightsChange &rights) const
{
    const QString user = checkedUserName(name);
    Transaction transaction(m_db, Transaction::Kind::Write);
    requireUser(user);
    applyRights(user, rights);
    execSql(m_db, QStringLiteral("DELETE FROM SESSAO WHERE NMUSUARIO = ?"), {user});
    transaction.commit();
}

void Accounts::setEnabled(const QString &name, bool enabled) const
{
    const QString user = checkedUserName(name);
    Transaction transaction(m_db, Transaction::Kind::Write);
    requireUser(user);
    execSql(m_db, QStringLiteral("UPDATE USUARIO SET IDATIVO = ? WHERE NMUSUARIO = ?"),
            {enabled ? QStringLiteral("S") : QStringLiteral("N"), user});
    // Enabling deletes the name's failure rows, lifting a per-name lock at once; disabling deletes
    // the sessions, besides userForToken's own IDATIVO check.
    if (enabled)
        execSql(m_db, QStringLiteral("DELETE FROM FALHALOGIN WHERE NMUSUARIO = ?"), {user});
    else
        execSql(m_db, QStringLiteral("DELETE FROM SESSAO WHERE NMUSUARIO = ?"), {user});
    transaction.commit();
}

qint64 Accounts::endSessions(const QString &name) const
{
    const QString user = checkedUserName(name);
    Transaction transaction(m_db, Transaction::Kind::Write);
    requireUser(user);
    // Counts every session row of the user, expired ones included, within the same transaction as
    // the deletion.
    const qint64 ended = scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM SESSAO WHERE NMUSUARIO = ?"), {user}).toLongLong();
    execSql(m_db, QStringLiteral("DELETE FROM SESSAO WHERE NMUSUARIO = ?"), {user});
    transaction.commit();
    return ended;
}

void Accounts::removeUser(const QString &name) const
{
    const QString user = checkedUserName(name);
    Transaction transaction(m_db, Transaction::Kind::Write);
    requireUser(user);
    // Dependent rows are deleted first and USUARIO last.
    for (const char *table : {"SESSAO", "USUARIOFILIAL", "FALHALOGIN", "USUARIO"})
        execSql(m_db, QStringLiteral("DELETE FROM %1 WHERE NMUSUARIO = ?").arg(QLatin1String(table)), {user});
    transaction.commit();
}

QStringList Accounts::branchesOf(const QString &name) const
{
    QStringList branches;
    QSqlQuery query = execSql(m_db, QStringLiteral("SELECT CDFILIAL FROM USUARIOFILIAL WHERE NMUSUARIO = ?"
                                                   " ORDER BY CDFILIAL"), {name});
    while (query.next())
        branches.append(query.value(0).toString());
    return branches;
}

QList<UserSummary> Accounts::users() const
{
    const qint64 now = nowSeconds();
    QList<UserSummary> list;
    // Only sessions expiring after now count as open.
    QSqlQuery query = execSql(m_db, QStringLiteral(
        "SELECT u.NMUSUARIO, u.CDPAPEL, u.IDATIVO, u.DTULTLOGIN,"
        " (SELECT COUNT(*) FROM SESSAO s WHERE s.NMUSUARIO = u.NMUSUARIO AND s.NREXPIRACAO > ?)"
        " FROM USUARIO u ORDER BY u.NMUSUARIO"), {now});
    while (query.next()) {
        UserSummary user;
        user.name = query.value(0).toString();
        // A role name that maps to no role is shown as Consulta.
        user.role = roleFromName(query.value(1).toString()).value_or(Role::Consulta);
        user.active = query.value(2).toString() == QLatin1String("S");
        user.lastLogin = query.value(3).toDateTime();
        user.openSessions = query.value(4).toLongLong();
        list.append(user);
    }
    // Branches and lock state come from further queries per user, after the list query has been
    // read to its end.
    for (UserSummary &user : list) {
        user.branches = branchesOf(user.name);
        // An empty client checks only the per-name count.
        user.lockedUntil = lockedUntil(user.name, QString(), now);
    }
    return list;
}

qint64 Accounts::lockedUntil(const QString &name, const QString &client, qint64 now) const
{
    // With the 900-second window: now=10000 gives since=9100; ten name failures in that span, the
    // latest at 9800, give until=10700, so the lock lasts 700 more seconds.
    const qint64 since = now - kLockWindowSeconds;
    qint64 until = 0;
    const auto check = [&](const char *column, const QString &value, int limit) {
        QSqlQuery query = execSql(m_db, QStringLiteral("SELECT COUNT(*), MAX(NRMOMENTO) FROM FALHALOGIN"
                                                       " WHERE %1 = ? AND NRMOMENTO > ?").arg(QLatin1String(column)),
                                  {value, since});
        // MAX(NRMOMENTO) is the latest failure and the lock ends one window after it; of the name
        // and address checks the later end wins.
        if (query.next() && query.value(0).toLongLong() >= limit)
            until = qMax(until, query.value(1).toLongLong() + kLockWindowSeconds);
    };
    // Cut to 30 characters as recordFailure stores it, so an overlong name still matches its own
    // rows.
    check("NMUSUARIO", name.left(kMaxUserNameLength), kLockFailuresPerName);
    if (!client.isEmpty())
        check("DSENDERECO", client.left(kAddressLength), kLockFailuresPerAddress);
    // An end already in the past yields 0, meaning not locked.
    return until > now ? until : 0;
}

void Accounts::recordFailure(const QString &name, const QString &client, qint64 now) const
{
    // Rows outside the window are pruned on each failure; lockedUntil ignores them anyway.
    execSql(m_db, QStringLiteral("DELETE FROM FALHALOGIN WHERE NRMOMENTO <= ?"), {now - kLockWindowSeconds});
    execSql(m_db, QStringLiteral("INSERT INTO FALHALOGIN (NMUSUARIO, DSENDERECO, NRMOMENTO) VALUES (?, ?, ?)"),
            {name.left(kMaxUserNameLength), client.left(kAddressLength), now});
}

Session Accounts::newSession(const QString &name, qint64 lifetimeSeconds, qint64 now) const
{
    // Every user's expired sessions are deleted whenever any session is created.
    removeExpiredSessions(now);
    Session session;
    session.token = newToken();
    session.expiresIn = lifetimeSeconds;
    session.role = roleFromName(scalar(m_db, QStringLiteral("SELECT CDPAPEL FROM USUARIO WHERE NMUSUARIO = ?"), {name})
                                    .toString()).value_or(Role::Consulta);
    session.branches = branchesOf(name);
    // Only the hash is stored; expiry is absolute seconds, now plus the lifetime.
    execSql(m_db, QStringLiteral("INSERT INTO SESSAO (DSHASHTOKEN, NMUSUARIO, DTCRIACAO, NREXPIRACAO)"
                                 " VALUES (?, ?, CURRENT_TIMESTAMP, ?)"),
            {tokenHash(session.token), name, now + lifetimeSeconds});
    execSql(m_db, QStringLiteral("UPDATE USUARIO SET DTULTLOGIN = CURRENT_TIMESTAMP WHERE NMUSUARIO = ?"), {name});
    return session;
}

LoginOutcome Accounts::login(const QString &name, const QString &password, const QString &client,
                             qint64 lifetimeSeconds) const
{
    // Only trimmed, not validated, so any text may try to log in and still count as a failure.
    const QString user = name.trimmed();
    const qint64 now = nowSeconds();
    LoginOutcome outcome;
    // Checked before the password, so while locked even the right password is refused and no
    // further failure is recorded.
    if (const qint64 until = lockedUntil(user, client, now)) {
        outcome.kind = LoginOutcome::Kind::Locked;
        outcome.retryAfterSeconds = until - now;
        return outcome;
    }
    // Names over 30 characters skip the lookup; they and unknown names verify against the decoy
    // hash.
    const QString hash = user.size() <= kMaxUserNameLength ? storedHash(user) : QString();
    const bool matches = verifyPassword(hash.isEmpty() ? decoyHash() : hash, password);
    if (hash.isEmpty() || !matches) {
        // Failures for unknown names are recorded too, so guessing names still counts toward the
        // address lock.
        recordFailure(user, client, now);
        return outcome;   // refused
    }
    // Checked only after a correct password, so the Disabled outcome is returned only to a caller
    // who gave the right password.
    if (scalar(m_db, QStringLiteral("SELECT IDATIVO FROM USUARIO WHERE NMUSUARIO = ?"), {user}).toString()
        != QLatin1String("S")) {
        outcome.kind = LoginOutcome::Kind::Disabled;
        return outcome;
    }
    outcome.kind = LoginOutcome::Kind::LoggedIn;
    outcome.session = newSession(user, lifetimeSeconds, now);
    return outcome;
}

std::optional<AccessRights> Accounts::userForToken(const QString &token) const
{
    if (token.isEmpty())
        return std::nullopt;
    // Looked up by the token's hash: the database compares hashes, never the token, so
    // how long a comparison takes says nothing about the token.
    QSqlQuery query = execSql(m_db, QStringLiteral(
        "SELECT u.NMUSUARIO, u.CDPAPEL,"
        " (SELECT COUNT(*) FROM USUARIOFILIAL f WHERE f.NMUSUARIO = u.NMUSUARIO)"
        " FROM SESSAO s JOIN USUARIO u ON u.NMUSUARIO = s.NMUSUARIO"
        " WHERE s.DSHASHTOKEN = ? AND s.NREXPIRACAO > ? AND u.IDATIVO = 'S'"),
        {tokenHash(token), nowSeconds()});
    if (!query.next())
        return std::nullopt;
    AccessRights rights;
    rights.user = query.value(0).toString();
    rights.role = roleFromName(query.value(1).toString()).value_or(Role::Consulta);
    // A user without USUARIOFILIAL rows is unscoped and reaches every branch.
    rights.scoped = query.value(2).toLongLong() > 0;
    return rights;
}

void Accounts::logout(const QString &token) const
{
    // An unknown or expired token deletes nothing.
    execSql(m_db, QStringLiteral("DELETE FROM SESSAO WHERE DSHASHTOKEN = ?"), {tokenHash(token)});
}

Accounts::PasswordChange Accounts::changePassword(const QString &token, const QString &oldPassword,
                                                  const QString &newPassword) const
{
    const std::optional<AccessRights> rights = userForToken(token);
    // An invalid token and a wrong old password give the same result; the new password's policy
    // check follows only when both pass.
    if (!rights || !verifyPassword(storedHash(rights->user), oldPassword))
        return PasswordChange::WrongOldPassword;
    checkPasswordPolicy(rights->user, newPassword);
    const QString hash = hashPassword(newPassword);
    Transaction transaction(m_db, Transaction::Kind::Write);
    execSql(m_db, QStringLiteral("UPDATE USUARIO SET DSHASHSENHA = ? WHERE NMUSUARIO = ?"), {hash, rights->user});
    // Every other session of the user ends; the one presenting this token stays valid.
    execSql(m_db, QStringLiteral("DELETE FROM SESSAO WHERE NMUSUARIO = ? AND DSHASHTOKEN <> ?"),
            {rights->user, tokenHash(token)});
    transaction.commit();
    return PasswordChange::Changed;
}

void Accounts::removeExpiredSessions(qint64 now) const
{
    // Removes sessions expiring at or before now, the same ones userForToken's strict comparison
    // already ignores.
    execSql(m_db, QStringLiteral("DELETE FROM SESSAO WHERE NREXPIRACAO <= ?"), {now});
}

} // namespace appserver::http
