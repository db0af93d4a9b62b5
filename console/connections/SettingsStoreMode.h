#pragma once
// What the system-user scope asks of the global settings store: whether its
// values stay local, and central mode while the scope lasts. The settings
// code's store implements it.

namespace tw::connections {

class SettingsStoreMode {
public:
    virtual ~SettingsStoreMode() = default;

    virtual bool IsLocalOnly() const = 0;
    // Central mode on also clears local-only.
    virtual void SetCentral(bool central) = 0;
    virtual void SetLocalOnly(bool localOnly) = 0;
};

} // namespace tw::connections
