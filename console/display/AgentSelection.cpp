/*
 * Decides what an agent selection list offers, how its rows are ordered and what a choice adds to
 * the selection. LoadCandidates collects names from the definitions, AvailableEntries narrows them
 * by the current selection and a filter, SortSelEntries orders the rows, and AddSelEntries moves
 * chosen rows over. SelServersImage picks the picture of an agent row, and that number also
 * decides the row's place when sorting by column 0. No state is kept between calls, so results are
 * as fresh as the definitions and lists passed in.
 */
#include "console/display/AgentSelection.h"

#include "console/agents/AgentDefinitions.h"
#include "console/core/regex/RegExp.h"

#include <algorithm>

namespace tw::display {

namespace agent_selection {

QString hex8(std::uint32_t value)
{
    // Padded with zeros to eight digits and upper-cased, so 26 gives "0000001A".
    return QStringLiteral("%1").arg(value, 8, 16, QLatin1Char('0')).toUpper();
}

// Sort key of column 0, as the list compares it.
QString imageKey(int image)
{
    // The fixed width makes text order equal number order. Image 46 is at position 1 and gives
    // "Z00000001"; an image outside the order gives "Z08000000" and sorts last.
    return QStringLiteral("Z%1").arg(std::uint32_t(IconOrderPosition(image)), 8, 16, QLatin1Char('0'));
}

} // namespace agent_selection

using namespace agent_selection;

SelServersKeys SelServersKeysOf(std::int32_t kind, std::uint32_t checksum)
{
    // The cast keeps a negative kind at eight digits: -1 becomes FFFFFFFF. Kind 5 with checksum
    // 0x1A2B gives "00000005 00001A2B".
    const QString pair = hex8(std::uint32_t(kind)) + u' ' + hex8(checksum);
    return { QStringLiteral("Default Servers ") + pair, pair + QStringLiteral(" Filter On"),
        pair + QStringLiteral(" Filter Selection") };
}

int SelServersImage(const connections::CAgentDefinitions& agents, const QString& name)
{
    // Groups are looked up first, so a name shared by a group and an agent shows the group's
    // picture.
    if (agents.FindGroup(name) != nullptr)
        return kGroupImage;
    const connections::CAgentDefinition* agent = agents.Find(name);
    if (agent == nullptr)
        return 8;
    // The icon code counts only for enabled agents.
    if (!agent->IsEnabled())
        return agent->IsPingable() ? 38 : 8;
    const std::uint32_t icon = agent->GetIcon();
    // Codes 0 to 4 give images 10 to 18, so code 3 shows 16.
    if (icon <= 4)
        return int(10 + 2 * icon);
    // Code 5 has no image of its own, so the offset drops by two and the row goes on without a
    // gap: 4 gives 18, 6 gives 20, 29 gives 66. Code 5 and codes above 29 fall through to 2.
    if (icon >= 6 && icon <= 29)
        return int(8 + 2 * icon);
    return 2;
}

int IconOrderPosition(int image)
{
    const auto at = std::find(kSelServersIconOrder.begin(), kSelServersIconOrder.end(), image);
    // The absent sort after every picture of the order (08000000 as the
    // key reads it).
    return at == kSelServersIconOrder.end() ? 0x08000000 : int(at - kSelServersIconOrder.begin());
}

SelCandidates LoadCandidates(const connections::CAgentDefinitions& agents, bool offerPingable)
{
    SelCandidates candidates;
    for (int i = 0; i < agents.GetAgentCount(); ++i) {
        const connections::CAgentDefinition& agent = agents.GetAgentAt(i);
        if (agent.IsEnabled() || (offerPingable && agent.IsPingable()))
            candidates.agentNames << agent.GetTitle();
    }
    for (int i = 0; i < agents.GetGroupCount(); ++i) {
        const connections::CAgentGroup& group = agents.GetGroupAt(i);
        if (!group.IsEnabled())
            continue;
        // Names and member lists are appended together, because AvailableEntries pairs them by
        // index.
        candidates.groupNames << group.GetName();
        // Members are taken without a look at their own state; AddSelEntries checks each agent
        // before adding it.
        candidates.agentNames += group.GetMembers();
        candidates.groupMembers << group.GetMembers();
    }
    // std::unique removes only neighbouring duplicates, so an agent listed by itself and in a
    // group is reduced to one name only after sorting.
    std::sort(candidates.agentNames.begin(), candidates.agentNames.end());
    candidates.agentNames.erase(
        std::unique(candidates.agentNames.begin(), candidates.agentNames.end()), candidates.agentNames.end());
    return candidates;
}

void SortSelEntries(QList<SelEntry>& entries, int column)
{
    if (entries.size() < 2)
        return;
    struct Keyed {
        QString keys[2];
        qsizetype old;
        SelEntry entry;
    };
    QList<Keyed> keyed;
    for (qsizetype i = 0; i < entries.size(); ++i)
        keyed.append({ { imageKey(entries[i].image), entries[i].name }, i, entries[i] });
    // The column indexes keys directly, so it must be 0 or 1.
    const int other = column == 0 ? 1 : 0;
    // The old position compares as its decimal text, as the list's rows did.
    std::sort(keyed.begin(), keyed.end(), [column, other](const Keyed& a, const Keyed& b) {
        if (const int order = a.keys[column].compare(b.keys[column]); order != 0)
            return order < 0;
        if (const int order = a.keys[other].compare(b.keys[other]); order != 0)
            return order < 0;
        // As text, position 10 comes before position 2. Positions differ, so no two rows tie and
        // the result is fully determined.
        return QString::number(a.old) < QString::number(b.old);
    });
    for (qsizetype i = 0; i < keyed.size(); ++i)
        entries[i] = keyed[i].entry;
}

QList<SelEntry> AvailableEntries(const SelCandidates& candidates, const connections::CAgentDefinitions& agents,
    const QStringList& selected, const std::optional<QString>& filter)
{
    std::optional<CRegExp> pattern;
    if (filter) {
        const QString text = filter->toLower().trimmed();
        if (!text.isEmpty())
            pattern.emplace(
                std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size())), false);
    }
    const auto passes = [&pattern](const QString& name) {
        // Without a filter, or with one that is blank after trimming, every name passes.
        if (!pattern)
            return true;
        const QString lower = name.toLower();
        return pattern->Match(
            std::u16string_view(reinterpret_cast<const char16_t*>(lower.utf16()), std::size_t(lower.size())));
    };
    QList<SelEntry> entries;
    for (const QString& name : candidates.agentNames)
        if (!selected.contains(name) && passes(name))
            entries.append({ name, SelServersImage(agents, name), false });
    for (qsizetype g = 0; g < candidates.groupNames.size(); ++g) {
        // A copy, so removing members here leaves the candidates intact. With members A and B, the
        // group is still offered when A is selected and disappears once both are.
        QStringList members = candidates.groupMembers.value(g);
        members.removeIf([&selected](const QString& member) { return member.isEmpty() || selected.contains(member); });
        if (!members.isEmpty() && passes(candidates.groupNames[g]))
            entries.append({ candidates.groupNames[g], kGroupImage, true });
    }
    return entries;
}

bool AddSelEntries(QList<SelEntry>& selection, const QList<SelEntry>& chosen,
    const connections::CAgentDefinitions& agents, bool keepGroups, bool offerPingable)
{
    QStringList agentsToAdd;
    QStringList groupsToAdd;
    for (const SelEntry& entry : chosen) {
        if (!entry.group) {
            agentsToAdd << entry.name;
        } else if (const connections::CAgentGroup* group = agents.FindGroup(entry.name)) {
            // A group that is no longer defined never gets here and is left out without notice.
            if (keepGroups)
                groupsToAdd << entry.name;
            else
                agentsToAdd += group->GetMembers();
        }
    }
    // Looks at the selection as it grows, so an agent that belongs to two chosen groups is added
    // once.
    const auto present = [&selection](const QString& name) {
        return std::any_of(
            selection.cbegin(), selection.cend(), [&name](const SelEntry& entry) { return entry.name == name; });
    };
    bool added = false;
    for (const QString& name : agentsToAdd) {
        const connections::CAgentDefinition* agent = agents.Find(name);
        if (agent == nullptr || !(agent->IsEnabled() || (offerPingable && agent->IsPingable())) || present(name))
            continue;
        // Each entry goes to the top, so choosing A and then B leaves B above A.
        selection.prepend({ name, SelServersImage(agents, name), false });
        added = true;
    }
    // Done after the agents, so added groups end up above the agents added in the same call.
    for (const QString& name : groupsToAdd) {
        if (agents.FindGroup(name) == nullptr || present(name))
            continue;
        selection.prepend({ name, kGroupImage, true });
        added = true;
    }
    return added;
}

int TypeAheadMatch(const QList<SelEntry>& entries, const QString& typed, int start)
{
    const auto count = int(entries.size());
    if (typed.isEmpty() || count == 0)
        return -1;
    // A start below 0 becomes 0, and a start equal to count wraps to the first entry through the
    // remainder. With 5 entries and start 3 the order is 3, 4, 0, 1, 2.
    start = std::clamp(start, 0, count);
    for (int step = 0; step < count; ++step) {
        const int at = (start + step) % count;
        // Only the name is lower-cased here, so typed must already be in lower case; "Ab" would
        // match nothing.
        if (entries[at].name.toLower().startsWith(typed))
            return at;
    }
    return -1;
}

} // namespace tw::display
