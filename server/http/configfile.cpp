/*
 * Reads the configuration file line by line into ordered name and value entries, throwing a
 * ServerError that names the file and the line for malformed lines and for names given twice.
 */
#include "configfile.h"

#include "servererror.h"

#include <QFile>
#include <QSet>

namespace appserver::http {

QString configLocation(const QString &path, int line)
{
    return QStringLiteral("arquivo de configuração %1, linha %2").arg(path).arg(line);
}

QList<ConfigEntry> readConfigFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw ServerError(QStringLiteral("Não foi possível ler o arquivo de configuração \"%1\".").arg(path));
    QList<ConfigEntry> entries;
    QSet<QString> seen;
    // Every physical line is counted, blank and comment lines included, so messages point at the
    // real line in the file.
    int number = 0;
    while (!file.atEnd()) {
        ++number;
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // The line is split at the first '=', so the value may contain more: "a = b=c" gives the
        // name "a" and the value "b=c".
        const int equals = line.indexOf(QLatin1Char('='));
        const ConfigEntry entry{number, line.left(equals).trimmed(), line.mid(equals + 1).trimmed()};
        // With no '=' the index is -1, and a line starting with '=' gives 0; both are refused.
        if (equals <= 0 || entry.name.isEmpty())
            throw ServerError(QStringLiteral("Linha inválida (%1): use nome = valor.").arg(configLocation(path, number)));
        // Names are compared exactly, so a repeat differing only in case is not caught here.
        if (seen.contains(entry.name))
            throw ServerError(QStringLiteral("A opção \"%1\" aparece mais de uma vez (%2).")
                                  .arg(entry.name, configLocation(path, number)));
        seen.insert(entry.name);
        entries.append(entry);
    }
    return entries;
}

} // namespace appserver::http
