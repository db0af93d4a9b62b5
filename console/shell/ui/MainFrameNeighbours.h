#pragma once
// What the main frame asks of the console's parts that other subsystems
// own: the background processing threads, web publishing, the favourites,
// the saved sessions' titles, and the windows the frame's bars open. Each
// is the least the frame uses; the owning subsystem implements it. Until
// it does, AbsentNeighbours stands in: every request logs what is missing
// and does nothing, and nothing it answers claims success. All of it is
// asked on the UI thread; the frame's owner keeps the objects alive longer
// than the frame.

#include "console/display/CSavedDisplay.h"
#include "console/selection/Favourites.h"
#include "console/shell/AlarmProcessor.h"
#include "console/ui/CaptionBarDialogs.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace tw::service {
class ServiceControl;
}

namespace tw::shell {

// The alarms, Perl and trending threads of the application object.
class BackgroundThreads {
public:
    enum Thread { Alarms = 0, Perl = 1, Trending = 2, ThreadCount = 3 };

    virtual ~BackgroundThreads() = default;
    // Starts the three threads, in the order of Thread.
    virtual void Start() = 0;
    // Puts an exit item at the head of the thread's queue; the items
    // waiting are freed.
    virtual void QueueExit(Thread thread) = 0;
    // Waits up to timeoutMs for the thread to end after its exit item; true
    // once it has, and the items still queued are freed.
    virtual bool WaitForStop(Thread thread, std::uint32_t timeoutMs) = 0;
    // For a thread that has not ended in time: ends the item it runs where
    // that can be done (a local Perl run's processes are killed).
    virtual void EndRunningItem(Thread thread) = 0;
    // The items still queued for the thread, the running one left out;
    // thread-safe.
    virtual int GetQueueCount(Thread thread) const = 0;
};

class WebPublisher {
public:
    virtual ~WebPublisher() = default;
    virtual void Stop() = 0;
    virtual void Restart() = 0;
    // Publishing runs (the publisher's running flag).
    virtual bool IsPublishing() const = 0;
    // Publishes everything again.
    virtual void Synchronize() = 0;
    // The published index page; empty while nothing is published.
    virtual QString GetIndexPage() const = 0;
    // The alarm status lines published, the oldest first.
    virtual void SetAlarmHistory(const QStringList& lines) = 0;
};

// The windows the frame's bars, panes and commands open that other parts
// own: the caption buttons' two dialogs, the settings sheet, the appearance
// sheet, the test-event sheet, the ODBC database status and the module
// wizards. Each runs modally over `mainWindow`.
class FrameWindows : public ui::CaptionBarDialogs {
public:
    // The "Settings" sheet at `page`, -1 for its default page.
    virtual void ShowSettings(QWidget* mainWindow, int page) = 0;
    // The "Customize" sheet; true when it changed the appearance.
    virtual bool RunAppearance(QWidget* mainWindow) = 0;
    virtual void RunTestEventWizard(QWidget* mainWindow) = 0;
    virtual void RunDatabaseStatus(QWidget* mainWindow) = 0;
    virtual void RunModuleExport(QWidget* mainWindow) = 0;
    // The import of a module file (empty: the user picks one) in `mode`.
    virtual void RunModuleImport(QWidget* mainWindow, const QString& file, int mode) = 0;
};

// The start-up's window of progress: a bar of `steps` steps and a text.
class StartupSplash {
public:
    virtual ~StartupSplash() = default;
    virtual void SetProgress(int position) = 0;
    virtual void SetText(const QString& text) = 0;
    // The window shown; null when there is none to show (it is then not
    // faded out).
    virtual QWidget* Window() const = 0;
};

// What the post-logon start-up loads and opens of other subsystems.
class StartupServices {
public:
    enum Database { ArchiveDatabase, PlaybackDatabase, SecurityDatabase };
    // The stores the start-up loads that the console's services do not hold.
    enum Store {
        Favourites,
        GsmAddressBook,
        TrendingDefinitions,
        StoreCount,
    };

    virtual ~StartupServices() = default;
    // A database that cannot be opened reports it itself and answers false.
    virtual bool OpenDatabase(Database database) = 0;
    // Inserts the logon record as a login row of the security database.
    virtual bool AddSecurityLogin(const QString& text) = 0;
    // True when the store was loaded (a missing file loads an empty store).
    virtual bool LoadStore(Store store) = 0;
    // TAPI for SMS notifications; its status lines are added to `lines`.
    virtual bool InitTapi(QStringList& lines) = 0;
    // The modal "Load Application Modules" dialog.
    virtual void RunLoadModules(QWidget* parent) = 0;
};

// The favourites, which the selection panes read too.
using selection::FavouriteNode;
using selection::Favourites;

// A saved session as the frame applies it.
struct SessionDefinition {
    QString title;
    int flags = 0; // kFullScreen: full screen
    // kCascade, kTile (horizontally), kFullSize (the active window), kMaximise (it).
    int arrangement = 0;
    int cycling = 0; // not 0: the display cycler runs
    int cyclingSeconds = 0;
    std::vector<display::CSavedDisplay> displays;
    // Its access-control lines: who may run it.
    QStringList access;

    static constexpr int kFullScreen = 3;
    enum Arrangement { kNoArrangement = 0, kCascade = 1, kTile = 2, kFullSize = 3, kMaximise = 4 };
};

// The saved sessions: their titles, and each session.
class SavedSessions {
public:
    virtual ~SavedSessions() = default;
    // The user's own sessions, in list order.
    virtual QStringList GetTitles() const = 0;
    // Those of each library mapping, one list per mapping in mapping order.
    virtual QList<QStringList> GetMappedTitles() const = 0;
    // The session at `index` of `source` (0 the user's own, n the n-th
    // mapping's); none when there is no such session.
    virtual std::optional<SessionDefinition> GetSession(int source, int index) const = 0;
};

struct MainFrameNeighbours {
    CAlarmProcessor& alarms;
    BackgroundThreads& threads;
    WebPublisher& webPublisher;
    FrameWindows& windows;
    // Where the frame looks for the agent's service on this computer.
    service::ServiceControl& services;
    StartupServices& startup;
    Favourites& favourites;
    SavedSessions& sessions;
};

} // namespace tw::shell
