#pragma once
// The buttons of the display status bar's strip, in strip order: each one's
// picture, tip, registered message, whether it shows at first and whether
// it stays in playback, and when it is enabled while its frame is active.

#include "console/display/ui/CDspStatusBar.h"
#include "console/messages/RegisteredMessageList.h"
#include "console/ui/NumberedResources.h"

#include <array>

namespace tw::display {

enum class DspStripRule {
    Always,
    MenuOptions, // the display has menu options
    EditFlag, // the edit button was shown
    EventsOrCustomize, // an Events display, or the customize button was shown
    WholeRows, // at least one whole grid row is selected
};

struct DspStripButton {
    int id;
    int picture;
    const char* tip;
    shell::RegisteredMessage message;
    bool shown; // at first
    bool kept; // in playback
    DspStripRule rule; // while the frame is active
};

inline constexpr std::array<DspStripButton, CDspStatusBar::kButtonCount> kDspStrip { {
    { CDspStatusBar::kMenu, ui::IDB_STRIP_MENU, "Display popup menu", shell::RegisteredMessage::DspMenu, true, false,
        DspStripRule::MenuOptions },
    { CDspStatusBar::kOptions, ui::IDB_STRIP_OPTIONS, "Display options toolbar", shell::RegisteredMessage::DspOptions,
        true, false, DspStripRule::Always },
    { CDspStatusBar::kEdit, ui::IDB_STRIP_EDIT, "Edit current definition", shell::RegisteredMessage::DspEdit, false,
        false, DspStripRule::EditFlag },
    { CDspStatusBar::kConnections, ui::IDB_STRIP_CONNECTIONS, "Display currently active connections",
        shell::RegisteredMessage::DspConnex, true, false, DspStripRule::Always },
    { CDspStatusBar::kCustomize, ui::IDB_CUSTOMIZE, "Customize the display", shell::RegisteredMessage::DspProperties,
        false, false, DspStripRule::EventsOrCustomize },
    { CDspStatusBar::kTracing, ui::IDB_STRIP_TRACING, "Enable / disable tracing on the agents",
        shell::RegisteredMessage::DspTrace, true, false, DspStripRule::WholeRows },
    { CDspStatusBar::kSetTime, ui::IDB_STRIP_SET_TIME, "Set the system time on the agents",
        shell::RegisteredMessage::DspSetTime, true, false, DspStripRule::WholeRows },
    { CDspStatusBar::kSelectAlarm, ui::IDB_STRIP_ALARM, "Select an alarm", shell::RegisteredMessage::DspSelAlarm, true,
        false, DspStripRule::Always },
    { CDspStatusBar::kSelectFilter, ui::IDB_STRIP_FILTER, "Select a filter", shell::RegisteredMessage::DspSelFilter,
        true, true, DspStripRule::Always },
    { CDspStatusBar::kRefresh, ui::IDB_STRIP_REFRESH, "Refresh the display", shell::RegisteredMessage::DspRefresh, true,
        false, DspStripRule::Always },
    { CDspStatusBar::kColumns, ui::IDB_STRIP_COLUMNS, "Column Layout", shell::RegisteredMessage::DspColumns, true, true,
        DspStripRule::Always },
    { CDspStatusBar::kLinkStatus, ui::IDB_COMMS_OTHER, "Connection status", shell::RegisteredMessage::DspMonitor, true,
        false, DspStripRule::Always },
    { CDspStatusBar::kAddEvent, ui::IDB_STRIP_ADD_EVENT, "Add a sample event", shell::RegisteredMessage::DspAddEvent,
        false, false, DspStripRule::Always },
    { CDspStatusBar::kErase, ui::IDB_STRIP_ERASE, "Erase all / selected entries from display",
        shell::RegisteredMessage::DspErase, false, false, DspStripRule::Always },
    { CDspStatusBar::kMore, ui::IDB_STRIP_MORE, "Display more information for the selected entry",
        shell::RegisteredMessage::DspMore, true, true, DspStripRule::WholeRows },
    { CDspStatusBar::kHelp, ui::IDB_STRIP_HELP, "Online help", shell::RegisteredMessage::DspHelp, false, false,
        DspStripRule::Always },
} };

} // namespace tw::display
