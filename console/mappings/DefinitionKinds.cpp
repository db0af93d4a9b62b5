/*
 * Ties each definition kind to its mapping bit, its splash text, its place in the load orders and
 * the function that makes its store. CMapping builds its stores from these rows, loads the mapped
 * kinds by the step column and follows a row's extra bits as it goes. That column runs from 0 to
 * 13 without a gap or a repeat. Custom displays (step 2) bring in service displays (step 12), and
 * reports (7) bring in automated reports (13); the kind brought in needs the later step, or the
 * loading loop would already be past it.
 */
#include "console/mappings/DefinitionKinds.h"

#include "console/alarms/AlarmDefinitionList.h"
#include "console/alarms/FilterDefinitionList.h"
#include "console/definitions/IncludeFiles.h"
#include "console/definitions/IntegrationClasses.h"
#include "console/mappings/MappingKinds.h"
#include "console/mappings/UnavailableKindList.h"

#include "console/customdisplay/CusDspList.h"
#include "console/tools/DosCommandList.h"
#include "console/tools/RemoteDesktopList.h"
#include "console/tools/TelnetDefList.h"

#include <array>

namespace tw::definitions {
namespace definition_kinds {

// The rows of the kinds this build has no store for yet.
constexpr KindInfo placeholder(std::uint32_t kind, const char* contents)
{
    return { kind, contents, KindArea::User, nullptr, TitleMatch::Exact, FolderOrder::Store, false, true, 0, nullptr };
}

// These are named constants because unavailable<> takes its KindInfo by reference as a template
// argument, which a temporary cannot be.
constexpr KindInfo kSavedDisplays = placeholder(kSavedDisplayDefinitions, "Saved Displays");
constexpr KindInfo kSessions = placeholder(kConfigurationDefinitions, "Sessions");
constexpr KindInfo kReports = placeholder(kReportDefinitions, "Reports");
constexpr KindInfo kTasks = placeholder(kScriptDefinitions, "Tasks");
constexpr KindInfo kServiceDisplays = placeholder(kServiceDisplayConfigurations, "Service Display Configurations");
constexpr KindInfo kAutomatedReports = placeholder(kAutomatedReportConfigurations, "Automated Report Configurations");

// With the KindInfo as a template argument, each placeholder kind gets a function of its own,
// whose plain address fits the table's last column without any captured state.
template <const KindInfo& info> std::unique_ptr<CDefinitionList> unavailable(const StoreContext& context)
{
    return std::make_unique<UnavailableKindList>(context.definitions, info);
}

template <class Store> std::unique_ptr<CDefinitionList> store(const StoreContext& context)
{
    return std::make_unique<Store>(context.definitions);
}

// Alarms need the includes besides the services, so store<>, which passes the services alone,
// cannot build them; the same holds for the custom displays.
std::unique_ptr<CDefinitionList> alarmStore(const StoreContext& context)
{
    return std::make_unique<alarms::CAlarmDefinitionList>(context.definitions, context.includes);
}

std::unique_ptr<CDefinitionList> customDisplays(const StoreContext& context)
{
    return std::make_unique<customdisplay::CCusDspList>(context.definitions, context.includes);
}

// In the start-up's load order; the mapping's order is the step column.
const std::array<DefinitionKindRow, 14> kTable { {
    { alarms::CAlarmDefinitionList::kKind, kMappedAlarms, "Loading alarms...", 6, 6, 0, 0, &alarmStore },
    { alarms::CFilterDefinitionList::kKind, kMappedFilters, "Loading filters...", 1, 1, 5, 0,
        &store<alarms::CFilterDefinitionList> },
    { kSavedDisplays, kMappedSavedDisplays, "Loading saved displays...", 5, 4, 4, 0, &unavailable<kSavedDisplays> },
    { customdisplay::CCusDspList::kKind, kMappedCustomDisplays, "Loading custom displays...", 2, 2, 2,
        kMappedServiceDisplays, &customDisplays },
    { kSessions, kMappedSessions, "Loading sessions...", 3, 3, 1, 0, &unavailable<kSessions> },
    { CIncludeFiles::kKind, kMappedIncludeFiles, "Loading file definitions...", 10, 10, 3, 0, &store<CIncludeFiles> },
    { CIntegrationClasses::kKind, kMappedIntegrationClasses, "Loading integration classes...", 11, 11, 6, 0,
        &store<CIntegrationClasses> },
    { kReports, kMappedReports, "Loading reports...", 9, 9, 7, kMappedAutomatedReports, &unavailable<kReports> },
    { kTasks, kMappedTasks, "Loading tasks...", 7, 7, 8, 0, &unavailable<kTasks> },
    { tools::CDosCommandList::kKind, kMappedDosCommands, "Loading DOS commands...", 18, 18, 9, 0,
        &store<tools::CDosCommandList> },
    { tools::CTelnetDefList::kKind, kMappedTelnetClients, "Loading telnet clients...", 13, 13, 10, 0,
        &store<tools::CTelnetDefList> },
    { tools::CRemoteDesktopList::kKind, kMappedRemoteDesktops, "Loading remote desktops...", 17, 17, 11, 0,
        &store<tools::CRemoteDesktopList> },
    { kServiceDisplays, kMappedServiceDisplays, "Loading service displays...", 20, 0, 12, 0,
        &unavailable<kServiceDisplays> },
    { kAutomatedReports, kMappedAutomatedReports, "Loading automated reports...", 0, 0, 13, 0,
        &unavailable<kAutomatedReports> },
} };

} // namespace definition_kinds

// CMapping keeps pointers to the rows behind this span, so they must stay in place as long as a
// mapping lives; kTable does, having static storage.
std::span<const DefinitionKindRow> DefinitionKindTable()
{
    return definition_kinds::kTable;
}

} // namespace tw::definitions
