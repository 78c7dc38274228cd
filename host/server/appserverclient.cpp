/*
 * Lets a screen call an application server method through its host form. The form's direct child
 * named TServerConnection::DefaultName hands out the automation object through its invokable
 * AppServer, and Call runs that object's Invoke by name with Qt's meta-object system. Each failure
 * along the way (no form, no component, no AppServer, no server, an Invoke that cannot be called)
 * becomes an EServerError. A login the user cancelled becomes EAbort. The returned envelope is
 * then unwrapped by ResultValue.
 */
#include "appserverclient.h"

#include "httpappserver.h"
#include "runtime/errors.h"
#include "serverresult.h"

#include <QCoreApplication>
#include <QMetaObject>

const char *const TServerConnection::DefaultName = "netFornNAtende";

TServerConnection::TServerConnection(QObject *parent, QObject *automationObject)
    : QObject(parent)
    , m_automation(automationObject)
{
    // The object name is what Automation's findChild looks for, so renaming the component breaks
    // the lookup.
    setObjectName(QString::fromLatin1(DefaultName));
}

QVariant TServerConnection::AppServer()
{
    // Invalid when no automation object is plugged in; the caller reports it (an error
    // thrown here would have to cross Qt's meta-call code).
    if (!m_automation)
        return QVariant();
    return QVariant::fromValue<QObject *>(m_automation.data());
}

namespace AppServerClient {

namespace {

// The context of this file's texts in the translations.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(AppServerClient)
};

QObject *Automation(QObject *hostForm)
{
    if (!hostForm)
        throw EServerError(Texts::tr(
            "Formulário principal não informado: não é possível acessar o servidor de aplicação."));
    // Only direct children are searched, so the component must sit on the host form itself, not
    // inside a nested widget.
    QObject *component = hostForm->findChild<QObject *>(QString::fromLatin1(TServerConnection::DefaultName),
                                                        Qt::FindDirectChildrenOnly);
    if (!component)
        throw EServerError(Texts::tr("O formulário principal não possui o componente de conexão "
                                     "\"%1\" com o servidor de aplicação.")
                               .arg(QString::fromLatin1(TServerConnection::DefaultName)));
    QVariant server;
    // Called by name with a direct connection, so no compile-time type of the component is needed
    // here; false means no invokable AppServer returning QVariant could be called.
    if (!QMetaObject::invokeMethod(component, "AppServer", Qt::DirectConnection, Q_RETURN_ARG(QVariant, server)))
        throw EServerError(Texts::tr("O componente de conexão não fornece o servidor de aplicação."));
    QObject *automation = server.value<QObject *>();
    if (!automation)
        throw EServerError(Texts::tr("Servidor de aplicação não disponível."));
    return automation;
}

} // namespace

QVariant Call(QObject *hostForm, const QString &method, QVariantList &args)
{
    QObject *automation = Automation(hostForm);
    QVariant result;
    // The list goes by reference, so arguments the server writes back reach the caller's list.
    // Afterwards only an HttpAppServer is asked about a cancelled login; any other automation
    // object fails the cast and skips that check.
    if (!QMetaObject::invokeMethod(automation, "Invoke", Qt::DirectConnection, Q_RETURN_ARG(QVariant, result),
                                   Q_ARG(QString, method), Q_ARG(QVariantList &, args)))
        throw EServerError(Texts::tr("Não foi possível chamar o método \"%1\" do servidor de aplicação.")
                               .arg(method));
    // A login the user gave up ends the handler quietly: the screen stays as it was.
    if (const auto *http = qobject_cast<const HttpAppServer *>(automation); http && http->LoginCancelled())
        throw EAbort();
    // A failure envelope turns into EServerError inside ResultValue, so callers get either a plain
    // value or an exception.
    return ResultValue(result);
}

QVariant ResultValue(const QVariant &result)
{
    try {
        return contracts::resultValue(result);
    } catch (const contracts::ResultError &error) {
        throw EServerError(error.message());
    }
}

} // namespace AppServerClient
