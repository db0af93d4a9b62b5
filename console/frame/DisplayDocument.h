#pragma once
// What a display's document window tells the windows that find it among
// the open windows (the alarm report activates the display an alarm came
// from): the display instance number its view took, which the display's
// alarms carry. UI thread only.

#include <QtGlobal>

namespace tw::shell {

class DisplayDocument {
public:
    virtual ~DisplayDocument() = default;
    virtual quint32 GetDisplayId() const = 0;
};

} // namespace tw::shell
