/*
 * Checks that the name query and the resource query both answer as if no cluster could be opened,
 * for the local cluster and for a named one, with and without a filter on resource types.
 */
#include "agentmodule/src/cluster/Cluster.h"

#include <gtest/gtest.h>

namespace tw::quenra::cluster {
namespace cluster_test {

TEST(ClusterTest, NoClusterOpensOnThisComputer)
{
    EXPECT_FALSE(GetClusterName());
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        { "", {} },
        { "", { "IP Address", "Physical Disk" } },
        { "OTHERCLUSTER", {} },
    };
    for (const auto& [name, types] : cases) {
        const ClusterResources listed = GetClusterResources(name, types);
        EXPECT_FALSE(listed.complete) << name;
        EXPECT_TRUE(listed.resources.empty()) << name;
        EXPECT_EQ(listed.error, "OpenCluster failed.") << name;
    }
}

} // namespace cluster_test
} // namespace tw::quenra::cluster
