#pragma once
// What a user-switch scope asks of the session account: the accounts code's
// session account implements it.

class QString;

namespace tw::connections {

class SessionAccountSwitch {
public:
    virtual ~SessionAccountSwitch() = default;

    virtual void SetUserName(const QString& user) = 0;
    // Reloads the account of the user name (without log lines); false when
    // it could not be loaded.
    virtual bool LoadAccount() = 0;
};

} // namespace tw::connections
