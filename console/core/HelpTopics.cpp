/*
 * Maps a dialog and page to a help topic by scanning a fixed table from the top. Row order carries
 * meaning: rows without a topic inherit from above, so moving or inserting a row can change its
 * neighbours' topics.
 */
#include "console/core/HelpTopics.h"

#include <array>

namespace tw {
namespace {

constexpr std::array<HelpTopicRow, 19> kRows { {
    { 106, "Background", -1, 99 },
    { 192, "Communications", -1, 110 },
    { 176, "List Displays", -1, 84 },
    { 459, "Logfile (2)", -1, -1 },
    { 147, "Marquee", -1, 44 },
    { 462, "ODBC", -1, 52 },
    { 159, "Socket", -1, 4 },
    { 243, "Perl / Editor", -1, 109 },
    { 418, "Map", -1, -1 },
    { 420, "Create Library", -1, -1 },
    { 467, "Map Entries", -1, -1 },
    { 257, "Time", -1, 14 },
    { 226, "s8", -1, 43 },
    { 282, "Title...", -1, 73 },
    { 134, "Dialog", -1, -1 },
    { 133, "Dialog", -1, -1 },
    { 146, "Define Agents", -1, 19 },
    { 217, "User Access", -1, 62 },
    { 218, "User Profiles", -1, 83 },
} };

} // namespace

std::span<const HelpTopicRow> HelpTopicRows()
{
    return kRows;
}

std::optional<qint32> FindHelpContext(quint16 dialogId, qint32 page)
{
    qint32 context = 0;
    for (const HelpTopicRow& row : kRows) {
        // Updated before the match test so that a row's own topic counts: 192 gives 110, while 459
        // has none and takes 84 from row 176.
        if (row.contextId != -1)
            context = row.contextId;
        if (row.dialogId == dialogId && (row.page == -1 || row.page == page))
            return context;
    }
    return std::nullopt;
}

} // namespace tw
