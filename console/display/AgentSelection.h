#pragma once
// What the agent selection dialog (CDspSelServers) works out without
// windows: its settings keys, the candidates the agent definitions offer,
// the pictures and their sort order, the entries offered and the rules of
// adding them. Names compare exactly (case counts). Pure over the agent
// definitions given.

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>

namespace tw::connections {
class CAgentDefinitions;
}

namespace tw::display {

// The keys of one kind and title checksum (eight upper-case hexadecimal
// digits each): "Default Servers %08X %08X" (the default flag and the
// default names), "%08X %08X Filter On", "%08X %08X Filter Selection".
struct SelServersKeys {
    QString defaultServers;
    QString filterOn;
    QString filterText;
};
SelServersKeys SelServersKeysOf(std::int32_t kind, std::uint32_t checksum);
// The sort columns' keys, the same for every kind.
inline constexpr const char* kLhsSortColumnKey = "CDspSelServers::m_nLhsSortColumn";
inline constexpr const char* kRhsSortColumnKey = "CDspSelServers::m_nRhsSortColumn";

// The 34 bitmaps of the lists' 68 images: bitmap k gives images 2k and
// 2k + 1, and the lists show image 2k.
inline constexpr std::array<int, 34> kSelServersBitmaps { 136, 134, 135, 799, 490, 820, 817, 819, 815, 818, 821, 814,
    816, 822, 824, 823, 825, 827, 826, 799, 890, 891, 892, 885, 889, 888, 887, 893, 886, 1895, 1896, 1897, 1898, 1899 };
inline constexpr int kGroupImage = 4;
// The order column 0 sorts by, first the smallest.
inline constexpr std::array<int, 32> kSelServersIconOrder { 4, 46, 2, 30, 24, 12, 22, 16, 10, 14, 26, 36, 18, 20, 58,
    60, 62, 64, 66, 34, 32, 38, 28, 40, 42, 44, 48, 50, 52, 54, 56, 8 };

// An agent's image (a group's is kGroupImage, looked up first): enabled by
// its icon code, disabled 38 when pingable, else 8; a name no definition
// has shows 8.
int SelServersImage(const connections::CAgentDefinitions& agents, const QString& name);
// The place of the image in kSelServersIconOrder; after all of them when
// it is not there.
int IconOrderPosition(int image);

// One row of either list.
struct SelEntry {
    QString name;
    int image = 0;
    bool group = false;
    bool operator==(const SelEntry&) const = default;
};

// The candidates: the enabled agents' titles (and, for kind 5, the
// disabled pingable ones), the enabled groups with their members (one list
// per group, in the order of groupNames), and every member of those groups
// among the agent names, which are sorted and taken once each.
struct SelCandidates {
    QStringList groupNames;
    QList<QStringList> groupMembers;
    QStringList agentNames;
};
SelCandidates LoadCandidates(const connections::CAgentDefinitions& agents, bool offerPingable);

// Sorts by column 0 (the pictures' order) or 1 (the names), always
// ascending, ties broken by the other column and then by the old order.
void SortSelEntries(QList<SelEntry>& entries, int column);

// The left list: the candidate agents not selected, then the groups with a
// member not selected; with a filter (lower-cased and trimmed, ignored when
// empty) only the names that the case-insensitive regular expression finds
// in their lower-cased form.
QList<SelEntry> AvailableEntries(const SelCandidates& candidates, const connections::CAgentDefinitions& agents,
    const QStringList& selected, const std::optional<QString>& filter);

// Adds the chosen left entries to the selection (at its top): an agent when
// it is defined, enabled or (with `offerPingable`) pingable, and not there
// yet; a group by name with `keepGroups` when defined and not there yet,
// else its members as agents. Returns whether anything was added.
bool AddSelEntries(QList<SelEntry>& selection, const QList<SelEntry>& chosen,
    const connections::CAgentDefinitions& agents, bool keepGroups, bool offerPingable);

// The first entry from `start` on, wrapping round, whose name in lower case
// begins with `typed`; -1 when none.
int TypeAheadMatch(const QList<SelEntry>& entries, const QString& typed, int start);

} // namespace tw::display
