#pragma once
// LoadWindowMappingsHost: the console's MappingsReloadHost. The "Loading
// Definitions" window (CLoadingDefinitionsDlg) opens over the main window:
// centred over it, then moved up so that its top lies at a third of the
// centred top, shown and raised. The busy state is the wait cursor
// (CBusyState); the working set is trimmed through the C library's
// allocator. The selection bar's refresh and the favourites cache are what
// their owners hand in; without them there is nothing to refresh and no
// cache to load. UI thread only.

#include "console/mappings/MappingsReloadHost.h"

#include <QPointer>

#include <functional>

class QWidget;

namespace tw::definitions {

class LoadWindowMappingsHost final : public MappingsReloadHost {
public:
    struct Favourites {
        std::function<bool()> needsLoading;
        std::function<void(DefinitionLoadWindow*)> load;
    };

    // `mainWindow` may be null (the window then centres on the screen).
    explicit LoadWindowMappingsHost(
        QWidget* mainWindow, std::function<void()> refreshSelectionTree = {}, Favourites favourites = {});

    std::unique_ptr<DefinitionLoadWindow> OpenLoadWindow() override;
    void SetBusy(bool busy) override;
    bool FavouritesNeedLoading() const override;
    void LoadFavourites(DefinitionLoadWindow* window) override;
    void TrimWorkingSet() override;
    void RefreshSelectionTree() override;

private:
    QPointer<QWidget> m_mainWindow;
    std::function<void()> m_refreshSelectionTree;
    Favourites m_favourites;
};

} // namespace tw::definitions
