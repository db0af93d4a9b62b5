#pragma once
// The "User Profiles" dialog, as the access-profile store runs it for New
// and Edit and the "Master Profile" command in master mode. The console's
// dialog implements it and is registered for the kind kUserProfiles in the
// editors of the definition services.

#include "console/definitions/DefinitionEditors.h"

#include <QStringList>

namespace tw::access {

class CAccessProfile;

class AccessProfileEditor : public definitions::DefinitionEditor {
public:
    // Shows the dialog on `profile`, a new one when `isNew`;
    // `existingTitles` are the titles of all profiles. True on OK, with the
    // result in `profile`.
    virtual bool Run(CAccessProfile& profile, bool isNew, const QStringList& existingTitles) = 0;
    // Shows the dialog in master mode on the master profile and its
    // "&Enabled" state. True on OK, with the results in both.
    virtual bool RunMaster(CAccessProfile& master, bool& enabled) = 0;
};

} // namespace tw::access
