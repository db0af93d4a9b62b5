#pragma once
// The comment line a new definition starts with. Pure.

#include <QDateTime>
#include <QString>

namespace tw::tools {

// "Created <now> by <userName>", the time local as "yyyy-MM-dd HH:mm:ss".
inline QString CreatedLine(const QString& userName, const QDateTime& now)
{
    return QStringLiteral("Created %1 by %2")
        .arg(now.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), userName);
}

} // namespace tw::tools
