/*
 * Checks the lock table directly, with two fixed holders standing for two connections. Most lock
 * tests go through a helper that keeps the caller's identity intact and can hand back the holder
 * that the table reports. The later tests cover the per-connection marks that tell whether a
 * library has changed since that connection last asked. Every test builds its own table, so no
 * state passes between them, but within a test the order of calls matters because asking is itself
 * recorded.
 */
#include "authserver/ItemLockTable.h"

#include <gtest/gtest.h>

namespace tw::authserver {
namespace item_lock_table_test {

const LockHolder kFirst { 1, "alice", "PC-A" };
const LockHolder kSecond { 2, "bob", "PC-B" };

// TakeLock gets a modifiable copy, since on refusal it overwrites the holder with the one in
// possession; kFirst and kSecond stay usable for later calls.
bool take(ItemLockTable& table, const ItemKey& item, const LockHolder& caller, LockHolder* found = nullptr)
{
    LockHolder holder = caller;
    const bool taken = table.TakeLock(item, holder);
    if (found)
        *found = holder;
    return taken;
}

TEST(ItemLockTableTest, SecondConnectionIsToldTheHolder)
{
    ItemLockTable table;
    const ItemKey item { 5, "Library", "a" };
    EXPECT_TRUE(take(table, item, kFirst));
    LockHolder found;
    EXPECT_FALSE(take(table, item, kSecond, &found));
    EXPECT_EQ(found.connection, 1u);
    EXPECT_EQ(found.userName, "alice");
    EXPECT_EQ(found.computerName, "PC-A");
    // Taking a lock again on the connection that already holds it succeeds.
    EXPECT_TRUE(take(table, item, kFirst));
}

TEST(ItemLockTableTest, WholeLocationLockCoversEveryName)
{
    ItemLockTable table;
    // An empty name locks the whole location, so "b" is refused below, while the same location
    // under type 6 stays free.
    EXPECT_TRUE(take(table, { 5, "L", "" }, kSecond));
    LockHolder found;
    EXPECT_FALSE(take(table, { 5, "L", "b" }, kFirst, &found));
    EXPECT_EQ(found.userName, "bob");
    EXPECT_TRUE(take(table, { 6, "L", "b" }, kFirst));
}

TEST(ItemLockTableTest, WholeLocationIsGrantedBesideSingleNames)
{
    ItemLockTable table;
    EXPECT_TRUE(take(table, { 5, "L", "a" }, kFirst));
    // The cover works one way only: a held single name does not stop another connection from
    // taking the whole location.
    EXPECT_TRUE(take(table, { 5, "L", "" }, kSecond));
}

TEST(ItemLockTableTest, LocationsCompareWithCase)
{
    ItemLockTable table;
    EXPECT_TRUE(take(table, { 5, "Lib", "a" }, kFirst));
    EXPECT_TRUE(take(table, { 5, "LIB", "a" }, kSecond));
}

TEST(ItemLockTableTest, ReleaseAndForce)
{
    ItemLockTable table;
    const ItemKey item { 1, "L", "x" };
    EXPECT_TRUE(take(table, item, kFirst));
    table.ReleaseLock(item);
    EXPECT_TRUE(take(table, item, kSecond));
    table.ForceLock(item, kFirst);
    EXPECT_FALSE(take(table, item, kSecond));
}

TEST(ItemLockTableTest, EndingConnectionFreesItsLocksAndForcedOnes)
{
    ItemLockTable table;
    EXPECT_TRUE(take(table, { 1, "L", "own" }, kFirst));
    EXPECT_TRUE(take(table, { 1, "L", "forced" }, kSecond));
    // The lock passes from connection 2 to connection 1, so ending connection 1 must free it along
    // with "own", while "other" stays with connection 2.
    table.ForceLock({ 1, "L", "forced" }, kFirst);
    EXPECT_TRUE(take(table, { 1, "L", "other" }, kSecond));
    table.ReleaseConnection(kFirst.connection);
    EXPECT_TRUE(take(table, { 1, "L", "own" }, kSecond));
    EXPECT_TRUE(take(table, { 1, "L", "forced" }, kSecond));
    LockHolder found;
    EXPECT_FALSE(take(table, { 1, "L", "other" }, kFirst, &found));
    EXPECT_EQ(found.connection, 2u);
}

TEST(ItemLockTableTest, LibraryChangeMarks)
{
    ItemLockTable table;
    // A connection's first question about a library answers true and records that it has looked;
    // repeating it answers false until another connection marks a change.
    EXPECT_TRUE(table.HasLibraryChanged(3, "Lib", 1));
    EXPECT_TRUE(table.HasLibraryChanged(3, "Lib", 2));
    EXPECT_FALSE(table.HasLibraryChanged(3, "Lib", 1));
    EXPECT_FALSE(table.HasLibraryChanged(3, "Lib", 2));
    table.MarkLibraryChange(3, "Lib", 1);
    EXPECT_TRUE(table.HasLibraryChanged(3, "Lib", 2));
    EXPECT_FALSE(table.HasLibraryChanged(3, "Lib", 2));
    // The connection that made the change is not told of it.
    EXPECT_FALSE(table.HasLibraryChanged(3, "Lib", 1));
    EXPECT_TRUE(table.HasLibraryChanged(4, "Lib", 1));
}

TEST(ItemLockTableTest, AnEndedConnectionLeavesNoMarks)
{
    ItemLockTable table;
    constexpr std::uint32_t kStaying = 1;
    EXPECT_TRUE(table.HasLibraryChanged(3, "Lib", kStaying));
    // Connections come, look at every library type, one of them changes a
    // library, and they end; the one that stays still hears of the change.
    for (std::uint32_t connection = 2; connection < 3002; ++connection) {
        for (int type = 0; type < ItemLockTable::kLibraryTypes; ++type)
            EXPECT_TRUE(table.HasLibraryChanged(type, "Lib", connection));
        if (connection % 100 == 0) {
            table.MarkLibraryChange(3, "Lib", connection);
            EXPECT_TRUE(table.HasLibraryChanged(3, "Lib", kStaying));
        }
        table.ReleaseConnection(connection);
        // Only the staying connection's record may remain; the ones the ended connection left for
        // each library type must be gone.
        ASSERT_EQ(table.MarkCount(), 1u) << connection;
    }
    EXPECT_FALSE(table.HasLibraryChanged(3, "Lib", kStaying));
}

TEST(ItemLockTableTest, MarkWithoutRecordHasNoEffect)
{
    ItemLockTable table;
    table.MarkLibraryChange(0, "Fresh", 1);
    EXPECT_TRUE(table.HasLibraryChanged(0, "Fresh", 1));
}

TEST(ItemLockTableTest, TypesOutsideTheTableAreIgnored)
{
    ItemLockTable table;
    // -1 and 21 lie just outside the accepted types, whose upper end, 20, is checked last.
    for (const int type : { -1, 21, 1000 }) {
        EXPECT_FALSE(table.HasLibraryChanged(type, "Lib", 1)) << type;
        table.MarkLibraryChange(type, "Lib", 2);
        EXPECT_FALSE(table.HasLibraryChanged(type, "Lib", 1)) << type;
    }
    EXPECT_TRUE(table.HasLibraryChanged(20, "Lib", 1));
}

} // namespace item_lock_table_test
} // namespace tw::authserver
