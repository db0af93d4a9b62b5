#pragma once
// The program settings over the console's real services: a private registry,
// the real authorization server on loopback (started by the test that needs
// it), one client that follows the settings object, the global settings
// handle, the definition services and the session account on that client,
// and a program folder of its own.

#include "console/settings/ApplicationState.h"
#include "console/settings/CPrefs.h"
#include "console/settings/CSettingsStore.h"
#include "console/settings/PrefsStorage.h"

#include "console/access/SessionAccount.h"
#include "console/base/Clock.h"
#include "console/connections/tests/AuthSvrTestBed.h"
#include "console/core/tests/RecordedBoxes.h"
#include "console/definitions/AuthSvrFileTransport.h"
#include "console/definitions/DefinitionServices.h"

#include "testing/PrivateRegistry.h"
#include "testing/TempFolder.h"

#include <memory>

namespace tw::settings::test {

struct PrefsBed {
    // Starts the server, logs the client on as `user` and turns central
    // storage on, as the set-up after a logon does.
    bool LogOn(const QString& user)
    {
        if (bed.Server().Pid() < 0 && !bed.StartServer())
            return false;
        if (!bed.LogOn(*client, user))
            return false;
        state.SetRegistryUser(user);
        state.SetCentralStorage(true);
        return true;
    }
    QString ProgramFolder() const { return QString::fromStdString(programFolder.path().string()); }

    testsupport::PrivateRegistry registry;
    testsupport::TempFolder programFolder { "tw-prefs-program" };
    connections::testing::AuthSvrTestBed bed;
    CPrefs prefs;
    std::unique_ptr<connections::CAuthSvrClient> client
        = std::make_unique<connections::CAuthSvrClient>(bed.CommsHost(), bed.ConsoleKeys(), prefs);
    ApplicationState state;
    CSettingsStore store { state, *client };
    definitions::AuthSvrFileTransport transport { *client };
    definitions::CDefinitionServices definitions { systemClock(), prefs, &transport };
    tw::test::RecordedBoxes boxes;
    access::CSessionAccount session { definitions, *client, boxes };
    PrefsStorage storage { prefs, store, *client, session, definitions, ProgramFolder() };
};

} // namespace tw::settings::test
