/*
 * Answers link lookups by forwarding to the session's mappings: the index FindLibrary returns
 * selects the mapping whose displays MappedDisplays hands out.
 */
#include "console/app/MappingsLinkLibraries.h"

#include "console/mappings/Mappings.h"

namespace tw {

// m_favourites is built with m_includes, so m_includes must stay declared before it.
MappingsLinkLibraries::MappingsLinkLibraries(
    definitions::CMappings& mappings, definitions::CDefinitionServices& services, definitions::CIncludeFiles& files)
    : m_mappings(mappings)
    , m_includes(files)
    , m_favourites(services, m_includes)
{
}

int MappingsLinkLibraries::FindLibrary(const QString& library) const
{
    return m_mappings.FindLibrary(library);
}

customdisplay::CCusDspList& MappingsLinkLibraries::MappedDisplays(int index)
{
    return m_mappings.GetAt(index).GetCustomDisplays();
}

void MappingsLinkLibraries::ReloadMappings()
{
    m_mappings.Load();
    m_mappings.ReloadAll();
}

} // namespace tw
