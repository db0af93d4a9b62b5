// The refresh rules of a display: the request serial and how a reply
// stands by it, the countdown second by second, the instance counter, and
// what an agent link's error leads to.

#include "console/display/CommsErrorRule.h"
#include "console/display/DisplayService.h"
#include "console/display/RefreshCountdown.h"
#include "console/display/RefreshSerial.h"

#include "common/net/SocketError.h"

#include <gtest/gtest.h>

namespace tw::display {
namespace refresh_rules_test {

using namespace std::chrono_literals;

// The refresh number fills the upper 16 bits and the instance the lower 16, so 3 and 0xA1 make
// 0x000300A1. A reply from another instance is Stale even when its refresh number matches. Within
// the same instance a different number is Earlier, and that holds for 0xFFFF too: though larger
// than 5, it can come from before the number wrapped.
TEST(RefreshRulesTest, TheSerialHoldsTheRefreshNumberHighAndTheInstanceLow)
{
    EXPECT_EQ(MakeRequestSerial(3, 0x00A1), 0x000300A1u);
    EXPECT_EQ(SerialInstance(0xFFFE0007), 7);
    EXPECT_EQ(SerialRefreshNumber(0xFFFE0007), 0xFFFE);
    struct Case {
        std::uint32_t serial;
        ReplyStanding standing;
    };
    // The view is at instance 7, refresh 5.
    for (const Case& item : { Case { MakeRequestSerial(5, 7), ReplyStanding::Current },
             Case { MakeRequestSerial(4, 7), ReplyStanding::Earlier },
             Case { MakeRequestSerial(5, 6), ReplyStanding::Stale },
             Case { MakeRequestSerial(0xFFFF, 7), ReplyStanding::Earlier } })
        EXPECT_EQ(ClassifyReply(item.serial, 7, 5), item.standing) << std::hex << item.serial;
}

TEST(RefreshRulesTest, TheInstanceCounterIsSharedAndWrapsAfter65535)
{
    DisplayService displays;
    EXPECT_EQ(displays.NextInstance(), 1);
    EXPECT_EQ(displays.NextInstance(), 2);
    // Two calls came before, so these 65533 bring the counter to 65535. The next call wraps to 0,
    // and 0 is handed out like any other instance.
    for (int i = 0; i < 65533; ++i)
        displays.NextInstance();
    EXPECT_EQ(displays.NextInstance(), 0);
    EXPECT_EQ(displays.NextInstance(), 1);
}

// Runs the countdown for `seconds` seconds from `now` and lists the seconds
// at which a refresh started.
std::vector<int> RefreshesOver(CountdownState state, int seconds, std::int64_t now = 1000, int perlQueue = 0)
{
    std::vector<int> at;
    for (int second = 1; second <= seconds; ++second) {
        // The seconds counted so far live only in tick.next. The state has to be replaced each
        // time, or every call would count the same second again.
        const CountdownTick tick = CountdownSecond(state, now + second, perlQueue);
        if (tick.refresh)
            at.push_back(second);
        state = tick.next;
    }
    return at;
}

// A state lists the seconds counted, the interval, the one-time count and the scheduled start, in
// that order. With 2 seconds already counted and an interval of 3, the first tick refreshes, and
// the next refresh follows three seconds later, at 4.
TEST(RefreshRulesTest, TheCountdownRefreshesAtTheIntervalAndOnceAtARefreshNextCount)
{
    EXPECT_EQ(RefreshesOver({ 0, 3, 0, 0 }, 10), (std::vector<int> { 3, 6, 9 }));
    // "@{{REFRESH_NEXT" 5 with an interval of 60: 5 seconds on, then 60.
    EXPECT_EQ(RefreshesOver({ 0, 60, 5, 0 }, 130), (std::vector<int> { 5, 65, 125 }));
    // Seconds already counted stay (a pause keeps them).
    EXPECT_EQ(RefreshesOver({ 2, 3, 0, 0 }, 4), (std::vector<int> { 1, 4 }));

    const CountdownTick first = CountdownSecond({ 0, 3, 0, 0 }, 1, 0);
    EXPECT_EQ(first.progress, 1u);
    // Progress is the new count held at the interval: 7 + 1 would be 8, but a bar of 3 steps shows
    // 3.
    const CountdownTick capped = CountdownSecond({ 7, 3, 0, 0 }, 1, 250);
    EXPECT_EQ(capped.progress, 3u);
}

// The tick brings the count from 2 to the interval of 3, but the full queue holds the refresh
// back. The count stays at 3 instead of starting over, so the very next second tries again and
// refreshes as soon as the queue is one below the limit. Only then does the count return to 0.
TEST(RefreshRulesTest, AnIntervalRefreshWaitsWhile250PerlItemsAreQueued)
{
    const CountdownTick skipped = CountdownSecond({ 2, 3, 0, 0 }, 1, kPerlQueueLimit);
    EXPECT_FALSE(skipped.refresh);
    EXPECT_TRUE(skipped.skipped);
    EXPECT_EQ(skipped.next.seconds, 3u);
    const CountdownTick again = CountdownSecond(skipped.next, 2, kPerlQueueLimit - 1);
    EXPECT_TRUE(again.refresh);
    EXPECT_EQ(again.next.seconds, 0u);
    // A "@{{REFRESH_NEXT" count is not held back.
    EXPECT_TRUE(CountdownSecond({ 4, 60, 5, 0 }, 1, 1000).refresh);
}

// While the start at 1003 lies ahead, progress switches between the full interval and 0 each
// second, which makes the bar blink. Reaching 1003 refreshes and moves the start one interval on,
// to 1063.
TEST(RefreshRulesTest, AScheduledStartBlinksTheBarAndRefreshesWhenReachedThenMovesOn)
{
    CountdownState state { 0, 60, 0, 1003 };
    const CountdownTick one = CountdownSecond(state, 1001, 0);
    EXPECT_EQ(one.progress, 60u);
    EXPECT_FALSE(one.refresh);
    const CountdownTick two = CountdownSecond(one.next, 1002, 0);
    EXPECT_EQ(two.progress, 0u);
    EXPECT_FALSE(two.refresh);
    const CountdownTick three = CountdownSecond(two.next, 1003, 0);
    EXPECT_TRUE(three.refresh);
    EXPECT_EQ(three.next.scheduledStart, 1063);
    // Far behind: one step to the first start after the present.
    EXPECT_EQ(CountdownSecond({ 0, 60, 0, 100 }, 1000, 0).next.scheduledStart, 1060);
    // An interval of 0 cannot move the start: it is dropped.
    EXPECT_EQ(CountdownSecond({ 0, 0, 0, 100 }, 1000, 0).next.scheduledStart, 0);
}

// The last argument is the flag as it stands, and it is returned unchanged when the first argument
// is false. Otherwise the flag is true only with an interval above 0 and a running refresh. The
// status bar steps in a circle from running to paused to stopped and back to running.
TEST(RefreshRulesTest, TheCountdownFlagAndTheStatusBarsStep)
{
    EXPECT_TRUE(CountdownFlag(true, 30, kRefreshRunning, false));
    EXPECT_FALSE(CountdownFlag(true, 0, kRefreshRunning, true));
    EXPECT_FALSE(CountdownFlag(true, 30, kRefreshPaused, true));
    EXPECT_TRUE(CountdownFlag(false, 0, kRefreshStopped, true)) << "left as it is";
    EXPECT_EQ(SteppedRefreshState(kRefreshRunning), kRefreshPaused);
    EXPECT_EQ(SteppedRefreshState(kRefreshPaused), kRefreshStopped);
    EXPECT_EQ(SteppedRefreshState(kRefreshStopped), kRefreshRunning);
}

// The rule is chosen by comparing the error's text, so the wording is part of the contract. A key
// mismatch is not retried, a refused connection is retried after a minute, and other texts, the
// empty one included, are retried after half a minute without a log entry.
TEST(RefreshRulesTest, ALinkErrorLogsAndReconnectsByItsText)
{
    const ReconnectDelays delays;
    // Taken from the socket error itself and not typed in, so a change of its wording shows up
    // here as a refusal that is no longer recognised.
    const QString refused = QString::fromStdString(net::CSocketError(10061).text());
    struct Case {
        QString text;
        CommsErrorKind kind;
        bool reopen;
        std::chrono::milliseconds delay;
        bool log;
        int icon;
    };
    for (const Case& item : { Case { QStringLiteral("Console <-> Agent security key mismatch."),
                                  CommsErrorKind::KeyMismatch, false, 0ms, true, 1 },
             Case { refused, CommsErrorKind::Refused, true, 60'000ms, true, 3 },
             Case { QStringLiteral("Connection reset by peer."), CommsErrorKind::Other, true, 30'000ms, false, 0 },
             Case { QString(), CommsErrorKind::Other, true, 30'000ms, false, 0 } }) {
        const CommsErrorRule rule = RuleForCommsError(item.text, delays);
        EXPECT_EQ(rule.kind, item.kind) << item.text.toStdString();
        EXPECT_EQ(rule.reopen, item.reopen) << item.text.toStdString();
        EXPECT_EQ(rule.delay, item.delay) << item.text.toStdString();
        EXPECT_EQ(rule.log, item.log) << item.text.toStdString();
        EXPECT_EQ(rule.statusIcon, item.icon) << item.text.toStdString();
    }
    // Fixes the exact words, which the title below repeats after the display's name.
    EXPECT_EQ(refused, QStringLiteral("Connection refused."));

    const CommsErrorAgent agent { QStringLiteral("web1"), QStringLiteral("10.0.0.5"), QStringLiteral("7251"),
        QStringLiteral("Front") };
    EXPECT_EQ(CommsErrorTitle(QStringLiteral("Disks"), refused), QStringLiteral("Disks: Connection refused."));
    const QStringList common { QStringLiteral("Agent .......: web1"), QStringLiteral("Address .....: 10.0.0.5"),
        QStringLiteral("Port ........: 7251"), QStringLiteral("Description .: Front") };
    // The first four lines describe the agent and are the same for both kinds. Only the closing
    // hint depends on the kind, and the one for a refusal repeats the agent's port.
    EXPECT_EQ(CommsErrorLines(CommsErrorKind::KeyMismatch, agent),
        common + QStringList { QStringLiteral("Check the security keys") });
    EXPECT_EQ(CommsErrorLines(CommsErrorKind::Refused, agent),
        common + QStringList { QStringLiteral("Check the agent is started on port 7251") });
}

} // namespace refresh_rules_test
} // namespace tw::display
