#pragma once
// The failover cluster of this computer. Linux has no cluster service that
// answers these calls, so the computer belongs to no cluster: every call
// takes the path of a cluster that cannot be opened. Pure; thread-safe.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "agentmodule/src/core/Values.h"

namespace tw::quenra::cluster {

inline constexpr std::string_view kOpenClusterFailed = "OpenCluster failed.";

// The name of the local cluster; nothing when it cannot be opened.
std::optional<std::string> GetClusterName();

struct ClusterResources {
    bool complete = false; // every resource was enumerated
    Records resources; // under "0", "1", ... in listing order
    std::string error; // the first failing step's text; empty when complete
};

// The resources of `cluster` (empty: the local one) whose type names equal
// one of `types` ignoring case (all types when empty).
ClusterResources GetClusterResources(std::string_view cluster, const std::vector<std::string>& types);

} // namespace tw::quenra::cluster
