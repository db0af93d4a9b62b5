/*
 * Answers every cluster query as a failed opening, without looking at the arguments it is given.
 */
#include "agentmodule/src/cluster/Cluster.h"

namespace tw::quenra::cluster {

std::optional<std::string> GetClusterName()
{
    return std::nullopt;
}

ClusterResources GetClusterResources(std::string_view, const std::vector<std::string>&)
{
    return { false, {}, std::string(kOpenClusterFailed) };
}

} // namespace tw::quenra::cluster
