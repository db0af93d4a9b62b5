#pragma once
// What the tests of Perl runs ask about the processes a script started.

#include <QFile>
#include <QString>

namespace tw::scripts::test {

// Whether a process of that id runs (a zombie does not count).
inline bool ProcessAlive(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    const qsizetype close = text.lastIndexOf(')');
    return close > 0 && text.size() > close + 2 && text.at(close + 2) != 'Z';
}

// The process id a script wrote to the file; 0 when there is none.
inline qint64 PidInFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toLongLong() : 0;
}

} // namespace tw::scripts::test
