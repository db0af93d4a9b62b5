#pragma once
// Small text helpers shared by the block writers of CPrepareScriptFiles.

#include <QString>
#include <QStringList>

#include <algorithm>

namespace tw::scripts::BlockText {

inline QString u(const char* text)
{
    return QString::fromUtf8(text);
}

// The text between double quotes.
inline QString quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// Puts the lines into the script before index `at`, moving the rest once.
inline void insertLines(QStringList& script, qsizetype at, const QStringList& lines)
{
    script.insert(at, lines.size(), QString());
    std::copy(lines.begin(), lines.end(), script.begin() + at);
}

} // namespace tw::scripts::BlockText
