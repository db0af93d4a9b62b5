#pragma once
// The custom displays a console link can name: those of the user's library
// mappings and those among the favourites. UI thread only.

#include <QString>

namespace tw::customdisplay {
class CCusDspList;
}

namespace tw::html {

class KorLinkLibraries {
public:
    virtual ~KorLinkLibraries() = default;

    // The index of the user's mapping of that library; -1 when it is not mapped.
    virtual int FindLibrary(const QString& library) const = 0;
    // The custom displays of the mapping at `index` (one FindLibrary gave).
    virtual customdisplay::CCusDspList& MappedDisplays(int index) = 0;
    // The custom displays among the favourites.
    virtual customdisplay::CCusDspList& FavouriteDisplays() = 0;
    // Rereads the mappings, then every mapping's definitions.
    virtual void ReloadMappings() = 0;
};

} // namespace tw::html
