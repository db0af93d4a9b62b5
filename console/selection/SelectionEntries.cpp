/*
 * Collects the flat entry lists that fill the selection trees. AddOwn turns the user's own
 * definitions into entries, leaving out those the session may not execute, and AddMapped appends
 * what the mappings supply; the definition, display and tool loaders combine the two in a fixed
 * order. Favourites are a tree of nodes instead, which AddFavouriteNode flattens by recursion. An
 * own definition's index is its position in the list passed in, so it holds only while that list
 * keeps its order.
 */
#include "console/selection/SelectionEntries.h"

#include "console/access/DefinitionAccess.h"
#include "console/access/SessionAccount.h"
#include "console/mappings/MappingKinds.h"
#include "console/mappings/Mappings.h"
#include "console/selection/Favourites.h"
#include "console/selection/SelectionNodes.h"
#include "console/selection/SelectionPaths.h"
#include "console/settings/CPrefs.h"

#include <array>

namespace tw::selection {

namespace selection_entries {

using shell::Privilege;

// Rows are listed in this order. `number` becomes the node's index, and BuiltInDisplay in
// SelectionActivation.cpp switches on it, so 3, 6 and 7 must stay the numbers of the three
// explorers there.
constexpr std::array<BuiltInDisplayRow, 7> kBuiltInDisplays { {
    { "Registry", 6, kRegistryImage, int(Privilege::RegistryExplorer), settings::kStartupRegEx },
    { "Ping", 5, kPingImage, int(Privilege::StartPingDisplay), settings::kStartupPing },
    { "Machines", 1, kMachinesImage, int(Privilege::StartMachinesDisplay), settings::kStartupMachines },
    { "File Security Explorer", 7, kFileSecurityImage, int(Privilege::FileSecurityExplorer),
        settings::kStartupAdvSecExplorer },
    { "File & Directory Explorer", 3, kFileExplorerImage, int(Privilege::FileExplorer), settings::kStartupExplorer },
    { "Events", 0, kEventsImage, int(Privilege::StartEventsDisplay), settings::kStartupEvents },
    { "Agent Connections", 4, kAgentConnectionsImage, int(Privilege::StartAgentConnectionDisplay),
        settings::kStartupConnex },
} };

// The image codes of favourites, by code.
constexpr std::array<int, 15> kFavouriteImages { kAlarmImage, kCustomDisplayImage, kFilterImage, kReportImage,
    kTaskImage, kOpenFolderImage, kFolderImage, kRegistryImage, kPingImage, kMachinesImage, kFileSecurityImage,
    kFileExplorerImage, kEventsImage, kAgentConnectionsImage, kFolderImage };

bool MayExecute(const access::CSessionAccount& session, const QStringList& access)
{
    return access::CDefinitionAccess(access, session).CanExecute();
}

// One entry per folder of each executable own definition: {title, the
// path of `folderOf`'s folders, 0, kind, index, image}.
template <typename FolderOf>
void AddOwn(SelectionEntries& entries, const access::CSessionAccount& session, const QList<EntryFacts>& own,
    std::uint16_t kind, int image, FolderOf folderOf)
{
    // Skipped definitions still count: if the second of three may not be executed, the entries
    // carry indexes 0 and 2, which still point to the right definitions.
    for (qsizetype index = 0; index < own.size(); ++index) {
        const EntryFacts& entry = own.at(index);
        if (!MayExecute(session, entry.access))
            continue;
        // `folderOf` sees the whole field before it is split at the semicolons. Under("Saved")
        // turns "A;B" into "Saved\A;B", giving the paths "Saved\A" and "B" below the own library.
        for (const QString& path : OwnPaths(folderOf(entry.folder)))
            entries.push_back({ entry.title, path, 0, kind, std::uint32_t(index), image });
    }
}

// A folder text "<root>\<folder>", or the root alone for an empty folder.
auto Under(const char* root)
{
    // The lambda keeps only the pointer, so `root` must outlive it; the callers pass string
    // literals. JoinFolderPath takes the folder first and the root second, and swapped arguments
    // would still compile.
    return [root](const QString& folder) {
        const QString base = QLatin1StringView(root);
        return folder.isEmpty() ? base : JoinFolderPath(folder, base);
    };
}

QString Same(const QString& folder)
{
    return folder;
}

// The mapped entries of the kind bit, with `kind`; the "Help" and "Edit"
// rows take their images, the others `image`.
void AddMapped(SelectionEntries& entries, definitions::CMappings& mappings, std::uint32_t kindBit,
    const QString& suffix, std::uint16_t kind, int image)
{
    QStringList titles;
    QStringList folders;
    QList<std::uint32_t> owners;
    QList<std::uint32_t> indexes;
    // The call fills four parallel lists, and the loop reads one row across them, so they must
    // have equal lengths.
    mappings.AddMappedEntriesNamed(kindBit, titles, folders, owners, indexes, suffix);
    for (qsizetype row = 0; row < titles.size(); ++row) {
        const std::uint32_t index = indexes.at(row);
        const int rowImage = index == kHelpIndex ? kHelpImage : index == kEditIndex ? kEditImage : image;
        entries.push_back({ titles.at(row), folders.at(row), owners.at(row), kind, index, rowImage });
    }
}

SelectionEntry OwnMarker(const char* title, const QString& path, std::uint16_t kind, std::uint16_t index, int image)
{
    return { QString::fromLatin1(title), path, 0, kind, index, image };
}

void AddTools(SelectionEntries& entries, const access::CSessionAccount& session, const QList<EntryFacts>& own,
    const char* root, std::uint16_t kind, int image)
{
    AddOwn(entries, session, own, kind, image, Under(root));
    // Added even when no own definition may be executed. CanEditKind holds the rule for who may
    // edit.
    entries.push_back(OwnMarker("Edit", MakeOwnPath(QLatin1StringView(root)), kind, kEditIndex, kEditImage));
}

// `path` is a copy, so each level extends its own. A favourite in "Night" inside "Ops" goes from
// "" to "Ops", then "Ops\" and "Ops\Night", which is its entry's path. A folder without shown
// favourites leaves no entry.
void AddFavouriteNode(
    SelectionEntries& entries, const access::CSessionAccount& session, FavouriteNode& node, QString path)
{
    if (node.GetType() == FavouriteNode::kFolder) {
        if (!path.isEmpty() && !path.endsWith(QLatin1Char('\\')))
            path += QLatin1Char('\\');
        for (int child = 0; child < node.GetChildCount(); ++child) {
            if (FavouriteNode* next = node.GetChild(child))
                AddFavouriteNode(entries, session, *next, path + node.GetCaption());
        }
        return;
    }
    const int kind = FavouriteKind(node.GetType());
    // The sign must be tested before the cast below, which would turn -1 into kind 65535.
    if (kind < 0 || !node.IsAvailable() || !MayExecute(session, node.GetAccessLines()))
        return;
    // The index is the favourite's own number, not its position among its siblings.
    entries.push_back({ node.GetCaption(), path, 0, std::uint16_t(kind), std::uint32_t(node.GetNumber()),
        FavouriteImage(node.GetImage()) });
}

} // namespace selection_entries

using namespace selection_entries;

// Kind and image are only placeholders here, and kind 0 equals kSessionNode, so the caller must
// set both before the entries are used as nodes of another tree.
SelectionEntries DefinitionEntries(
    const EntrySources& sources, const QList<EntryFacts>& own, std::uint32_t mappingKindBit)
{
    SelectionEntries entries;
    entries.reserve(std::size_t(own.size()));
    AddOwn(entries, sources.session, own, 0, 0, Same);
    AddMapped(entries, sources.mappings, mappingKindBit, QString(), 0, 0);
    return entries;
}

SelectionEntries DisplayEntries(const EntrySources& sources, const settings::CPrefs& prefs,
    const QList<EntryFacts>& customDisplays, const QList<EntryFacts>& savedDisplays)
{
    SelectionEntries entries;
    entries.reserve(std::size_t(customDisplays.size() + savedDisplays.size()) + kBuiltInDisplays.size() + 4);
    const QString ownLibrary = MakeOwnPath(QString());
    AddOwn(entries, sources.session, customDisplays, kCustomDisplayNode, kCustomDisplayImage, Same);
    entries.push_back(OwnMarker("Edit", ownLibrary, kCustomDisplayNode, kEditIndex, kEditImage));
    // Looks at the list and not at the entries added, so Help appears even if the session may
    // execute none of the displays. The "Saved" Edit entry below follows the same rule.
    if (!customDisplays.isEmpty())
        entries.push_back(OwnMarker("Help", ownLibrary, kCustomDisplayNode, kHelpIndex, kHelpImage));
    for (const BuiltInDisplayRow& display : kBuiltInDisplays) {
        // The right and the preference must both hold; either one missing hides the display.
        if (sources.session.HasPrivilege(Privilege(display.right))
            && prefs.GetValue(settings::PrefId(display.preference)) != 0)
            entries.push_back({ QString::fromLatin1(display.title), QLatin1StringView(kKorLibrary), 0,
                kBuiltInDisplayNode, display.number, display.image });
    }
    AddMapped(entries, sources.mappings, definitions::kMappedCustomDisplays, QString(), kCustomDisplayNode,
        kCustomDisplayImage);
    // Only the first of several folders lies under "Saved".
    AddOwn(entries, sources.session, savedDisplays, kSavedDisplayNode, kSavedDisplayImage, Under("Saved"));
    if (!savedDisplays.isEmpty())
        entries.push_back(
            OwnMarker("Edit", MakeOwnPath(QStringLiteral("Saved")), kSavedDisplayNode, kEditIndex, kEditImage));
    AddMapped(entries, sources.mappings, definitions::kMappedSavedDisplays, QStringLiteral("Saved"), kSavedDisplayNode,
        kSavedDisplayImage);
    return entries;
}

SelectionEntries ToolEntries(const EntrySources& sources, const QList<EntryFacts>& dosCommands,
    const QList<EntryFacts>& telnetClients, const QList<EntryFacts>& remoteDesktops)
{
    SelectionEntries entries;
    // All three own groups come before the first mapped one, so mapped DOS commands follow the own
    // remote desktops.
    AddTools(entries, sources.session, dosCommands, "DOS Commands", kDosCommandNode, kDosCommandImage);
    AddTools(entries, sources.session, telnetClients, "Telnet Clients", kTelnetClientNode, kTelnetClientImage);
    AddTools(entries, sources.session, remoteDesktops, "Remote Desktops", kRemoteDesktopNode, kRemoteDesktopImage);
    AddMapped(entries, sources.mappings, definitions::kMappedDosCommands, QStringLiteral("DOS Commands"),
        kDosCommandNode, kDosCommandImage);
    AddMapped(entries, sources.mappings, definitions::kMappedTelnetClients, QStringLiteral("Telnet Clients"),
        kTelnetClientNode, kTelnetClientImage);
    AddMapped(entries, sources.mappings, definitions::kMappedRemoteDesktops, QStringLiteral("Remote Desktops"),
        kRemoteDesktopNode, kRemoteDesktopImage);
    return entries;
}

SelectionEntries FavouriteEntries(const access::CSessionAccount& session, Favourites& favourites)
{
    SelectionEntries entries;
    for (int index = 0; index < favourites.GetFavouriteCount(); ++index) {
        // The empty starting path puts top-level favourites at the tree's root, not under the own
        // library.
        if (FavouriteNode* node = favourites.GetFavourite(index))
            AddFavouriteNode(entries, session, *node, QString());
    }
    return entries;
}

// Types and node kinds are numbered apart: type 3 gives kReportNode, which is 6.
int FavouriteKind(int type)
{
    switch (type) {
    case 0:
        return kCustomDisplayNode;
    case FavouriteNode::kAlarm:
        return kAlarmNode;
    case FavouriteNode::kFilter:
        return kFilterNode;
    case 3:
        return kReportNode;
    case 4:
        return kTaskNode;
    default:
        return -1;
    }
}

// Image codes are numbered apart from types: code 0 is the alarm image, while type 0 is a custom
// display. Code 4 gives kTaskImage; -1 or 15 falls outside the table and gives the plain folder.
int FavouriteImage(int code)
{
    return code >= 0 && code < int(kFavouriteImages.size()) ? kFavouriteImages[std::size_t(code)] : kFolderImage;
}

} // namespace tw::selection
