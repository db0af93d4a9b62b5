#pragma once
// The custom displays the console links name, over the session's library
// mappings. The favourites hold no custom displays in this build: their
// list stays empty. Everything handed in must outlive the object. UI
// thread only.

#include "console/customdisplay/CusDspList.h"
#include "console/links/KorLinkLibraries.h"
#include "console/scripts/IncludeResolver.h"

namespace tw::definitions {
class CDefinitionServices;
class CIncludeFiles;
class CMappings;
}

namespace tw {

class MappingsLinkLibraries final : public html::KorLinkLibraries {
public:
    MappingsLinkLibraries(definitions::CMappings& mappings, definitions::CDefinitionServices& services,
        definitions::CIncludeFiles& files);

    int FindLibrary(const QString& library) const override;
    customdisplay::CCusDspList& MappedDisplays(int index) override;
    customdisplay::CCusDspList& FavouriteDisplays() override { return m_favourites; }
    void ReloadMappings() override;

private:
    definitions::CMappings& m_mappings;
    scripts::CIncludeResolver m_includes;
    customdisplay::CCusDspList m_favourites;
};

} // namespace tw
