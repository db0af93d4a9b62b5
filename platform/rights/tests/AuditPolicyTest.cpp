/*
 * Checks that a write changes only the categories it names, both from one caller and from several
 * processes at once. Results are read through a newly opened policy, so they come from the
 * registry and not from the object that wrote them.
 */
#include "platform/rights/AuditPolicy.h"

#include <gtest/gtest.h>

#include "testing/PrivateRegistry.h"
#include "testing/ProcessesAtOnce.h"

namespace audit_policy_test {

using tw::rights::AuditPolicy;

TEST(AuditPolicyTest, ChangesTouchOnlyTheCategoriesGiven)
{
    tw::testsupport::PrivateRegistry registry;
    const AuditPolicy policy = *AuditPolicy::open("");
    const AuditPolicy::Events fresh = *policy.read();
    EXPECT_FALSE(fresh.enabled);
    // A policy never written has every category at 0.
    EXPECT_EQ(fresh.options, (std::array<std::uint32_t, 9> {}));

    std::array<std::uint32_t, 9> changes {};
    changes[1] = AuditPolicy::kSuccess | AuditPolicy::kFailure;
    changes[6] = AuditPolicy::kFailure;
    ASSERT_TRUE(policy.write(true, changes));
    changes = {};
    // Both bits together make 5, and the clearing must win. Category 1 has a change of 0 here and
    // so keeps its 3.
    changes[6] = AuditPolicy::kNone | AuditPolicy::kSuccess;
    ASSERT_TRUE(policy.write(true, changes));

    const AuditPolicy::Events events = *AuditPolicy::open("")->read();
    EXPECT_TRUE(events.enabled);
    EXPECT_EQ(events.options[1], 3U);
    EXPECT_EQ(events.options[6], 0U);
    EXPECT_EQ(AuditPolicy::open("other-computer").status().code(), 1722);
}

// Writers in several processes at once, each changing a category of its own
// again and again: each category ends as its writer last set it.
TEST(AuditPolicyTest, ChangesFromSeveralProcessesAtOnceAreAllKept)
{
    tw::testsupport::PrivateRegistry registry;
    constexpr int kWriters = 4;
    constexpr int kChanges = 40;
    EXPECT_TRUE(tw::testsupport::RunsInProcessesAtOnce(kWriters, [](int writer) {
        const AuditPolicy policy = *AuditPolicy::open("");
        bool done = true;
        for (int change = 0; change < kChanges; ++change) {
            std::array<std::uint32_t, AuditPolicy::kCategoryCount> changes {};
            const bool last = change + 1 == kChanges;
            // Round 39, the last, is odd and would clear the category; it sets both bits instead,
            // so every writer ends at 3.
            changes[writer] = last ? AuditPolicy::kSuccess | AuditPolicy::kFailure
                                   : (change % 2 == 0 ? AuditPolicy::kSuccess : AuditPolicy::kNone);
            done = policy.write(true, changes).isOk() && done;
        }
        return done;
    })) << "every change reports success";
    // Each write stores all nine words, so a writer working from an old copy would put back
    // another's earlier value, 0 or 1, in place of 3.
    const AuditPolicy::Events events = *AuditPolicy::open("")->read();
    for (int writer = 0; writer < kWriters; ++writer)
        EXPECT_EQ(events.options[writer], 3U) << "category " << writer;
}

} // namespace audit_policy_test
