#pragma once
// The real perl over a script the display tests built: whether it
// compiles, and what it prints.

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

namespace tw::display::test {

struct PerlResult {
    int exitCode = -1;
    QString output;
    QString errors;
};

// Runs perl with `options` over the script's lines, each ended by a line
// feed, with no standard input.
inline PerlResult RunPerl(const QStringList& script, const QStringList& options = {})
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("script.pl"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    for (const QString& line : script)
        file.write(line.toUtf8() + '\n');
    file.close();
    QProcess perl;
    perl.setStandardInputFile(QProcess::nullDevice());
    perl.start(QStringLiteral("perl"), options + QStringList { path });
    if (!perl.waitForFinished(20000))
        return {};
    return { perl.exitCode(), QString::fromUtf8(perl.readAllStandardOutput()),
        QString::fromUtf8(perl.readAllStandardError()) };
}

// "perl -c": true when the script compiles.
inline bool PerlCompiles(const QStringList& script, QString* errors = nullptr)
{
    const PerlResult result = RunPerl(script, { QStringLiteral("-c") });
    if (errors != nullptr)
        *errors = result.errors;
    return result.exitCode == 0 && result.errors.contains(QLatin1String("syntax OK"));
}

} // namespace tw::display::test
