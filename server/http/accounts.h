#pragma once
// The users of the HTTP application server, their rights and their sessions, kept in the
// database (USUARIO, USUARIOFILIAL, SESSAO, FALHALOGIN) so that every app server on the
// same database knows them.
//
// Passwords are stored only as Argon2id hashes; a session token is 256 random bits handed
// to the client once and stored only as its SHA-256, looked up by that hash. Nothing here
// ever writes a password or a token to a log.
//
// Failed logins are counted per name and per client address: 10 for one name, or 50 from
// one address, within 15 minutes lock further logins for it (even with the right
// password) until 15 minutes after its last failure.

#include "accessrights.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

namespace appserver::http {

struct Session {
    QString token;           // base64url of 32 random bytes
    qint64 expiresIn = 0;    // seconds from now
    Role role = Role::Comprador;
    QStringList branches;    // the user's scope; empty: every branch
};

struct LoginOutcome {
    enum class Kind { LoggedIn, Refused, Disabled, Locked };
    Kind kind = Kind::Refused;
    Session session;              // when logged in
    qint64 retryAfterSeconds = 0; // when locked
};

// A user as --list-users shows it.
struct UserSummary {
    QString name;
    Role role = Role::Comprador;
    QStringList branches;
    bool active = true;
    qint64 lockedUntil = 0;   // seconds since 1970; 0 when not locked
    QDateTime lastLogin;      // invalid when never
    qint64 openSessions = 0;
};

// What a user's rights become: each part only when given.
struct RightsChange {
    std::optional<Role> role;
    std::optional<QStringList> branches;   // empty list: every branch
};

class Accounts {
public:
    static const int kMaxUserNameLength = 30;
    static const int kMinPasswordLength = 12;
    static const int kLockFailuresPerName = 10;
    static const int kLockFailuresPerAddress = 50;
    static const qint64 kLockWindowSeconds = 15 * 60;

    explicit Accounts(const QSqlDatabase &db);

    // Adds the user (a comprador unless the change says otherwise), or replaces the
    // password of an existing one, whose sessions then end. True when the user was new.
    // Throws ServerError on a bad name, a password the policy refuses, unknown branches,
    // or a database error.
    bool setUser(const QString &name, const QString &password, const RightsChange &rights = {}) const;
    // Changes role or scope of an existing user; the user's sessions end.
    void setRights(const QString &name, const RightsChange &rights) const;
    // Disabling ends the user's sessions and refuses its logins; enabling also lifts a
    // lock of failed logins.
    void setEnabled(const QString &name, bool enabled) const;
    // Ends the user's sessions; how many there were.
    qint64 endSessions(const QString &name) const;
    // Removes the user with its sessions and scope; what it wrote keeps its name.
    void removeUser(const QString &name) const;
    QList<UserSummary> users() const;

    // A session when the name and password match, the user is active and not locked.
    // An unknown user and a wrong password are the same refusal, about as slow.
    LoginOutcome login(const QString &name, const QString &password, const QString &client,
                       qint64 lifetimeSeconds) const;

    // The user of a live session with this token, with its rights; nothing when the token
    // is unknown or its session expired.
    std::optional<AccessRights> userForToken(const QString &token) const;
    // Ends the session of the token.
    void logout(const QString &token) const;

    enum class PasswordChange { Changed, WrongOldPassword };
    // Changes the password of the token's user when the old one matches; the user's other
    // sessions end. Throws PasswordRefused when the new password is refused by the policy.
    PasswordChange changePassword(const QString &token, const QString &oldPassword, const QString &newPassword) const;

private:
    QString storedHash(const QString &name) const;
    void removeExpiredSessions(qint64 now) const;
    void requireUser(const QString &name) const;
    void applyRights(const QString &name, const RightsChange &rights) const;
    QStringList branchesOf(const QString &name) const;
    qint64 lockedUntil(const QString &name, const QString &client, qint64 now) const;
    void recordFailure(const QString &name, const QString &client, qint64 now) const;
    Session newSession(const QString &name, qint64 lifetimeSeconds, qint64 now) const;

    QSqlDatabase m_db;
};

// A new password the policy refuses.
class PasswordRefused : public ServerError {
public:
    using ServerError::ServerError;
};

// Throws ServerError with a Portuguese message when the name cannot be a user name.
QString checkedUserName(const QString &name);
// Throws PasswordRefused with a message when the password is too short, is the
// user's name or is one of the most common passwords.
void checkPasswordPolicy(const QString &user, const QString &password);
// A branch scope from the command line: "T" for every branch (an empty list), or a
// selection string of existing branch codes ("_0001_0002_"). Throws ServerError.
QStringList parseBranchScope(const QSqlDatabase &db, const QString &codes);

} // namespace appserver::http
