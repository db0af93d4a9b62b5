#pragma once
// What the view hands a format with each agent's reply: the display and the
// agent the reply belongs to, and the display's alarm with whom to ask to
// raise it (both null while the display has no alarm). The filter is the
// format's own (CDspBaseFormat::ApplyFilter).

#include <QString>

namespace tw::customdisplay {
class CCusDspDef;
}

namespace tw::display {

class DisplayAlarm;
class DisplayAlarmRaiser;

struct DspReplyContext {
    int displayId = 0; // the view's display number
    const customdisplay::CCusDspDef* definition = nullptr;
    QString windowTitle;
    QString agentName; // the replying agent's name in the view's list
    int agentCount = 0; // agents of the view
    DisplayAlarm* alarm = nullptr;
    DisplayAlarmRaiser* raiser = nullptr;
};

} // namespace tw::display
