#pragma once
// What CMappings::Reload asks of the program around it: the "Loading
// Definitions" window over the main window, the busy cursor, the favourites
// cache, the working-set trim and the selection bar. The user interface
// implements it (LoadWindowMappingsHost); a session without one reloads
// without window, favourites and selection bar.

#include <memory>

namespace tw::definitions {

class DefinitionLoadWindow;

class MappingsReloadHost {
public:
    virtual ~MappingsReloadHost() = default;

    // Creates the window (modeless), placed and shown; it closes when the
    // object goes.
    virtual std::unique_ptr<DefinitionLoadWindow> OpenLoadWindow() = 0;
    // Raises (true) and lowers (false) the busy state around a reload.
    virtual void SetBusy(bool busy) = 0;
    // True while the favourites cache still has to be loaded.
    virtual bool FavouritesNeedLoading() const = 0;
    // `window` may be null.
    virtual void LoadFavourites(DefinitionLoadWindow* window) = 0;
    // Gives unused memory back to the system.
    virtual void TrimWorkingSet() = 0;
    // Rebuilds the selection bar's tree from the lists.
    virtual void RefreshSelectionTree() = 0;
};

} // namespace tw::definitions
