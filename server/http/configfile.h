#pragma once
// The configuration file of pkg-appserver (--config): the long options as "name = value"
// lines; empty lines and lines starting with # are skipped.

#include <QList>
#include <QString>

namespace appserver::http {

struct ConfigEntry {
    int line = 0;     // from 1
    QString name;     // the long option's name, without "--"
    QString value;
};

// The entries of the file in order. Throws ServerError, naming the file and the line,
// when the file cannot be read, a line is not "name = value" or a name comes twice.
QList<ConfigEntry> readConfigFile(const QString &path);

// "arquivo de configuração <path>, linha <n>": where a value came from, for messages.
QString configLocation(const QString &path, int line);

} // namespace appserver::http
