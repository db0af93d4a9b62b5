#pragma once
// What the log's account entry needs of the logged-on user: the name of the
// access profile, its privilege lines and the user's token lines. The
// accounts code implements it over the session's profile and tokens.

#include <QString>
#include <QStringList>

namespace tw {

class SessionAccountInfo {
public:
    virtual ~SessionAccountInfo() = default;

    virtual QString GetProfileName() const = 0;
    // One line "(%s) %s%s" per privilege of the profile's rights table.
    virtual QStringList DescribePrivileges() const = 0;
    // "Token = %s", "Id    = %s", ... lines, or "- None -".
    virtual QStringList DumpTokens() const = 0;
};

} // namespace tw
