#include "console/mappings/UnavailableKindList.h"

#include "console/core/LogFunctions.h"

namespace tw::definitions {

UnavailableKindList::UnavailableKindList(CDefinitionServices& services, const char* title)
    : CDefinitionList(services)
    , m_title(QString::fromLatin1(title))
{
}

QString UnavailableKindList::UnavailableText() const
{
    return QStringLiteral("%1 are not available in this build.").arg(m_title);
}

bool UnavailableKindList::Load(DefinitionLoadProgress*, QString& error)
{
    error = UnavailableText();
    LogError(m_title, error);
    return false;
}

bool UnavailableKindList::SaveLines(const QStringList&, QString& error)
{
    error = UnavailableText();
    return false;
}

bool UnavailableKindList::Parse(DefinitionLoadProgress*, const QStringList&)
{
    return false;
}

int UnavailableKindList::GetTitles(QStringList& titles) const
{
    titles.clear();
    return 0;
}

} // namespace tw::definitions
