#pragma once
// What the benchmarks that run pkg-appserver as a process share: one throwaway
// PostgreSQL cluster for the program, and a process's peak resident memory.

#include "postgrescluster.h"

#include <QFile>
#include <QString>

namespace benchsupport {

// Started on first use; the reason in error when it could not start.
inline PostgresCluster &benchCluster(QString *error)
{
    static PostgresCluster instance;
    static QString startError;
    static const bool started = instance.start(&startError);
    if (!started)
        *error = QStringLiteral("PostgreSQL: ") + startError;
    return instance;
}

// The process's peak resident memory so far (VmHWM), in MB; 0 when it is gone.
inline double peakMemoryMb(qint64 processId)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(processId));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

} // namespace benchsupport
