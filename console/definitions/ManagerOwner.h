#pragma once
// ManagerOwner: whose definitions a definitions manager works on. Index 0
// is the logged-on user's own area, n > 0 library mapping n (1-based) and
// -1 the system-wide area. For a mapping the caller gives the mapping's
// user name and library name; a user name wins over a library name.
//
// The texts derived from it:
//   OwnerName     "System"; the logged-on user; "User: <user>" or
//                 "Library: <library>" for a mapping (empty when the
//                 mapping names neither)
//   LockLocation  the owner as locks and change marks know it: "User:
//                 System", "User: <logged-on user>", or the mapping's owner
//                 name
//   CaptionBase   "<user>: <title>", "<library>: <title>" or the title

#include <QString>

namespace tw::definitions {

struct ManagerOwner {
    static constexpr int kOwn = 0;
    static constexpr int kSystem = -1;

    int index = kOwn;
    QString mappedUser;
    QString mappedLibrary;

    bool IsMapping() const { return index > 0; }
    bool IsLibrary() const { return IsMapping() && mappedUser.isEmpty() && !mappedLibrary.isEmpty(); }
    QString OwnerName(const QString& loggedOnUser) const;
    QString LockLocation(const QString& loggedOnUser) const;
    QString CaptionBase(const QString& windowTitle) const;
};

} // namespace tw::definitions
