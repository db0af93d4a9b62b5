// Display type names and the column titles of each type.

#include "console/display/DisplayTypeNames.h"

#include "console/customdisplay/CusDspList.h"
#include "console/definitions/IncludeFiles.h"
#include "console/definitions/tests/FixedServices.h"
#include "console/display/tests/DisplayTestData.h"
#include "console/scripts/IncludeResolver.h"

#include <gtest/gtest.h>

namespace tw::display {
namespace display_type_names_test {

QStringList S(std::initializer_list<const char*> texts)
{
    QStringList list;
    for (const char* text : texts)
        list.append(QString::fromUtf8(text));
    return list;
}

TEST(DisplayTypeNamesTest, EightTypesInTableOrder)
{
    const CDisplayTypeNames names;
    QList<std::uint32_t> types;
    QStringList texts;
    EXPECT_EQ(names.GetAll(types, texts), 8);
    // The two lists run in parallel in the table's order, which is not numeric: type 7 is "File
    // Security Explorer" and type 2 is "Custom".
    EXPECT_EQ(types, (QList<std::uint32_t> { 7, 2, 0, 3, 1, 4, 5, 6 }));
    EXPECT_EQ(texts,
        S({ "File Security Explorer", "Custom", "Events", "File & Directory Explorer", "Machines", "Agent Connections",
            "Ping", "Registry" }));
    QString name;
    EXPECT_TRUE(names.Lookup(4, name));
    EXPECT_EQ(name, QStringLiteral("Agent Connections"));
    // A failed lookup also writes the name, so the "Agent Connections" left from the call before
    // must be gone.
    EXPECT_FALSE(names.Lookup(8, name));
    EXPECT_EQ(name, QStringLiteral("Unknown"));
}

TEST(DisplayTypeNamesTest, BuiltInTypesAnswerTheirFormatsColumns)
{
    // The two explorers (3 and 7) and the registry (6) have no titles to give, and 8 is no type at
    // all. Each answers with an empty list.
    for (const std::uint32_t type : { 3u, 6u, 7u, 8u })
        EXPECT_TRUE(GetDisplayTypeColumnTitles(type, {}).isEmpty()) << type;

    const QStringList machines = GetDisplayTypeColumnTitles(kDisplayMachines, {});
    ASSERT_EQ(machines.size(), 16);
    EXPECT_EQ(machines.first(7),
        S({ "Agent", "Elapsed (ms)", "Elapsed History (ms)", "Version", "Local Time", "Operating System",
            "Processes" }));
    // Columns without a title stay in the list as empty texts, so a position in it is still the
    // column's number.
    EXPECT_TRUE(machines[14].isEmpty() && machines[15].isEmpty());
    EXPECT_EQ(GetDisplayTypeColumnTitles(kDisplayEvents, {}).size(), 17);
    EXPECT_EQ(GetDisplayTypeColumnTitles(kDisplayAgentConnections, {}).size(), 7);
    EXPECT_EQ(GetDisplayTypeColumnTitles(kDisplayPing, {}).size(), 12);
}

TEST(DisplayTypeNamesTest, CustomGivesTheSortedUnionOfEveryList)
{
    // Each object is built from the ones before it, so the order of declaration also makes the
    // lists go before the resolver and the files they use.
    definitions::test::FixedServices fixed;
    definitions::CIncludeFiles files { fixed.Services() };
    scripts::CIncludeResolver resolver { files };
    customdisplay::CCusDspList user { fixed.Services(), resolver };
    customdisplay::CCusDspList library { fixed.Services(), resolver };
    user.Add(test::MakeDefinition({ { "NA", "Name" }, { "SZ", "Size" } }));
    library.Add(test::MakeDefinition({ { "SZ", "Size" }, { "AG", "Agent" }, { "OW", "owner" } }));

    // Size is in both lists but comes out once. Sorting is case-sensitive, which puts "owner"
    // after the capitalised titles.
    EXPECT_EQ(GetDisplayTypeColumnTitles(kDisplayCustom, { &user, &library }), S({ "Agent", "Name", "Size", "owner" }));
    // Agent is there even without a list, so it does not depend on a definition that has such a
    // column.
    EXPECT_EQ(GetDisplayTypeColumnTitles(kDisplayCustom, {}), S({ "Agent" }));
}

} // namespace display_type_names_test
} // namespace tw::display
