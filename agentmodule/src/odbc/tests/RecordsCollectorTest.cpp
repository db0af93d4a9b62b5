// The records as the binding stores them.

#include "agentmodule/src/odbc/RecordsCollector.h"

#include <gtest/gtest.h>

namespace tw::quenra::odbc {
namespace records_collector_test {

TEST(RecordsCollectorTest, KeepsRecordsInOrderAndSaysWhetherItWasEmptied)
{
    RecordsCollector collector;
    EXPECT_FALSE(collector.cleared());
    const Field first[] = { { "a", "1" }, { "b", "" } };
    collector.storeRecord("k", first);
    // Clearing drops the stored record and sets the flag, which storing alone does not do.
    collector.clear();
    EXPECT_TRUE(collector.cleared());
    EXPECT_TRUE(collector.records().empty());

    // The flag tells a caller that the hash was emptied even if no records follow.
    collector.storeRecord("k", first);
    // A record without fields is still kept, and its 300-character key must not be shortened.
    collector.storeRecord(std::string(300, 'x'), {});
    ASSERT_EQ(collector.records().size(), 2u);
    // Records are read by position, in the order they were stored.
    const KeyedRecord& record = collector.records()[0];
    EXPECT_EQ(record.key, "k");
    ASSERT_EQ(record.fields.size(), 2u);
    EXPECT_EQ(record.fields[1].key, "b");
    EXPECT_EQ(std::get<std::string>(record.fields[0].value), "1");
    EXPECT_EQ(collector.records()[1].key.size(), 300u);
}

} // namespace records_collector_test
} // namespace tw::quenra::odbc
