#pragma once
// The part of the console's settings store that records on/off choices
// under a name (stored as the integer 1 or 0). The settings subsystem's
// store implements it.

#include <QString>

namespace tw::ui {

class FlagSettingsStore {
public:
    virtual ~FlagSettingsStore() = default;
    virtual void SetBool(const QString& name, bool value) = 0;
};

} // namespace tw::ui
