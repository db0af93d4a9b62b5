/*
 * Derives the display name, the lock name and the window caption from the owner index and the
 * mapping's names. The system area is tested first, then the user's own, and what remains is a
 * mapping.
 */
#include "console/definitions/ManagerOwner.h"

namespace tw::definitions {

QString ManagerOwner::OwnerName(const QString& loggedOnUser) const
{
    if (index == kSystem)
        return QStringLiteral("System");
    if (!IsMapping())
        return loggedOnUser;
    if (!mappedUser.isEmpty())
        return QStringLiteral("User: ") + mappedUser;
    if (!mappedLibrary.isEmpty())
        return QStringLiteral("Library: ") + mappedLibrary;
    return {};
}

QString ManagerOwner::LockLocation(const QString& loggedOnUser) const
{
    if (index == kSystem)
        return QStringLiteral("User: System");
    // For the user ann this gives "User: ann", the same text as a mapping to ann, so both share
    // one lock location.
    if (!IsMapping())
        return QStringLiteral("User: ") + loggedOnUser;
    return OwnerName(loggedOnUser);
}

QString ManagerOwner::CaptionBase(const QString& windowTitle) const
{
    // The two-argument arg fills both places in one pass, so a "%2" inside a user name stays as
    // typed.
    if (IsMapping() && !mappedUser.isEmpty())
        return QStringLiteral("%1: %2").arg(mappedUser, windowTitle);
    if (IsMapping() && !mappedLibrary.isEmpty())
        return QStringLiteral("%1: %2").arg(mappedLibrary, windowTitle);
    return windowTitle;
}

} // namespace tw::definitions
