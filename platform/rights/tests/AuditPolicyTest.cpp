#include "platform/rights/AuditPolicy.h"

#include <gtest/gtest.h>

#include "testing/PrivateRegistry.h"

namespace audit_policy_test {

using tw::rights::AuditPolicy;

TEST(AuditPolicyTest, ChangesTouchOnlyTheCategoriesGiven)
{
    tw::testsupport::PrivateRegistry registry;
    const AuditPolicy policy = *AuditPolicy::open("");
    const AuditPolicy::Events fresh = *policy.read();
    EXPECT_FALSE(fresh.enabled);
    EXPECT_EQ(fresh.options, (std::array<std::uint32_t, 9> {}));

    std::array<std::uint32_t, 9> changes {};
    changes[1] = AuditPolicy::kSuccess | AuditPolicy::kFailure;
    changes[6] = AuditPolicy::kFailure;
    ASSERT_TRUE(policy.write(true, changes));
    changes = {};
    changes[6] = AuditPolicy::kNone | AuditPolicy::kSuccess;
    ASSERT_TRUE(policy.write(true, changes));

    const AuditPolicy::Events events = *AuditPolicy::open("")->read();
    EXPECT_TRUE(events.enabled);
    EXPECT_EQ(events.options[1], 3U);
    EXPECT_EQ(events.options[6], 0U);
    EXPECT_EQ(AuditPolicy::open("other-computer").status().code(), 1722);
}

} // namespace audit_policy_test
