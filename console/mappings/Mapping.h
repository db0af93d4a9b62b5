#pragma once
// CMapping: one library mapping, the definitions of another owner (a user
// account or a library) that the session adds to its own lists. It names
// the owner (exactly one of user name and library name is set; the user
// name decides when both are), the kinds it maps (MappingKinds.h) and holds
// its own copy of the owner's definitions of those kinds: one store per row
// of the kind table (DefinitionKinds.h).
//
// Kinds whose stores this build does not have yet are UnavailableKindList
// placeholders: they load and list nothing and refuse to save.
//
// Loading and saving work in the owner's area: the connection is registered
// under the owner text (the user name, or "{Library} " and the library name)
// with this computer's name, the work is done, and the session's user is
// registered again, whatever happened. An owner name that could leave its
// folder on the server (MappingsFile.h, IsSafeOwnerName) is never
// registered: nothing is loaded, and a save fails.
//
// UI thread only; nothing is locked.

#include "console/definitions/DefinitionStores.h"
#include "console/definitions/IncludeFiles.h"
#include "console/definitions/IntegrationClasses.h"
#include "console/mappings/DefinitionKinds.h"

#include "console/customdisplay/CusDspList.h"
#include "console/tools/DosCommandList.h"
#include "console/tools/RemoteDesktopList.h"
#include "console/tools/TelnetDefList.h"

#include <cstdint>
#include <functional>
#include <span>

namespace tw::connections {
class CAuthSvrClient;
}
namespace tw::scripts {
class CIncludeResolver;
}

namespace tw::definitions {

class DefinitionLoadWindow;
struct MappedKind;

class CMapping {
public:
    // What a mapping needs from the running console; all must outlive it.
    struct Services {
        CDefinitionServices& definitions;
        connections::CAuthSvrClient& client;
        // The session's user, registered again after each owner switch.
        std::function<QString()> sessionUserName;
        // What the custom displays resolve their include lines with.
        const scripts::CIncludeResolver& includes;
        // The kinds a mapping holds.
        std::span<const DefinitionKindRow> kinds = DefinitionKindTable();
    };

    // Reload flag clear, both names empty, kinds 0, every list empty.
    explicit CMapping(const Services& services);
    CMapping(const CMapping&) = delete;
    CMapping& operator=(const CMapping&) = delete;

    std::uint32_t GetKinds() const { return m_kinds; }
    void SetKinds(std::uint32_t kinds) { m_kinds = kinds; }
    const QString& GetUserName() const { return m_userName; }
    void SetUserName(const QString& name) { m_userName = name; }
    const QString& GetLibraryName() const { return m_libraryName; }
    void SetLibraryName(const QString& name) { m_libraryName = name; }
    bool NeedsReload() const { return m_reload; }
    void SetReload(bool reload) { m_reload = reload; }
    bool IsLibraryMapping() const { return m_userName.isEmpty(); }
    // The user name, or "{Library} " and the library name.
    QString GetOwnerText() const;
    // "User: " and the user name, or "Library: " and the library name: the
    // text shown while loading and the location of the change marks.
    QString GetSourceText() const;

    // The mapping's stores, one per kind of the table.
    DefinitionStores& Stores() { return m_stores; }
    customdisplay::CCusDspList& GetCustomDisplays();
    CIncludeFiles& GetIncludeFiles();
    CIntegrationClasses& GetIntegrationClasses();
    tools::CTelnetDefList& GetTelnetDefs();
    tools::CRemoteDesktopList& GetRemoteDesktops();
    tools::CDosCommandList& GetDosCommands();

    // Loads every mapped kind from the owner's area, in a fixed order,
    // showing progress in `window` (may be null) and marking each kind as
    // seen with the server's change marks. Clears the reload flag. Loading
    // the custom displays adds kMappedServiceDisplays to the kinds, loading
    // the reports kMappedAutomatedReports.
    void LoadDefinitions(DefinitionLoadWindow* window);
    // Writes one kind's file in the owner's area and, when that succeeded,
    // reads the lines into the kind's list (which keeps its entries
    // otherwise). A bit of no kind of the table writes nothing and gives false.
    [[nodiscard]] bool SaveDefinitions(std::uint32_t kindBit, const QStringList& lines, QString& error);

    // The kind's list as the mapped-entries rows see it: its file check
    // and its entries' titles, folders and access lines. Empty for a bit of
    // no kind of the table.
    void DescribeKind(std::uint32_t kindBit, MappedKind& kind);
    // The lines of a file of the owner's area (a library's cover page, user
    // guide or release notes), read while the session is registered as the
    // owner; empty when it cannot be read or the owner's name is unsafe.
    QStringList ReadOwnerFile(const QString& fileName);

private:
    // Registers the owner; false (nothing registered) for an unsafe name.
    bool SwitchToOwner();
    void SwitchBack();

    Services m_services;
    bool m_reload = false;
    QString m_libraryName;
    QString m_userName;
    std::uint32_t m_kinds = 0;
    DefinitionStores m_stores;
    // The table's rows in the mapping's load order.
    std::vector<const DefinitionKindRow*> m_loadOrder;
};

} // namespace tw::definitions
