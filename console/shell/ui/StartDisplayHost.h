#pragma once
// What the "Starting Display..." dialog needs of the console around it: the
// custom-display lists it searches (the library mappings and the favourites
// belong to their own stores), which agents are defined, and the frame that
// opens the chosen display with the requested agents, parameters and
// window arrangement (StartDisplayLayout.h holds the pane arithmetic).
// UI thread only.

#include <QString>
#include <QStringList>

#include <vector>

namespace tw::customdisplay {
class CCusDspDef;
class CCusDspList;
} // namespace tw::customdisplay

namespace tw::shell {

// A request to start a display by its autostart title, as a custom menu
// option or a display reply gives it.
struct StartDisplayRequest {
    QString title;
    QStringList agents; // agent lines
    QStringList parameters; // two-character field code, then the value
    int newWindow = 0; // carried along
    int tiled = 0;
    int vertical = 0;
    int twoPane = 0;
    int leftWidth = 0; // 0: not given
    int rightWidth = 0;
    int copyAlarm = 0;
    int copyFilter = 0;
    int copyInterval = 0;
};

// The lists the search walks, in its order.
class StartDisplaySources {
public:
    struct Mapping {
        QString name; // the mapped user's or library's name
        bool library = false;
        customdisplay::CCusDspList* displays = nullptr;
    };

    virtual ~StartDisplaySources() = default;
    virtual customdisplay::CCusDspList& OwnDisplays() = 0;
    // The library mappings in their order; a mapping's index is its location.
    virtual std::vector<Mapping> Mappings() = 0;
    // The favourites' custom displays; null when there are none.
    virtual customdisplay::CCusDspList* FavouriteDisplays() = 0;
    // Whether the agent line names an agent the user has defined.
    virtual bool IsDefinedAgent(const QString& agentLine) const = 0;
};

// The frame's side of starting a display.
class StartDisplayHost {
public:
    // Locations of a list row: the user's own displays, the favourites, or
    // the index of a library mapping (0 and above).
    static constexpr int kOwnLocation = -1;
    static constexpr int kFavouriteLocation = -2;

    virtual ~StartDisplayHost() = default;
    // Opens `display` (found at `location`) with the request's agents and
    // parameters, copies alarm, filter and refresh interval from the active
    // display window as asked, and arranges the windows (tiled, or in two
    // panes) around the active one. The new display becomes the active
    // child window. The pane widths are the request's; CorrectPaneWidths
    // (for the window active when the request came) and TwoPaneLayout give
    // the panes.
    virtual void StartDisplay(
        const customdisplay::CCusDspDef& display, int location, const StartDisplayRequest& request)
        = 0;
};

} // namespace tw::shell
