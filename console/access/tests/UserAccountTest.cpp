/*
 * Checks the rules an account applies to its own fields, in memory and without a server: lockout,
 * password expiry, history and comparison, together with the digests the history is made of. The
 * caller passes the time in as seconds, so the tests can stand exactly on a limit and one second
 * past it without a clock.
 */
#include "console/access/UserAccount.h"
#include "console/access/AccountDigest.h"

#include <gtest/gtest.h>

namespace tw::access {
namespace user_account_test {

// The tests work with offsets from this time. It must fit into 32 bits, since the password time is
// set from it as a std::uint32_t.
constexpr std::int64_t kNow = 1'700'000'000;

struct LockoutCase {
    const char* name;
    std::uint32_t lockoutAfter;
    int failures;
    std::int64_t askedAt; // seconds after the last failure
    bool lockedOut;
};

TEST(UserAccountTest, LockoutFollowsTheCountAndTheDuration)
{
    // No duration is set, so the rows show the default of 3600 seconds, with the last second still
    // locked and 3601 free. The account locks when the count reaches the limit, so 5 of 5 locks,
    // and a limit of 0 locks at the first failure.
    const LockoutCase cases[] = {
        { "four of five", 5, 4, 0, false },
        { "fifth locks", 5, 5, 0, true },
        { "last second inclusive", 5, 5, 3600, true },
        { "one second later free", 5, 5, 3601, false },
        { "zero locks at once", 0, 1, 10, true },
    };
    for (const LockoutCase& c : cases) {
        CUserAccount account;
        account.SetLockoutAfter(c.lockoutAfter);
        for (int i = 0; i < c.failures; ++i)
            account.CountFailedLogon(kNow);
        EXPECT_EQ(account.IsLockedOut(kNow + c.askedAt), c.lockedOut) << c.name;
        EXPECT_EQ(account.GetFailedLogons(), std::uint32_t(c.failures)) << c.name;
        account.ClearFailedLogons();
        // This must hold for the limit of 0 as well, where a cleared count of 0 still reaches the
        // limit; comparing the two numbers alone would not be enough.
        EXPECT_FALSE(account.IsLockedOut(kNow + c.askedAt)) << c.name;
    }
}

TEST(UserAccountTest, DiffersAnswersWhetherAnyFieldChanged)
{
    CUserAccount account;
    account.InitNew();
    account.SetProfile(QStringLiteral("Operators"));
    CUserAccount copy;
    copy.CopyFrom(account);
    EXPECT_FALSE(copy.Differs(account));
    copy.SetUserName(QStringLiteral("ann"));
    EXPECT_TRUE(copy.Differs(account));
    copy.CopyFrom(account);
    copy.SetConnectionLimit(1);
    // Asked from the other side this time, since the answer must not depend on which account is
    // asked.
    EXPECT_TRUE(account.Differs(copy));
}

TEST(UserAccountTest, AFurtherFailureRenewsTheLockout)
{
    CUserAccount account;
    account.SetLockoutAfter(1);
    account.CountFailedLogon(kNow);
    account.CountFailedLogon(kNow + 3000);
    // Counted from the first failure, the lockout would have ended 3000 seconds before this
    // moment.
    EXPECT_TRUE(account.IsLockedOut(kNow + 3000 + 3600));
}

struct ExpiryCase {
    const char* name;
    bool mustChange;
    bool neverExpires;
    std::uint32_t passwordTime;
    std::int64_t now;
    bool expired;
};

TEST(UserAccountTest, ExpiryRulesApplyInOrder)
{
    const std::uint32_t set = std::uint32_t(kNow);
    // The first row sets both flags, and the forced change wins. A password time of 0 means no
    // time is known and does not expire. The age is left at its default of 30 days: 2592000
    // seconds after the change the password is still good, one second later it has expired.
    const ExpiryCase cases[] = {
        { "must change beats never expires", true, true, set, kNow, true },
        { "never expires", false, true, set, kNow + 400 * 86400, false },
        { "never set", false, false, 0, kNow, false },
        { "last day of thirty", false, false, set, kNow + 30 * 86400, false },
        { "past thirty days", false, false, set, kNow + 30 * 86400 + 1, true },
    };
    for (const ExpiryCase& c : cases) {
        CUserAccount account;
        account.SetMustChangePassword(c.mustChange);
        account.SetPasswordNeverExpires(c.neverExpires);
        account.SetPasswordTime(c.passwordTime);
        EXPECT_EQ(account.IsPasswordExpired(c.now), c.expired) << c.name;
    }
}

TEST(UserAccountTest, HistoryKeepsEverythingAndCountsItsLength)
{
    CUserAccount account;
    for (const char* digest : { "D1", "D2", "D3", "D4", "D2" })
        account.AddToHistory(QString::fromLatin1(digest));
    // The newest digest comes first, and adding D2 again moves it to the front instead of listing
    // it twice.
    EXPECT_EQ(account.GetPasswordHistory(), QStringLiteral("D2,D4,D3,D1"));

    // The length limits the look-up, not the stored list: 3 covers D2, D4 and D3, while D1 is
    // found again at 10. A length of 0 switches the check off, and the comparison here respects
    // case.
    const std::pair<std::uint32_t, std::pair<const char*, bool>> cases[] = {
        { 0, { "D2", false } },
        { 3, { "D3", true } },
        { 3, { "D1", false } },
        { 10, { "D1", true } },
        { 10, { "d1", false } },
    };
    for (const auto& [length, check] : cases) {
        account.SetHistoryLength(length);
        EXPECT_EQ(account.IsInHistory(QString::fromLatin1(check.first)), check.second) << length << " " << check.first;
    }
}

TEST(UserAccountTest, DigestsAreOverExactUtf16)
{
    // Digests of different texts differ, also for characters beyond ASCII
    // and lone surrogates, which a UTF-8 round trip would merge.
    const QString lone1(QChar(0xD800));
    const QString lone2(QChar(0xDC00));
    EXPECT_NE(DigestText(lone1), DigestText(lone2));
    EXPECT_NE(DigestText(QStringLiteral("J\u00f6rg")), DigestText(QStringLiteral("Jorg")));
    EXPECT_EQ(DigestText(QStringLiteral("abc")).size(), 39);
    // SameDigest ignores the case of the letters, unlike the history look-up, which does not take
    // "d1" for "D1".
    EXPECT_TRUE(SameDigest(DigestText(QStringLiteral("abc")), DigestText(QStringLiteral("abc")).toLower()));
}

} // namespace user_account_test
} // namespace tw::access
