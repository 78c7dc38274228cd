#pragma once
// The one error type the application server raises. Its message is the text that
// reaches the user through the failure result: Portuguese, or the caller's language
// when the server has a translation for it (see callerlanguage.h).

#include "error.h"

namespace appserver {

class ServerError : public contracts::Error {
public:
    using contracts::Error::Error;
    // With a summary that any caller may read: the kind of failure without its details
    // (file names, host names, ports, the driver's own text), which go to the log only.
    ServerError(const QString &message, const QString &summary) : contracts::Error(message), m_summary(summary) {}

    QString summary() const { return m_summary; }   // empty when there is none

private:
    QString m_summary;
};

// The context of the server's messages in the translations: ServerTexts::tr("...").
// The source texts are the Portuguese ones.
struct ServerTexts {
    Q_DECLARE_TR_FUNCTIONS(appserver)
};

} // namespace appserver
