/*
 * Encodes and decodes the HTTP bodies of the application protocol as CBOR maps. Each decoder reads
 * the top-level value with readSingleCbor, requires it to be a map and reads the expected keys
 * from it. A missing or mistyped key raises PacketError with a translated message naming the body.
 * Each encoder builds a map and serialises it through Bytes.
 */
#include "httpbody.h"

#include "cborinput.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>

namespace contracts::http {

namespace {

// What a body is, for the messages.
const char *const kLoginRequest = QT_TRANSLATE_NOOP("contracts", "o pedido de entrada");
const char *const kLoginAnswer = QT_TRANSLATE_NOOP("contracts", "a resposta de entrada");
const char *const kPasswordRequest = QT_TRANSLATE_NOOP("contracts", "o pedido de troca de senha");
const char *const kCallRequest = QT_TRANSLATE_NOOP("contracts", "o pedido de chamada");
const char *const kCallAnswer = QT_TRANSLATE_NOOP("contracts", "a resposta da chamada");

// One CBOR map and nothing after it.
QCborMap ReadMap(const QByteArray &body, const char *what)
{
    // A top-level value other than a map is rejected with a message naming the body, for example
    // the call request.
    const QCborValue value = readSingleCbor(body);
    if (!value.isMap())
        throw PacketError(Texts::tr("Corpo ilegível: %1 deve ser um mapa CBOR.").arg(Texts::tr(what)));
    return value.toMap();
}

QString ReadText(const QCborMap &map, const QString &key, const char *what)
{
    const QCborValue value = map.value(key);
    // A missing key and a non-text value are both reported the same way, for example a login
    // request without "password".
    if (!value.isString())
        throw PacketError(Texts::tr("Corpo ilegível: %1 sem o texto \"%2\".").arg(Texts::tr(what), key));
    return value.toString();
}

QCborArray WriteArgs(const QVariantList &args)
{
    QCborArray array;
    // Each argument is encoded with QCborValue::fromVariant, the counterpart of toVariant in
    // ReadArgs.
    for (const QVariant &arg : args)
        array.append(QCborValue::fromVariant(arg));
    return array;
}

QVariantList ReadArgs(const QCborMap &map, const char *what)
{
    const QCborValue value = map.value(QStringLiteral("args"));
    // A missing or non-array "args" is an error; an empty array gives an empty list.
    if (!value.isArray())
        throw PacketError(Texts::tr("Corpo ilegível: %1 sem a lista \"args\".").arg(Texts::tr(what)));
    QVariantList args;
    const QCborArray array = value.toArray();
    args.reserve(array.size());
    for (const QCborValue &arg : array)
        args.append(arg.toVariant());
    return args;
}

QByteArray Bytes(const QCborMap &map)
{
    return map.toCborValue().toCbor();
}

} // namespace

QByteArray encodeLogin(const Login &login)
{
    return Bytes({{QStringLiteral("user"), login.user}, {QStringLiteral("password"), login.password}});
}

Login decodeLogin(const QByteArray &body)
{
    const QCborMap map = ReadMap(body, kLoginRequest);
    return {ReadText(map, QStringLiteral("user"), kLoginRequest),
            ReadText(map, QStringLiteral("password"), kLoginRequest)};
}

QByteArray encodeSession(const Session &session)
{
    // Role and branches are written only when non-empty, and decodeSession reads their absence
    // back as empty, so a round trip keeps them.
    QCborMap map{{QStringLiteral("token"), session.token}, {QStringLiteral("expires"), session.expiresInSeconds}};
    if (!session.role.isEmpty())
        map.insert(QStringLiteral("role"), session.role);
    if (!session.branches.isEmpty())
        map.insert(QStringLiteral("branches"), QCborArray::fromStringList(session.branches));
    return Bytes(map);
}

Session decodeSession(const QByteArray &body)
{
    const QCborMap map = ReadMap(body, kLoginAnswer);
    const QCborValue expires = map.value(QStringLiteral("expires"));
    // Only a CBOR integer is accepted; a float or text "expires" fails even if it holds a number.
    if (!expires.isInteger())
        throw PacketError(Texts::tr("Corpo ilegível: a resposta de entrada sem \"expires\"."));
    Session session{ReadText(map, QStringLiteral("token"), kLoginAnswer), expires.toInteger(), QString(), {}};
    // QCborValue::toString gives an empty string for an absent or non-text role, and toArray gives
    // an empty array for absent branches, so neither is required; a non-text branch entry comes
    // back as an empty string.
    session.role = map.value(QStringLiteral("role")).toString();
    for (const QCborValue &branch : map.value(QStringLiteral("branches")).toArray())
        session.branches.append(branch.toString());
    return session;
}

QByteArray encodePasswordChange(const PasswordChange &change)
{
    return Bytes({{QStringLiteral("old"), change.oldPassword}, {QStringLiteral("new"), change.newPassword}});
}

PasswordChange decodePasswordChange(const QByteArray &body)
{
    const QCborMap map = ReadMap(body, kPasswordRequest);
    return {ReadText(map, QStringLiteral("old"), kPasswordRequest), ReadText(map, QStringLiteral("new"), kPasswordRequest)};
}

QByteArray encodeCallRequest(const QVariantList &args)
{
    return Bytes({{QStringLiteral("args"), WriteArgs(args)}});
}

QVariantList decodeCallRequest(const QByteArray &body)
{
    return ReadArgs(ReadMap(body, kCallRequest), kCallRequest);
}

QByteArray encodeCallAnswer(const CallAnswer &answer)
{
    return Bytes({{QStringLiteral("result"), QCborValue::fromVariant(answer.result)},
                  {QStringLiteral("args"), WriteArgs(answer.args)}});
}

CallAnswer decodeCallAnswer(const QByteArray &body)
{
    const QCborMap map = ReadMap(body, kCallAnswer);
    const QCborValue result = map.value(QStringLiteral("result"));
    // The result must be a CBOR map; toVariant turns it into a QVariantMap.
    if (!result.isMap())
        throw PacketError(Texts::tr("Corpo ilegível: a resposta da chamada sem \"result\"."));
    return {result.toVariant(), ReadArgs(map, kCallAnswer)};
}

QByteArray encodeHealth(const Health &health)
{
    // "status" is always "ok".
    return Bytes({{QStringLiteral("status"), QStringLiteral("ok")},
                  {QStringLiteral("database"), health.database},
                  {QStringLiteral("schema"), health.schema}});
}

QByteArray encodeMessage(const QString &message)
{
    return Bytes({{QStringLiteral("message"), message}});
}

QString decodeMessage(const QByteArray &body)
{
    const QCborValue value = readSingleCbor(body);
    // A body that is not a map, or a map without a text "message", gives an empty string instead
    // of an error.
    if (!value.isMap())
        return QString();
    const QCborValue message = value.toMap().value(QStringLiteral("message"));
    return message.isString() ? message.toString() : QString();
}

} // namespace contracts::http
