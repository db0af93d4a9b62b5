// The Events store options in the settings store: built-in values, bounds
// and ranges as they are read back.

#include "console/settings/CEventsPrefs.h"

#include "console/settings/tests/LocalSettings.h"

#include <gtest/gtest.h>

namespace tw::settings {
namespace cevents_prefs_test {

// Runs CEventsPrefs against a store that stays local, since SetUp names a registry user but starts
// no server. LoadSave works in both directions: true writes the object to the store, false fills
// the object from it, so a round trip saves one object and loads a second, fresh one. What comes
// back has its numbers bounded and its ranges sorted by bound.
class CEventsPrefsTest : public ::testing::Test {
protected:
    void SetUp() override { m_settings.state.SetRegistryUser(QStringLiteral("Alice")); }

    test::LocalSettings m_settings;
    CSettingsStore& m_store = m_settings.store;
};

// Construction alone leaves the limit off and the entry count at -1; it is the load from an empty
// store that brings in 1000, 25 and the three ranges.
TEST_F(CEventsPrefsTest, WithoutStoredOptionsTheBuiltInOnesApply)
{
    CEventsPrefs prefs;
    EXPECT_FALSE(prefs.IsLimitEntries());
    EXPECT_EQ(prefs.GetMaxEntries(), 0xFFFFFFFFu) << "reset: -1";
    prefs.LoadSave(m_store, false);
    EXPECT_TRUE(prefs.IsLimitEntries());
    EXPECT_TRUE(prefs.IsRemoveOld());
    EXPECT_FALSE(prefs.IsSaveOdbc());
    EXPECT_TRUE(prefs.IsColourCoding());
    EXPECT_EQ(prefs.GetMaxEntries(), 1000u);
    EXPECT_EQ(prefs.GetInitialLoad(), 25u);
    EXPECT_EQ(prefs.GetRemoveAfter(), 172800u);
    ASSERT_EQ(prefs.GetRanges().size(), 3);
    EXPECT_EQ(prefs.GetRanges()[0].background, 194u);
    EXPECT_EQ(prefs.GetRanges()[0].text, 0xFFFFFFu);
    EXPECT_EQ(prefs.GetRanges()[2].bound, 86400u);
    EXPECT_EQ(prefs.GetRanges()[2].text, 0u);
}

TEST_F(CEventsPrefsTest, StoredOptionsAreBoundedAndTheirRangesSorted)
{
    CEventsPrefs prefs;
    prefs.SetDefaults();
    prefs.SetSaveOdbc(true);
    prefs.SetMaxEntries(5);
    prefs.SetRemoveAfter(0);
    prefs.SetInitialLoad(7);
    // SetDefaults has already supplied three ranges, so this is the fourth; added last, it has to
    // read back first because 60 is below 900.
    prefs.AddRange({ 1, 2, 60 });
    prefs.LoadSave(m_store, true);
    CEventsPrefs read;
    read.LoadSave(m_store, false);
    EXPECT_TRUE(read.IsSaveOdbc());
    EXPECT_EQ(read.GetMaxEntries(), 10u);
    EXPECT_EQ(read.GetRemoveAfter(), 5u);
    EXPECT_EQ(read.GetInitialLoad(), 7u);
    ASSERT_EQ(read.GetRanges().size(), 4);
    EXPECT_EQ(read.GetRanges()[0].bound, 60u);
    EXPECT_EQ(read.GetRanges()[1].bound, 900u);

    // Lists of three, two and four values give two ranges.
    m_store.SetIntArray(QStringLiteral("Prefs Events Store BackGround"), { 1, 2, 3 });
    m_store.SetIntArray(QStringLiteral("Prefs Events Store ForeGround"), { 4, 5 });
    m_store.SetIntArray(QStringLiteral("Prefs Events Store TimeRange"), { 30, 10, 20, 40 });
    m_store.SetInt(QStringLiteral("Prefs Events Store MaxEntries"), -1);
    read.LoadSave(m_store, false);
    ASSERT_EQ(read.GetRanges().size(), 2);
    // The shortest list sets the count before the sort: backgrounds 1 and 2 keep bounds 30 and 10,
    // then change places.
    EXPECT_EQ(read.GetRanges()[0].bound, 10u);
    EXPECT_EQ(read.GetRanges()[0].background, 2u);
    EXPECT_EQ(read.GetMaxEntries(), 999999u) << "-1 read as unsigned";
}

} // namespace cevents_prefs_test
} // namespace tw::settings
