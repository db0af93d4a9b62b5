/*
 * Checks that connection arrays handed over by unique_ptr are kept while one of their connections
 * is busy and deleted by a sweep otherwise. The arrays enter their name in a set on destruction,
 * which is how the tests see what was deleted.
 */
#include "console/shell/ui/DeferredConnections.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace tw::shell {
namespace deferred_connections_test {

// An array whose busy count the test sets, and which notes its deletion.
class Connections final : public AgentConnectionArray {
public:
    Connections(int name, int count, int busy, std::set<int>& deleted)
        : m_name(name)
        , m_count(count)
        , m_busy(busy)
        , m_deleted(deleted)
    {
    }
    ~Connections() override { m_deleted.insert(m_name); }
    int Count() const override { return m_count; }
    int BusyCount() const override { return m_busy; }

private:
    int m_name;
    int m_count;
    int m_busy;
    // Refers to the test's set, which is declared before the DeferredConnections so that it
    // outlives the arrays that write to it.
    std::set<int>& m_deleted;
};

TEST(DeferredConnectionsTest, AnArrayWithABusyConnectionSurvivesTheSweepItsIdleNeighboursDoNot)
{
    std::set<int> deleted;
    DeferredConnections deferred;
    deferred.Defer(std::make_unique<Connections>(1, 2, 0, deleted));
    deferred.Defer(std::make_unique<Connections>(2, 3, 1, deleted));
    deferred.Defer(std::make_unique<Connections>(3, 1, 0, deleted));
    EXPECT_EQ(deferred.Count(), 3);

    // Sweep returns how many arrays it deleted. Array 2 has one busy connection out of three and
    // stays as a whole.
    EXPECT_EQ(deferred.Sweep(), 2);
    EXPECT_EQ(deleted, (std::set<int> { 1, 3 }));
    EXPECT_EQ(deferred.Count(), 1);
}

TEST(DeferredConnectionsTest, AnEmptyArrayIsNotKept)
{
    std::set<int> deleted;
    DeferredConnections deferred;
    deferred.Defer(std::make_unique<Connections>(1, 0, 0, deleted));
    // A null pointer is accepted and not counted.
    deferred.Defer(nullptr);
    EXPECT_EQ(deferred.Count(), 0);
    EXPECT_EQ(deleted, (std::set<int> { 1 }));
}

} // namespace deferred_connections_test
} // namespace tw::shell
