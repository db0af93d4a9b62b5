#pragma once
// A settings store on a private registry of its own: the global handle
// before logon, so every value stays local until a test starts the bed's
// server, logs the client on and turns central storage on.

#include "console/settings/ApplicationState.h"
#include "console/settings/CSettingsStore.h"

#include "console/connections/tests/AuthSvrTestBed.h"

#include "testing/PrivateRegistry.h"

namespace tw::settings::test {

struct LocalSettings {
    testsupport::PrivateRegistry registry;
    connections::testing::AuthSvrTestBed bed;
    std::unique_ptr<connections::CAuthSvrClient> client = bed.MakeClient();
    ApplicationState state;
    CSettingsStore store { state, *client };
};

} // namespace tw::settings::test
