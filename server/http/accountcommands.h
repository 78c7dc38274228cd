#pragma once
// The account commands of pkg-appserver (--add-user, --set-user, --disable-user,
// --enable-user, --end-sessions, --remove-user, --list-users): each runs on the database
// and says in Portuguese what it did; a failure throws ServerError. No password is ever
// printed.

#include "serveroptions.h"

#include <QSqlDatabase>
#include <QString>

namespace appserver::http {

// Runs the command; the text to print on success.
QString runAccountCommand(const QSqlDatabase &db, const AccountCommand &command);

} // namespace appserver::http
