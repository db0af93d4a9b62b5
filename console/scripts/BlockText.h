#pragma once
// Small text helpers shared by the block writers of CPrepareScriptFiles.

#include <QString>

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

} // namespace tw::scripts::BlockText
