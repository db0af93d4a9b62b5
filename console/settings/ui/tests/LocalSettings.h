#pragma once
// A settings store of the test program's private registry: the global handle
// before logon, so every value stays local (the client never connects).

#include "console/settings/ApplicationState.h"
#include "console/settings/CSettingsStore.h"

#include "console/connections/tests/AuthSvrTestBed.h"

namespace tw::settings::test {

struct LocalSettings {
    connections::testing::AuthSvrTestBed bed;
    std::unique_ptr<connections::CAuthSvrClient> client = bed.MakeClient();
    ApplicationState state;
    CSettingsStore store { state, *client };
};

} // namespace tw::settings::test
