/*
 * Loads, saves and describes one owner's definitions, doing the file work while the connection is
 * registered as that owner. SwitchToOwner comes before such work and SwitchBack after it, because
 * the client is shared and later requests would otherwise still run as the owner. The bits in
 * m_kinds choose which stores LoadDefinitions fills, and it can add bits of its own. DescribeKind
 * reports what the stores hold and needs no switch.
 */
#include "console/mappings/Mapping.h"

#include "console/definitions/DefinitionLoadWindow.h"
#include "console/mappings/MappedEntries.h"
#include "console/mappings/MappingKinds.h"
#include "console/mappings/MappingsFile.h"

#include "console/connections/AuthSvrClient.h"

#include <algorithm>

namespace tw::definitions {
namespace mapping {

// The change mark shared by the service display and automated report configurations.
constexpr std::uint32_t kServiceConfigurationsMark = 20;
// The kind bar counts the first thirteen steps.
constexpr int kKindSteps = 13;

// Sorts pointers and leaves the table itself in start-up order; the sort is stable, so rows with
// equal steps would keep the table's order.
std::vector<const DefinitionKindRow*> loadOrder(std::span<const DefinitionKindRow> kinds)
{
    std::vector<const DefinitionKindRow*> order;
    for (const DefinitionKindRow& row : kinds)
        order.push_back(&row);
    std::stable_sort(order.begin(), order.end(),
        [](const DefinitionKindRow* a, const DefinitionKindRow* b) { return a->mappingStep < b->mappingStep; });
    return order;
}

} // namespace mapping

CMapping::CMapping(const Services& services)
    : m_services(services)
    , m_stores(services.kinds, { services.definitions, services.includes })
    , m_loadOrder(mapping::loadOrder(services.kinds))
{
}

customdisplay::CCusDspList& CMapping::GetCustomDisplays()
{
    return m_stores.Get<customdisplay::CCusDspList>(kCustomDisplayDefinitions);
}

CIncludeFiles& CMapping::GetIncludeFiles()
{
    return m_stores.Get<CIncludeFiles>(kFileDefinitions);
}

CIntegrationClasses& CMapping::GetIntegrationClasses()
{
    return m_stores.Get<CIntegrationClasses>(kIntegrationClasses);
}

tools::CTelnetDefList& CMapping::GetTelnetDefs()
{
    return m_stores.Get<tools::CTelnetDefList>(kTelnetClients);
}

tools::CRemoteDesktopList& CMapping::GetRemoteDesktops()
{
    return m_stores.Get<tools::CRemoteDesktopList>(kRemoteDesktops);
}

tools::CDosCommandList& CMapping::GetDosCommands()
{
    return m_stores.Get<tools::CDosCommandList>(kDosCommands);
}

QString CMapping::GetOwnerText() const
{
    return MappingOwnerText(m_userName, m_libraryName);
}

QString CMapping::GetSourceText() const
{
    return m_userName.isEmpty() ? QStringLiteral("Library: ") + m_libraryName : QStringLiteral("User: ") + m_userName;
}

bool CMapping::SwitchToOwner()
{
    const QString name = m_userName.isEmpty() ? m_libraryName : m_userName;
    if (!IsSafeOwnerName(name))
        return false;
    m_services.client.RegisterUser(GetOwnerText(), connections::CAuthSvrClient::LocalComputerName());
    return true;
}

void CMapping::SwitchBack()
{
    // The name is asked for at each call, so the user registered is the session's current one.
    m_services.client.RegisterUser(m_services.sessionUserName(), connections::CAuthSvrClient::LocalComputerName());
}

QStringList CMapping::ReadOwnerFile(const QString& fileName)
{
    QStringList lines;
    if (!SwitchToOwner())
        return lines;
    QString error;
    if (!m_services.client.ReadFileLines(false, fileName, lines, error))
        lines.clear();
    SwitchBack();
    return lines;
}

void CMapping::LoadDefinitions(DefinitionLoadWindow* window)
{
    const QString source = GetSourceText();
    if (window) {
        window->SetKindCount(mapping::kKindSteps);
        window->SetKindPos(0);
        window->SetSource(source);
    }
    // Cleared before the switch, so an owner refused by name is not tried again until something
    // sets the flag anew.
    m_reload = false;
    if (SwitchToOwner()) {
        for (std::size_t step = 0; step < m_loadOrder.size(); ++step) {
            const DefinitionKindRow& kind = *m_loadOrder[step];
            if ((m_kinds & kind.mappedBit) != 0) {
                if (window)
                    window->SetStatus(QString::fromLatin1(kind.splashText));
                QString error;
                m_stores.FindMapped(kind.mappedBit)->Load(window, error);
                if (kind.mappingMark != 0)
                    m_services.client.HasLibraryChanged(kind.mappingMark, source);
                // Takes effect within this same loop: the custom displays at step 2 add the
                // service displays, which the loop reaches at step 12.
                m_kinds |= kind.alsoMaps;
            }
            // Called for unmapped kinds as well, so the number of calls does not depend on what is
            // mapped. Of the table's fourteen rows the last, step 13, gets no call.
            if (window && step < std::size_t(mapping::kKindSteps))
                window->ResetItems();
        }
        // Tested after the loop, since the loop itself may have added these bits.
        if ((m_kinds & (kMappedServiceDisplays | kMappedAutomatedReports)) != 0)
            m_services.client.HasLibraryChanged(mapping::kServiceConfigurationsMark, source);
    }
    if (window) {
        window->SetStatus(QStringLiteral("Finished"));
        window->FillKinds();
        window->CompleteItems();
        window->RepaintNow();
    }
    SwitchBack();
}

bool CMapping::SaveDefinitions(std::uint32_t kindBit, const QStringList& lines, QString& error)
{
    if (!SwitchToOwner()) {
        error = QStringLiteral("The owner name \"%1\" cannot be used.").arg(GetOwnerText());
        SwitchBack();
        return false;
    }
    CDefinitionList* store = m_stores.FindMapped(kindBit);
    // The order matters: nothing is parsed unless the write succeeded, and an unknown kindBit
    // stops at the null store. False can also mean that the file was written but ParseLines did
    // not accept the lines.
    const bool written = store && store->WriteLines(lines, error) && store->ParseLines(nullptr, lines);
    SwitchBack();
    return written;
}

// Clears the entries and the valid flag first, so an unknown bit leaves nothing from an earlier
// use of kind. The position is not touched; the caller sets it.
void CMapping::DescribeKind(std::uint32_t kindBit, MappedKind& kind)
{
    kind.library = IsLibraryMapping();
    kind.ownerName = IsLibraryMapping() ? m_libraryName : m_userName;
    kind.entries.clear();
    kind.valid = false;
    if (const CDefinitionList* store = m_stores.FindMapped(kindBit)) {
        kind.valid = store->IsValid();
        store->DescribeEntries(kind.entries);
    }
}

} // namespace tw::definitions
