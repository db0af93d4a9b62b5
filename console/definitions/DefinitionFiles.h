#pragma once
// CDefinitionFiles: the table of the fifty definition kinds and the names of
// their files in the authorization server's areas. Every store, manager and
// mapping asks it for a file name by kind code instead of writing one out.
//
// Cache mode: while it is on, the seven kinds the favourites cache copies
// (alarms, custom displays, filters, reports, tasks, include files and
// integration classes) give the names of their "Cached ..." files, so their
// ordinary stores serve the cache without knowing it. It is a plain flag of
// the object (the console's table is its definition services'), switched by
// the favourites cache on the UI thread; the table itself is constant and may
// be read from any thread.

#include <QString>

#include <cstdint>

namespace tw::definitions {

// The kind codes. The values are those stored in the console's settings,
// index files and messages; they never change.
enum DefinitionKind : std::uint32_t {
    kAlarmDefinitions = 0,
    kCustomDisplayDefinitions = 1,
    kConfigurationDefinitions = 2, // sessions
    kFilterDefinitions = 3,
    kReportDefinitions = 4,
    kSavedDisplayDefinitions = 5,
    kScheduleDefinitions = 6,
    kScriptDefinitions = 7, // tasks
    kServerDefinitions = 8, // agents and agent groups
    kUserAccounts = 9,
    kUserProfiles = 10,
    kLibraries = 11,
    kFileDefinitions = 12, // include files
    kIntegrationClasses = 13,
    kUserTokens = 14,
    kTelnetClients = 15,
    kCertificate = 16,
    kReleaseNotesText = 17,
    kExplorerFilterDefinitions = 18,
    kExplorerMenuDefinitions = 19,
    kRegistryMenuDefinitions = 20,
    kUserGuide = 21,
    kReleaseNotesHtml = 22,
    kCoverPage = 23,
    kRemoteDesktops = 24,
    kTemplates = 25,
    kSystemWideTemplates = 26,
    kMappings = 27,
    kDosCommands = 28,
    kInstallationLog = 29,
    kModuleStatus = 30,
    kMasterProfiles = 31,
    kChanges = 32,
    kChangesHtml = 33,
    kSettings = 34,
    kGsmAddressBook = 35,
    kTrendingDefinitions = 36,
    kFavourites = 37,
    kFavouriteDefinitionIndex = 38,
    kCachedAlarmDefinitions = 39,
    kCachedCustomDisplayDefinitions = 40,
    kCachedFileDefinitions = 41,
    kCachedFilterDefinitions = 42,
    kCachedIntegrationClasses = 43,
    kCachedReportDefinitions = 44,
    kCachedScriptDefinitions = 45,
    kProxyServerDefinitions = 46,
    kServiceDisplayConfigurations = 47,
    kAutomatedReportConfigurations = 48,
    kRuntimeInstallation = 49,
};

class CDefinitionFiles {
public:
    static constexpr int kKindCount = 50;

    CDefinitionFiles() = default;
    CDefinitionFiles(const CDefinitionFiles&) = delete;
    CDefinitionFiles& operator=(const CDefinitionFiles&) = delete;

    // The position of the table row that holds the code. A code no row holds
    // falls back to position 0 (the alarms): that is asserted in debug builds
    // and logged as an error, so a wrong code never silently reaches the
    // alarms file.
    int FindKind(std::uint32_t code) const;
    // The file name of the code (never empty). With the cache mode on, the
    // seven cached kinds are first replaced by their cached codes; codes 39
    // to 45 asked for directly always give the cached names.
    QString GetFileName(std::uint32_t code) const;
    // Any non-zero flag switches the cache mode on.
    void SetCacheMode(int flag) { m_cacheMode = flag != 0; }
    bool GetCacheMode() const { return m_cacheMode; }

    // True when the file of that name (its last path part; any kind, cached
    // or not) holds secrets: user accounts with password digests, tokens,
    // telnet clients with their replies, remote desktops with viewer
    // passwords, the program settings' defaults with the SMTP password.
    // Their lines are never logged.
    static bool HoldsSecrets(const QString& fileName);

private:
    bool m_cacheMode = false;
};

} // namespace tw::definitions
