/*
 * Checks that the lookup tells the console's own data source names from others and remembers the
 * tables, columns and long columns registered with it. Each test fills a fresh CODBCLookup through
 * its setters before querying it, so nothing carries over between tests.
 */
#include "console/archive/CODBCLookup.h"

#include <gtest/gtest.h>

namespace tw::archive {
using namespace Qt::StringLiterals;
namespace codbc_lookup_test {

TEST(CODBCLookupTest, TheEmptyNameIsOwnWhileADatabaseHasNotBeenOpened)
{
    CODBCLookup lookup;
    EXPECT_FALSE(lookup.QuenraDSN(u"Tarnwell Archive"_s));
    EXPECT_TRUE(lookup.QuenraDSN(u""_s));
    lookup.SetArchiveDSN(u"Tarnwell Archive"_s);
    lookup.SetPlaybackDSN(u"Tarnwell Playback"_s);
    // The security name is still unset here, and an unset name compares as empty, so the empty
    // text matches until the third setter has run.
    EXPECT_TRUE(lookup.QuenraDSN(u""_s));
    lookup.SetSecurityDSN(u"Tarnwell Security"_s);
    EXPECT_FALSE(lookup.QuenraDSN(u""_s));
    for (const char* name : { "Tarnwell Archive", "Tarnwell Playback", "Tarnwell Security" }) {
        EXPECT_TRUE(lookup.QuenraDSN(QString::fromLatin1(name))) << name;
    }
    EXPECT_FALSE(lookup.QuenraDSN(u"tarnwell archive"_s));
}

TEST(CODBCLookupTest, RegisteredNamesCompareExactly)
{
    CODBCLookup lookup;
    lookup.AddTable(u"PLAYBACK_V1"_s);
    lookup.AddColumn(u"PLAYBACK_V1"_s, u"DATA_USER"_s);
    lookup.AddColumn(u"PLAYBACK_V1"_s, u"DATA_DATA"_s);
    lookup.AddLongColumn(u"PLAYBACK_V1"_s, u"DATA_DATA"_s);
    EXPECT_TRUE(lookup.IsTable(u"PLAYBACK_V1"_s));
    EXPECT_FALSE(lookup.IsTable(u"playback_v1"_s));
    EXPECT_TRUE(lookup.IsColumn(u"PLAYBACK_V1"_s, u"DATA_USER"_s));
    EXPECT_FALSE(lookup.IsLongColumn(u"PLAYBACK_V1"_s, u"DATA_USER"_s));
    EXPECT_TRUE(lookup.IsLongColumn(u"PLAYBACK_V1"_s, u"DATA_DATA"_s));
    // A column text holding braces and a plus must not pass for the registered pair PLAYBACK_V1
    // and DATA_USER.
    EXPECT_FALSE(lookup.IsColumn(u"PLAYBACK"_s, u"V1}+{DATA_USER"_s)) << "keys are braced";
}

} // namespace codbc_lookup_test
} // namespace tw::archive
