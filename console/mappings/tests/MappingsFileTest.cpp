/*
 * Pins the text form of library mappings and the list rows made from mapped entries. Mapping lines
 * are read from single samples, then written and read back, so reader and writer are held to the
 * same layout; owner names are checked for what they may contain. The row tests go through one
 * helper, rowsOf, which passes four parallel lists to AddMappedKindRows and zips them into Row
 * values for comparison. The cases stand in tables and share no state, so they can run in any
 * order.
 */
#include "console/mappings/MappingsFile.h"
#include "console/mappings/MappedEntries.h"
#include "console/mappings/MappingKinds.h"

#include <gtest/gtest.h>

namespace tw::definitions {
namespace mappings_file_test {

// When taken is false, kinds and owner are not looked at.
struct ReadCase {
    const char* line;
    bool taken;
    std::uint32_t kinds;
    const char* owner;
};

// The layout is fixed by position: "> " fills characters 0 and 1, the number 2 to 11, a separator
// 12, and the owner starts at 13. A line that ends earlier, such as "> 5 bob", still counts but
// has an empty owner.
TEST(MappingsFileTest, OnlyArrowLinesAreReadWithTheOwnerFromCharacterThirteen)
{
    // The number is read leniently and wraps to 32 bits: "17x" gives 17, letters give 0, -1 gives
    // 0xFFFFFFFF, and 9999999999 less twice 4294967296 gives 1410065407. Only a line that begins
    // with "> " is taken, so a missing blank or a leading one rules it out.
    const ReadCase cases[] = {
        { "> 0000000005 bob", true, 5, "bob" },
        { "> 4294967295 {Library} Tools", true, 0xFFFFFFFFU, "{Library} Tools" },
        { "> 5 bob", true, 5, "" },
        { "> 0000000005 ", true, 5, "" },
        { ">   17x      name", true, 17, "name" },
        { "> -000000001 ann", true, 0xFFFFFFFFU, "ann" },
        { "> 9999999999 big", true, 1410065407U, "big" },
        { "> abcdefghij text", true, 0, "text" },
        { ">0000000005 bob", false, 0, "" },
        { "#> 0000000005 bob", false, 0, "" },
        { " > 0000000005 bob", false, 0, "" },
        { "", false, 0, "" },
    };
    for (const ReadCase& c : cases) {
        const QList<MappingLine> read = ReadMappingLines({ QString::fromLatin1(c.line) });
        // Must be an ASSERT, because read[0] below would be out of range on an empty list.
        ASSERT_EQ(read.size(), c.taken ? 1 : 0) << c.line;
        if (c.taken) {
            EXPECT_EQ(read[0].kinds, c.kinds) << c.line;
            EXPECT_EQ(read[0].owner, QString::fromLatin1(c.owner)) << c.line;
        }
    }
}

// Numbers are written in decimal, padded with zeros to ten digits so that the owner lands on
// character 13; 0x1005 becomes 0000004101. The five comment lines are skipped on reading, so an
// empty list also comes back empty.
TEST(MappingsFileTest, WritingGivesTheCommentLinesAndTenDigitNumbers)
{
    const QStringList lines = WriteMappingLines({ { 5, QStringLiteral("bob") },
        { 0xFFFFFFFFU, QStringLiteral("{Library} Tools") }, { 0x1005, QStringLiteral("Bob Smith") } });
    const QStringList expected { QStringLiteral("########################"), QStringLiteral("#"),
        QStringLiteral("#   Library mappings"), QStringLiteral("#"), QStringLiteral("#"),
        QStringLiteral("> 0000000005 bob"), QStringLiteral("> 4294967295 {Library} Tools"),
        QStringLiteral("> 0000004101 Bob Smith") };
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(ReadMappingLines(lines),
        (QList<MappingLine> { { 5, QStringLiteral("bob") }, { 0xFFFFFFFFU, QStringLiteral("{Library} Tools") },
            { 0x1005, QStringLiteral("Bob Smith") } }));
    EXPECT_TRUE(ReadMappingLines(WriteMappingLines({})).isEmpty());
}

TEST(MappingsFileTest, OwnerNamesThatCouldLeaveTheirFolderAreRefused)
{
    // Either slash, an empty name, or two dots in a row anywhere are refused, so "x..y" fails
    // although it names no parent folder.
    const std::pair<const char*, bool> cases[] = { { "bob", true }, { "Bob Smith", true }, { "{Library} x", true },
        { "", false }, { "a/b", false }, { "a\\b", false }, { "..", false }, { "x..y", false }, { "../etc", false } };
    for (const auto& [name, safe] : cases)
        EXPECT_EQ(IsSafeOwnerName(QString::fromLatin1(name)), safe) << name;
    // An empty first argument selects the library form with its prefix; otherwise the first
    // argument is used and the library name is ignored.
    EXPECT_EQ(MappingOwnerText(QString(), QStringLiteral("Tools")), QStringLiteral("{Library} Tools"));
    EXPECT_EQ(MappingOwnerText(QStringLiteral("bob"), QStringLiteral("Tools")), QStringLiteral("bob"));
}

struct Row {
    QString title;
    QString folder;
    std::uint32_t owner;
    std::uint32_t index;
    bool operator==(const Row&) const = default;
};

// The lists are taken by value, so a caller can hand in rows that are already there and the
// additions stay local. count is both input and output: the place where the new rows go in, and
// afterwards the place behind them.
std::vector<Row> rowsOf(std::uint32_t bit, const MappedKind& kind, const QString& suffix, int& count,
    QStringList titles = {}, QStringList folders = {}, QList<std::uint32_t> owners = {},
    QList<std::uint32_t> indexes = {})
{
    // Stands in for the access check: an entry is executable unless its access list contains
    // "deny".
    const auto canExecute = [](const QStringList& access) { return !access.contains(QStringLiteral("deny")); };
    AddMappedKindRows(bit, kind, suffix, canExecute, { titles, folders, owners, indexes }, count);
    std::vector<Row> rows;
    for (qsizetype i = 0; i < titles.size(); ++i)
        rows.push_back({ titles[i], folders[i], owners[i], indexes[i] });
    return rows;
}

struct MarkerCase {
    const char* name;
    std::uint32_t bit;
    bool valid;
    bool withEntry;
    std::vector<const char*> markers; // titles of the marker rows, in order ("" the empty title)
};

// Marker rows depend on the kind, on whether it is valid and on whether an executable entry was
// listed. Alarms, for example, give an empty title and "Edit" when nothing is listed, but "Help"
// and "Edit" once something is.
TEST(MappedEntriesTest, MarkerRowsFollowTheKindAndWhatWasListed)
{
    const MarkerCase cases[] = {
        { "filters, none executable", kMappedFilters, true, false, { "", "Edit" } },
        { "saved displays, none executable", kMappedSavedDisplays, true, false, {} },
        { "saved displays, listed", kMappedSavedDisplays, true, true, { "Edit" } },
        { "alarms, none", kMappedAlarms, true, false, { "", "Edit" } },
        { "alarms, listed", kMappedAlarms, true, true, { "Help", "Edit" } },
        { "custom displays, listed", kMappedCustomDisplays, true, true, { "Help", "Edit" } },
        { "reports, none, invalid", kMappedReports, false, false, { "Help", "Edit" } },
        { "reports, listed", kMappedReports, true, true, { "Help", "Edit" } },
        { "tasks, invalid", kMappedTasks, false, false, { "Edit" } },
        { "DOS commands, listed", kMappedDosCommands, true, true, { "Edit" } },
        { "include files", kMappedIncludeFiles, true, true, {} },
        { "integration classes", kMappedIntegrationClasses, true, false, {} },
        { "two bits", kMappedAlarms | kMappedFilters, true, true, {} },
    };
    for (const MarkerCase& c : cases) {
        MappedKind kind;
        kind.position = 1;
        kind.library = true;
        kind.ownerName = QStringLiteral("Tools");
        kind.valid = c.valid;
        // This entry is present in every case but never executable, so "none" means nothing that
        // may be listed, not an empty list.
        kind.entries.append({ QStringLiteral("Hidden"), QString(), { QStringLiteral("deny") } });
        if (c.withEntry)
            kind.entries.append({ QStringLiteral("Shown"), QString(), {} });
        int count = 0;
        const std::vector<Row> rows = rowsOf(c.bit, kind, QString(), count);
        std::vector<Row> expected;
        // Shown has index 1 although it is the first row, because the index is its place among the
        // entries and Hidden holds 0. Position 1 with library set gives the owner 0x20002. A kind
        // that is not listed gets no such row.
        if (c.withEntry && IsListedMappingKind(c.bit))
            expected.push_back({ QStringLiteral("Shown"), QStringLiteral("Tools"), 0x20002, 1 });
        for (const char* marker : c.markers) {
            const QString title = QString::fromLatin1(marker);
            const std::uint32_t index
                = title.isEmpty() ? 0 : (title == QLatin1StringView("Help") ? kHelpEntryIndex : kEditEntryIndex);
            expected.push_back({ title, QStringLiteral("Tools"), 0x20002, index });
        }
        EXPECT_EQ(rows, expected) << c.name;
        EXPECT_EQ(count, int(expected.size())) << c.name;
    }
}

// An entry gives one row for each part of its folder text, all with the same index.
// "Servers;Checks" gives two rows, an empty text gives the root itself, and ";x" gives the root
// and then its subfolder x.
TEST(MappedEntriesTest, FolderTextsSplitAtSemicolonsUnderTheRootAndRowsGoInAtTheCount)
{
    MappedKind kind;
    kind.position = 0;
    kind.ownerName = QStringLiteral("bob");
    kind.valid = true;
    kind.entries = { { QStringLiteral("Disk"), QStringLiteral("Servers;Checks"), {} },
        { QStringLiteral("Free"), QString(), {} }, { QStringLiteral("Odd"), QStringLiteral(";x"), {} } };
    // Starting at 1 puts the new rows between "own" and "after". Six go in, five for the entries
    // and one "Edit" marker, so the count ends at 7 and "after" moves to the end.
    int count = 1;
    const std::vector<Row> rows = rowsOf(kMappedTelnetClients, kind, QStringLiteral("Telnet"), count,
        { QStringLiteral("own"), QStringLiteral("after") }, { QStringLiteral("f"), QStringLiteral("g") }, { 0, 0 },
        { 4, 5 });
    const QString root = QStringLiteral("bob\\Telnet");
    const std::vector<Row> expected { { QStringLiteral("own"), QStringLiteral("f"), 0, 4 },
        { QStringLiteral("Disk"), root + QStringLiteral("\\Servers"), 0x10001, 0 },
        { QStringLiteral("Disk"), root + QStringLiteral("\\Checks"), 0x10001, 0 },
        { QStringLiteral("Free"), root, 0x10001, 1 }, { QStringLiteral("Odd"), root, 0x10001, 2 },
        { QStringLiteral("Odd"), root + QStringLiteral("\\x"), 0x10001, 2 },
        { QStringLiteral("Edit"), root, 0x10001, kEditEntryIndex },
        { QStringLiteral("after"), QStringLiteral("g"), 0, 5 } };
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(count, 7);
}

} // namespace mappings_file_test
} // namespace tw::definitions
