#pragma once
// Where the include resolver looks besides the user's own include files: the
// library mappings (each with its include files, searched in mapping order)
// and the include files cached for the favourites. The mappings and the
// favourites implement these when they come; until then the resolver is
// given none.

#include <QString>

namespace tw::definitions {
class CIncludeFiles;
}

namespace tw::scripts {

class IncludeLibraries {
public:
    virtual ~IncludeLibraries() = default;
    virtual int GetCount() const = 0;
    // The include files of mapping `index`; null when it has none loaded.
    virtual const definitions::CIncludeFiles* GetIncludeFiles(int index) const = 0;
    // "User <name>" for a mapping of a user's own library, else
    // "Library <name>".
    virtual QString Describe(int index) const = 0;
};

class FavouriteIncludes {
public:
    virtual ~FavouriteIncludes() = default;
    // The include files cached for the favourites; null when none.
    virtual const definitions::CIncludeFiles* GetCachedIncludeFiles() const = 0;
};

} // namespace tw::scripts
