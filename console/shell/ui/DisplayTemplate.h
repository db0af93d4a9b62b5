#pragma once
// What the main frame asks of the display template, the owner of the
// display windows: opening them (a custom display, a saved display, a
// built-in display) and working on an open one (its alarm, its filter, the
// facts a started display copies). The template opens its windows in the
// frame's MDI area as document windows of kind WindowKind::Display; a
// display window below is such a window (the document window, not its
// sub-window).
//
// The template is made over the frame (DisplayTemplateFactory) and the
// frame keeps it until it goes. UI thread only.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace tw::customdisplay {
class CCusDspDef;
}
namespace tw::display {
class CSavedDisplay;
class DisplayAlarm;
class DisplayFilter;
} // namespace tw::display

namespace tw::shell {

class CMainFrame;

// What a display window shows, as a display started beside it copies it.
struct DisplayFacts {
    bool custom = false; // a custom display
    QString windowGroupTag; // its "@{{WINDOW_GROUP_TAG " value
    bool refreshes = false; // it refreshes by itself
    std::uint32_t refreshInterval = 0; // seconds
    std::int64_t nextRefresh = 0; // its scheduled start, 0 without one
};

class DisplayTemplate {
public:
    // The built-in displays.
    enum BuiltInType { kEvents = 0, kMachines = 1, kAgentConnections = 4, kPing = 5 };

    virtual ~DisplayTemplate() = default;

    // The window of the custom display (prepared for running; `stored` as
    // it is stored), opened, or the open one of the same title activated.
    // Null when none opened (the template has said why).
    virtual QWidget* OpenDisplay(const customdisplay::CCusDspDef& definition, const customdisplay::CCusDspDef& stored)
        = 0;
    // A new window restored from the saved display and the start
    // parameters (each a two-character field code and its value). Null when
    // none opened.
    virtual QWidget* OpenSavedDisplay(const display::CSavedDisplay& saved, const QStringList& parameters) = 0;
    // A new built-in display of that type. Null when none opened.
    virtual QWidget* OpenBuiltInDisplay(int type) = 0;

    // The display window's alarm (null removes it) and filter (null
    // removes it); the window is one of the template's.
    virtual void SetAlarm(QWidget& display, const display::DisplayAlarm* alarm) = 0;
    virtual void SetFilter(QWidget& display, const display::DisplayFilter* filter) = 0;
    // The display window's alarm and filter; null without one.
    virtual const display::DisplayAlarm* Alarm(QWidget& display) const = 0;
    virtual const display::DisplayFilter* Filter(QWidget& display) const = 0;
    // What the display window shows; none for a window that is not one.
    virtual std::optional<DisplayFacts> Facts(QWidget& display) const = 0;
};

using DisplayTemplateFactory = std::function<std::unique_ptr<DisplayTemplate>(CMainFrame& frame)>;

} // namespace tw::shell
