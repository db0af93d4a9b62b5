#pragma once
// What the logged-on session may do: the privileges of its access profile,
// already capped by the master profile. The accounts layer implements it;
// the command router and the windows ask it, never a profile directly.
// Asked on the UI thread.

#include "console/core/Privilege.h"

namespace tw::shell {

class SessionPrivileges {
public:
    virtual ~SessionPrivileges() = default;
    virtual bool HasPrivilege(Privilege privilege) const = 0;
};

} // namespace tw::shell
