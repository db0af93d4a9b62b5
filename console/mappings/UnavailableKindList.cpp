/*
 * Implements a definition store that refuses to load, parse or write and lists no titles, with one
 * message text shared by the failing load and the failing write.
 */
#include "console/mappings/UnavailableKindList.h"

#include "console/core/LogFunctions.h"

namespace tw::definitions {

UnavailableKindList::UnavailableKindList(CDefinitionServices& services, const KindInfo& info)
    : CDefinitionList(services, info)
{
}

QString UnavailableKindList::UnavailableText() const
{
    return QStringLiteral("%1 are not available in this build.").arg(Contents());
}

bool UnavailableKindList::Load(DefinitionLoadProgress*, QString& error)
{
    error = UnavailableText();
    // WriteLines leaves its error to the caller; only a load logs it here.
    LogError(Contents(), error);
    return false;
}

bool UnavailableKindList::WriteLines(const QStringList&, QString& error)
{
    error = UnavailableText();
    return false;
}

bool UnavailableKindList::ParseLines(DefinitionLoadProgress*, const QStringList&)
{
    return false;
}

int UnavailableKindList::GetTitles(QStringList& titles) const
{
    titles.clear();
    return 0;
}

} // namespace tw::definitions
