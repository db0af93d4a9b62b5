#pragma once
// CSystemUserScope: works in the system-wide account "System" on the
// authorization server while it lasts. Unless "System" itself is registered,
// construction registers "System" (with this computer's name) and puts the
// settings store into central mode; the end of the scope registers the
// previous user again and gives the store its local-only flag back. The
// session account is not touched.
//
// A local object on the UI thread, like every use of the client.

#include <QString>

namespace tw::connections {

class CAuthSvrClient;
class SettingsStoreMode;

class CSystemUserScope {
public:
    static constexpr const char* kSystemUser = "System";

    // `client` and `store` must outlive the scope.
    CSystemUserScope(CAuthSvrClient& client, SettingsStoreMode& store);
    ~CSystemUserScope();
    CSystemUserScope(const CSystemUserScope&) = delete;
    CSystemUserScope& operator=(const CSystemUserScope&) = delete;

    bool IsSwitched() const { return m_switched; }

private:
    CAuthSvrClient& m_client;
    SettingsStoreMode& m_store;
    bool m_savedLocalOnly = false;
    bool m_switched = false;
    QString m_savedUser;
};

} // namespace tw::connections
