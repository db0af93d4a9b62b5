#pragma once
// The stand-ins for the frame's neighbours that this build does not hold:
// each request writes one "Not available" entry to the diagnostic log
// with a line for each missing part, and does nothing. No database opens,
// no store loads and there is no TAPI. The favourites hold no node and
// there is no saved session. The service manager is the system's
// (systemd); the alarm processor and the background threads are the
// console's. UI thread only.

#include "console/core/LogFunctions.h"
#include "console/shell/ui/MainFrameNeighbours.h"

#include <memory>

namespace tw::shell {

class AbsentNeighbours final : public WebPublisher,
                               public FrameWindows,
                               public StartupServices,
                               public Favourites,
                               public SavedSessions {
public:
    AbsentNeighbours();
    ~AbsentNeighbours() override;

    // Every neighbour of the frame, answered by this object but the alarm
    // processor and the threads given, which must outlive the frame.
    MainFrameNeighbours Neighbours(CAlarmProcessor& alarms, BackgroundThreads& threads);

    void Stop() override { }
    void Restart() override;
    bool IsPublishing() const override { return false; }
    void Synchronize() override;
    QString GetIndexPage() const override { return {}; }
    // Said once: it is handed over at every change of the alarms.
    void SetAlarmHistory(const QStringList& lines) override;

    void RunPreferences(QWidget* mainWindow) override;
    void RunFavouritesManager(QWidget* parent) override;
    void ShowSettings(QWidget* mainWindow, int page) override;
    bool RunAppearance(QWidget* mainWindow) override;
    void RunTestEventWizard(QWidget* mainWindow) override;
    void RunDatabaseStatus(QWidget* mainWindow) override;
    void RunModuleExport(QWidget* mainWindow) override;
    void RunModuleImport(QWidget* mainWindow, const QString& file, int mode) override;

    bool OpenDatabase(Database database) override;
    bool AddSecurityLogin(const QString&) override { return false; }
    bool LoadStore(Store store) override;
    bool InitTapi(QStringList& lines) override;
    void RunLoadModules(QWidget* parent) override;

    QString GetCollectionName() const override { return {}; }
    int GetFavouriteCount() const override { return 0; }
    FavouriteNode* GetFavourite(int) override { return nullptr; }
    FavouriteNode* FindFavourite(int) override { return nullptr; }

    QStringList GetTitles() const override { return {}; }
    QList<QStringList> GetMappedTitles() const override { return {}; }
    std::optional<SessionDefinition> GetSession(int source, int index) const override;

private:
    // One "Not available" entry for the part.
    static void missing(const QString& part, PartNumber number = PartNumber::Singular);

    std::unique_ptr<service::ServiceControl> m_services;
    bool m_historySaid = false;
};

} // namespace tw::shell
