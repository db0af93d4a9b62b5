#include "console/tools/DosCommandDef.h"

#include "console/tools/CreatedLine.h"

namespace tw::tools {

void CDosCommandDef::InitNew(const QString& userName, const QDateTime& now)
{
    m_title = QStringLiteral("<New DOS Command>");
    m_description = QStringList { CreatedLine(userName, now) };
    m_wait = false;
}

} // namespace tw::tools
