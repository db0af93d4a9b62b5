/*
 * Fills in a new remote desktop definition; the creation line is appended, so comment lines
 * already present stay.
 */
#include "console/tools/RemoteDesktopDef.h"

#include "console/tools/CreatedLine.h"

namespace tw::tools {

void CRemoteDesktopDef::InitNew(const QString& userName, const QDateTime& now)
{
    m_title = QStringLiteral("<New Remote Desktop>");
    m_description.append(CreatedLine(userName, now));
}

} // namespace tw::tools
