/*
 * Turns a kind code into a file name, and tells from a file name whether its lines must stay out
 * of the log. A lookup first swaps the code for its cached counterpart when the cache mode is on,
 * then finds the row and returns its name. The secrets test goes the other way, from name to kind,
 * and does not look at the mode. The tables are constant, so the mode flag is the one thing that
 * changes a result.
 */
#include "console/definitions/DefinitionFiles.h"

#include "console/core/LogFunctions.h"

#include <algorithm>
#include <array>
#include <cassert>

namespace tw::definitions {
namespace {

struct KindRow {
    std::uint32_t code;
    const char16_t* fileName;
};

// Rows stand in code order, one for each code from 0 to 49. A new kind goes at the end, together
// with its enum value and a higher kKindCount.
constexpr std::array<KindRow, CDefinitionFiles::kKindCount> kKinds { {
    { kAlarmDefinitions, u"Alarm Definitions.txt" },
    { kCustomDisplayDefinitions, u"Custom Display Definitions.txt" },
    { kConfigurationDefinitions, u"Configuration Definitions.txt" },
    { kFilterDefinitions, u"Filter Definitions.txt" },
    { kReportDefinitions, u"Report Definitions.txt" },
    { kSavedDisplayDefinitions, u"Saved Display Definitions.txt" },
    { kScheduleDefinitions, u"Schedule Definitions.txt" },
    { kScriptDefinitions, u"Script Definitions.txt" },
    { kServerDefinitions, u"Server Definitions.txt" },
    { kUserAccounts, u"User Accounts.txt" },
    { kUserProfiles, u"User Profiles.txt" },
    { kLibraries, u"Libraries.txt" },
    { kFileDefinitions, u"File Definitions.txt" },
    { kIntegrationClasses, u"Integration Classes.txt" },
    { kUserTokens, u"User Tokens.txt" },
    { kTelnetClients, u"Telnet Clients.txt" },
    { kCertificate, u"Certificate.htm" },
    { kReleaseNotesText, u"Release Notes.txt" },
    { kExplorerFilterDefinitions, u"Explorer Filter Definitions.txt" },
    { kExplorerMenuDefinitions, u"Explorer Menu Definitions.txt" },
    { kRegistryMenuDefinitions, u"Registry Menu Definitions.txt" },
    { kUserGuide, u"User Guide.html" },
    { kReleaseNotesHtml, u"Release Notes.html" },
    { kCoverPage, u"Cover Page.html" },
    { kRemoteDesktops, u"Remote Desktops.txt" },
    { kTemplates, u"Templates.txt" },
    { kSystemWideTemplates, u"System-wide Templates.txt" },
    { kMappings, u"Mappings.txt" },
    { kDosCommands, u"DOS Commands.txt" },
    { kInstallationLog, u"Installation log.txt" },
    { kModuleStatus, u"Module Status.txt" },
    { kMasterProfiles, u"Master Profiles.txt" },
    { kChanges, u"Changes.txt" },
    { kChangesHtml, u"Changes.html" },
    { kSettings, u"Settings.txt" },
    { kGsmAddressBook, u"GSM Address Book.txt" },
    { kTrendingDefinitions, u"Trending Definitions.txt" },
    { kFavourites, u"Favourites.txt" },
    { kFavouriteDefinitionIndex, u"Favourite Definition Index.txt" },
    { kCachedAlarmDefinitions, u"Cached Alarm Definitions.txt" },
    { kCachedCustomDisplayDefinitions, u"Cached Custom Display Definitions.txt" },
    { kCachedFileDefinitions, u"Cached File Definitions.txt" },
    { kCachedFilterDefinitions, u"Cached Filter Definitions.txt" },
    { kCachedIntegrationClasses, u"Cached Integration Classes.txt" },
    { kCachedReportDefinitions, u"Cached Report Definitions.txt" },
    { kCachedScriptDefinitions, u"Cached Script Definitions.txt" },
    { kProxyServerDefinitions, u"Proxy Server Definitions.txt" },
    { kServiceDisplayConfigurations, u"Service Display Configurations.txt" },
    { kAutomatedReportConfigurations, u"Automated Report Configurations.txt" },
    { kRuntimeInstallation, u"Runtime Installation.txt" },
} };

// Runs at compile time through the static_assert below. Swapped rows stop the build, and so does a
// missing one: the array is filled up with zeros, and code 0 does not match position 49.
constexpr bool rowsFollowTheirCodes()
{
    for (std::size_t position = 0; position < kKinds.size(); ++position) {
        if (kKinds[position].code != position)
            return false;
    }
    return true;
}
// A row's position is its code, which the secret kinds' lookup relies on.
static_assert(rowsFollowTheirCodes());

struct CacheRow {
    std::uint32_t code;
    std::uint32_t cachedCode;
};

// No cached code appears on the left, so a replaced code is not replaced again. The two sides do
// not run in the same order (3 gives 42, 12 gives 41), which is why the pairs are written out and
// not calculated.
constexpr std::array<CacheRow, 7> kCachedKinds { {
    { kAlarmDefinitions, kCachedAlarmDefinitions },
    { kCustomDisplayDefinitions, kCachedCustomDisplayDefinitions },
    { kFilterDefinitions, kCachedFilterDefinitions },
    { kReportDefinitions, kCachedReportDefinitions },
    { kScriptDefinitions, kCachedScriptDefinitions },
    { kFileDefinitions, kCachedFileDefinitions },
    { kIntegrationClasses, kCachedIntegrationClasses },
} };

// None of these kinds has a cached counterpart, so their names are the same in both modes and
// HoldsSecrets can do without an object. A kind that joins both tables needs its cached code here
// too.
constexpr std::array<std::uint32_t, 5> kSecretKinds { kUserAccounts, kUserTokens, kTelnetClients, kRemoteDesktops,
    kSettings };

// The position is not checked; callers pass a FindKind result or a code from kSecretKinds, both
// inside the table.
QString nameAt(int position)
{
    return QString::fromUtf16(kKinds[std::size_t(position)].fileName);
}

} // namespace

int CDefinitionFiles::FindKind(std::uint32_t code) const
{
    for (std::size_t position = 0; position < kKinds.size(); ++position) {
        if (kKinds[position].code == code)
            return int(position);
    }
    // Logged before the assert, so the entry is made even in a debug build, which stops there.
    LogError(QStringLiteral("Unknown definition kind"),
        QStringLiteral("Kind %1 is not in the table: the alarm definitions file is used in its place.").arg(code));
    assert(!"unknown definition kind");
    return 0;
}

QString CDefinitionFiles::GetFileName(std::uint32_t code) const
{
    if (m_cacheMode) {
        for (const CacheRow& row : kCachedKinds) {
            if (row.code == code) {
                // With the mode on, 12 becomes 41 and gives "Cached File Definitions.txt"; 9 is
                // not in the list and still gives "User Accounts.txt".
                code = row.cachedCode;
                break;
            }
        }
    }
    return nameAt(FindKind(code));
}

bool CDefinitionFiles::HoldsSecrets(const QString& fileName)
{
    // Whatever path the name carries, the file is known by its last part.
    const qsizetype cut = std::max(fileName.lastIndexOf(QLatin1Char('/')), fileName.lastIndexOf(QLatin1Char('\\')));
    // Without a separator cut is -1 and the whole name is compared. A name that ends in a
    // separator leaves an empty part, which matches no kind.
    const QStringView baseName = QStringView(fileName).mid(cut + 1);
    for (const std::uint32_t code : kSecretKinds) {
        if (baseName.compare(nameAt(int(code)), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace tw::definitions
