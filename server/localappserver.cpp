/*
 * Answers Invoke calls from a fixed table. Each entry pairs a method name with its argument count,
 * whether it writes, and a function that parses the positional arguments and calls
 * FornAtendeService. dispatch checks the name, the argument count and that the connection is open,
 * then builds a service for the call from the user and rights. invokeChecked wraps the value, or
 * any failure, in the result envelope and lets only AccessDenied through. Invoke turns that case
 * into a failure result too.
 */
#include "localappserver.h"

#include "arguments.h"
#include "fornatendeservice.h"
#include "servererror.h"
#include "serverresult.h"
#include "sqlsupport.h"

#include <QSqlDatabase>
#include <QtGlobal>
#include <exception>
#include <functional>

namespace appserver {

const char *const LocalAppServer::DefaultConnectionName = "appServer";

namespace {

QString operatingSystemUser()
{
    // Takes the first non-blank of USER, USERNAME and LOGNAME, in that order, and falls back to
    // "servidor" when all are empty.
    for (const char *variable : {"USER", "USERNAME", "LOGNAME"}) {
        const QString name = qEnvironmentVariable(variable).trimmed();
        if (!name.isEmpty())
            return name;
    }
    return QStringLiteral("servidor");
}

// Whether a method writes, as its own type: a bool here would silently take a lambda
// written where it belongs.
enum class Access { Reads, Writes };

struct Method {
    const char *name;
    int argumentCount;
    Access access;
    // Receives arguments whose count dispatch has already checked; parsing and checking their
    // values is left to the parse functions it calls.
    std::function<QVariant(const FornAtendeService &, const QVariantList &)> run;
};

const QVector<Method> &methods()
{
    // Built once, on first use. findMethod returns pointers into it, and they stay valid for the
    // program's run.
    static const QVector<Method> table = {
        {"getParamGeral", 0, Access::Reads,
         [](const FornAtendeService &service, const QVariantList &) {
             return QVariant(service.getParamGeral());
         }},
        {"getFilial", 1, Access::Reads,
         [](const FornAtendeService &service, const QVariantList &args) {
             return QVariant(service.getFilial(parseSelection(args.at(0), kRegions)));
         }},
        {"GetValidReForFil", 5, Access::Reads,
         [](const FornAtendeService &service, const QVariantList &args) {
             return QVariant(service.getValidReForFil(parseScopeArguments(args)));
         }},
        {"CadAutoAtende", 7, Access::Writes,
         [](const FornAtendeService &service, const QVariantList &args) {
             return QVariant(service.cadAutoAtende(parseRegistrationArguments(args)));
         }},
        {"DesfazCadAuto", 1, Access::Writes,
         [](const FornAtendeService &service, const QVariantList &args) {
             return QVariant(service.desfazCadAuto(parseRunNumber(args.at(0))));
         }},
    };
    return table;
}

// An exact, case-sensitive linear search: "getfilial" is not found. Returns null for an unknown
// name.
const Method *findMethod(const QString &name)
{
    for (const Method &method : methods())
        if (name == QLatin1String(method.name))
            return &method;
    return nullptr;
}

} // namespace

LocalAppServer::LocalAppServer(const QString &connectionName, const QString &usuario, QObject *parent)
    : QObject(parent),
      m_connectionName(connectionName),
      m_usuario(usuario.trimmed().isEmpty() ? operatingSystemUser() : usuario.trimmed())
{
}

bool LocalAppServer::hasMethod(const QString &method)
{
    return findMethod(method) != nullptr;
}

bool LocalAppServer::writesData(const QString &method)
{
    const Method *found = findMethod(method);
    return found && found->access == Access::Writes;
}

int LocalAppServer::argumentCount(const QString &method)
{
    const Method *found = findMethod(method);
    return found ? found->argumentCount : -1;
}

QVariant LocalAppServer::dispatch(const QString &method, const QVariantList &args) const
{
    const Method *found = findMethod(method);
    if (!found)
        throw ServerError(ServerTexts::tr("Método desconhecido no servidor de aplicação: \"%1\".").arg(method.left(60)));
    if (args.size() != found->argumentCount)
        throw ServerError(ServerTexts::tr("Número de argumentos inválido para o método %1: esperados %2, recebidos %3.")
                              .arg(method).arg(found->argumentCount).arg(args.size()));
    // Passing false looks the connection up without opening it, so a closed connection is reported
    // rather than reopened.
    const QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (!db.isOpen())
        throw ServerError(ServerTexts::tr("O banco de dados do servidor de aplicação não está aberto."));
    try {
        // A fresh service is built for each call from the current m_rights, so setRights takes
        // effect on the next call.
        return found->run(FornAtendeService(db, m_usuario, m_rights), args);
    } catch (const ServerError &error) {
        // The driver's text alone does not tell the user that the database went away.
        if (connectionLost(db))
            throw lostConnectionError(error);
        throw;
    }
}

QVariant LocalAppServer::invokeChecked(const QString &method, QVariantList &args)
{
    try {
        return contracts::okResult(dispatch(method, args));
    } catch (const AccessDenied &) {
        throw;
    } catch (const ServerError &error) {
        return contracts::failResult(error.message());
    } catch (const std::exception &error) {
        // The standard exception's text is read in the local 8-bit encoding.
        return contracts::failResult(ServerTexts::tr("Erro interno do servidor de aplicação: %1")
                                         .arg(QString::fromLocal8Bit(error.what())));
    } catch (...) {
        return contracts::failResult(ServerTexts::tr("Erro interno do servidor de aplicação."));
    }
}

QVariant LocalAppServer::Invoke(const QString &method, QVariantList &args)
{
    try {
        return invokeChecked(method, args);
    } catch (const AccessDenied &denied) {
        // The front without its own handling of a denial gets it as an ordinary failure result.
        return contracts::failResult(denied.message());
    }
}

} // namespace appserver
