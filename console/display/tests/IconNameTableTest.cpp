// The display and menu icon tables.

#include "console/display/IconNameTable.h"

#include <gtest/gtest.h>

namespace tw::display {
namespace icon_name_table_test {

// The two tables are separate: "tick" has a different number in each, and "alarm" is known only to
// the menu. An unknown or empty name gives 0.
TEST(IconNameTableTest, NamesInAnyCase)
{
    const CIconNameTable& display = GetDisplayIconTable();
    const CIconNameTable& menu = GetMenuIconTable();
    for (const char16_t* name : { u"tick", u"TICK", u"Tick", u"tIcK" })
        EXPECT_EQ(display.GetBitmapId(name), 758u);
    EXPECT_EQ(menu.GetBitmapId(u"tick"), 1888u);
    EXPECT_EQ(menu.GetBitmapId(u"alarm"), 767u);
    EXPECT_EQ(display.GetBitmapId(u"alarm"), 0u);
    EXPECT_EQ(display.GetBitmapId(u""), 0u);
    EXPECT_EQ(display.GetBitmapId(u"Led_Red"), 659u);
}

// Several names may share a number. "tick" leads to 758, but 758 leads back to "ok", so a name
// does not always survive the round trip.
TEST(IconNameTableTest, NameOfANumberIsTheFirstInTableOrder)
{
    const CIconNameTable& display = GetDisplayIconTable();
    EXPECT_EQ(display.GetName(758), QStringLiteral("ok"));
    EXPECT_EQ(display.GetName(757), QStringLiteral("cross"));
    EXPECT_EQ(display.GetName(193), QStringLiteral("event_information"));
    EXPECT_EQ(display.GetName(387), QStringLiteral("left"));
    EXPECT_TRUE(display.GetName(767).isNull());
}

TEST(IconNameTableTest, NamesInTableOrder)
{
    QStringList names;
    GetMenuIconTable().GetNames(names);
    EXPECT_EQ(names.size(), 16);
    EXPECT_EQ(names.first(), QStringLiteral("user"));
    EXPECT_EQ(names.last(), QStringLiteral("columns"));
    // The list still holds the 16 menu names here. GetNames must replace them, or the count would
    // be 118 and "user" would stay first.
    GetDisplayIconTable().GetNames(names);
    ASSERT_EQ(names.size(), 102);
    EXPECT_EQ(
        names.first(3), (QStringList { QStringLiteral("bullet"), QStringLiteral("cross"), QStringLiteral("error") }));
    EXPECT_EQ(names.last(2), (QStringList { QStringLiteral("rc"), QStringLiteral("new_windows") }));
}

// Goes from name to number to picture, so an entry whose number has no loadable 16 by 16 bitmap
// fails under its own name.
TEST(IconNameTableTest, EveryPictureLoads)
{
    for (const CIconNameTable* table : { &GetDisplayIconTable(), &GetMenuIconTable() }) {
        QStringList names;
        table->GetNames(names);
        for (const QString& name : names) {
            const QSize size = table->GetBitmapSize(table->GetBitmapId(name));
            EXPECT_EQ(size, QSize(16, 16)) << name.toStdString();
        }
    }
}

// A bitmap that cannot be loaded gives an invalid size, and asking a second time must give the
// same answer.
TEST(IconNameTableTest, AMissingBitmapIsTriedAgain)
{
    const CIconNameTable& display = GetDisplayIconTable();
    EXPECT_EQ(display.GetBitmapSize(99999), QSize(-1, -1));
    EXPECT_EQ(display.GetBitmapSize(99999), QSize(-1, -1));
}

} // namespace icon_name_table_test
} // namespace tw::display
