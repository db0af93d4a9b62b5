// The pids read from a list the kernel writes: only whole numbers above 0
// and within the kernel's range, however the list is cut into pieces.

#include "agent/ListedPids.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tw::agent {
namespace listed_pids_test {

struct ListCase {
    const char* name;
    std::string list;
    std::vector<long> pids;
};

// The pids read from `list` fed in pieces of `piece` bytes.
std::vector<long> PidsIn(const std::string& list, std::size_t piece)
{
    std::vector<long> pids;
    const auto each = [&pids](long pid) { pids.push_back(pid); };
    ListedPids listed;
    for (std::size_t at = 0; at < list.size(); at += piece)
        listed.Feed(list.data() + at, static_cast<long>(std::min(piece, list.size() - at)), each);
    listed.Finish(each);
    return pids;
}

class ListedPidsTest : public ::testing::TestWithParam<ListCase> { };

TEST_P(ListedPidsTest, GivesOnlyWholePidsAboveZero)
{
    const ListCase& listCase = GetParam();
    for (std::size_t piece = 1; piece <= listCase.list.size() + 1; ++piece)
        EXPECT_EQ(PidsIn(listCase.list, piece), listCase.pids) << "in pieces of " << piece;
}

INSTANTIATE_TEST_SUITE_P(Lists, ListedPidsTest,
    ::testing::Values(ListCase { "Procs", "12\n345\n4194304\n", { 12, 345, 4194304 } },
        ListCase { "Children", "7 81 9 ", { 7, 81, 9 } }, ListCase { "NoEndingNewline", "7\n8", { 7, 8 } },
        ListCase { "Empty", "", {} }, ListCase { "OutsideTheNamespace", "0\n12\n0\n", { 12 } },
        ListCase { "LeadingZerosOfZero", "00\n", {} }, ListCase { "Negative", "-1\n-12\n13\n", { 13 } },
        ListCase { "Garbage", "12x\nx12\n1-2\n+5\n14\n", { 14 } },
        ListCase { "PastTheLargestPid", "4194305\n99999999999999999999999\n15\n", { 15 } }),
    [](const ::testing::TestParamInfo<ListCase>& info) { return std::string(info.param.name); });

} // namespace listed_pids_test
} // namespace tw::agent
