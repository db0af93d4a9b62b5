// Display captions, the repaint mark and the tab text; the pending alarm
// count held by the items' tokens.

#include "console/display/DspCaption.h"
#include "console/display/PendingAlarms.h"

#include <gtest/gtest.h>

#include <thread>
#include <utility>
#include <vector>

namespace tw::display {
namespace dsp_caption_test {

using namespace Qt::StringLiterals;

// Covers three small helpers: composing a display's caption, marking it for a pending repaint, and
// counting pending alarms through tokens. A caption takes the display name, or the definition's
// title when the name is empty or "Custom", then adds the trending note and a suffix in brackets.
// Without a definition it uses the last title and, for a custom display, says so, leaving the
// trending note out. The alarm count rises with Add and falls when a token is released,
// overwritten or destroyed.
TEST(DspCaptionTest, CaptionsByTable)
{
    struct {
        const char* name;
        DspCaptionParts parts;
        const char* expected;
    } const cases[] = {
        { "display name", { true, true, false, u"Disk space"_s, u"Disks"_s, u""_s, u""_s }, "Disk space" },
        { "Custom takes the definition title", { true, true, false, u"Custom"_s, u"Disks"_s, u""_s, u""_s }, "Disks" },
        { "empty name takes the definition title", { true, true, false, u""_s, u"Disks"_s, u""_s, u""_s }, "Disks" },
        { "trended with a suffix", { true, true, true, u""_s, u"Disks"_s, u""_s, u"srv1"_s },
            "Disks (Trending Enabled) (srv1)" },
        { "custom without definition", { false, true, true, u""_s, u"Disks"_s, u"Old disks"_s, u""_s },
            "Old disks: (No Definition)" },
        { "built-in without definition", { false, false, false, u""_s, u""_s, u"Machines"_s, u"2 agents"_s },
            "Machines (2 agents)" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ComposeDisplayCaption(c.parts), QString::fromUtf8(c.expected)) << c.name;
}

TEST(DspCaptionTest, RepaintMarkAndTabText)
{
    const QString caption = QStringLiteral("Disks (srv1)");
    const QString marked = MarkRepaintPending(caption);
    EXPECT_EQ(marked, QStringLiteral("Disks (srv1) *"));
    // Marking twice leaves one star, so a single clear restores the caption.
    EXPECT_EQ(MarkRepaintPending(marked), marked);
    EXPECT_EQ(ClearRepaintMark(marked), caption);
    EXPECT_EQ(ClearRepaintMark(caption), caption);
    // Stars inside the text go too, each with the blank before it: "A * B *" becomes "A B".
    EXPECT_EQ(DisplayTabText(QStringLiteral("A * B *")), QStringLiteral("A B"));
}

TEST(DspCaptionTest, PendingAlarmsFollowTheirTokens)
{
    PendingAlarms pending;
    EXPECT_EQ(pending.Count(), 0);
    {
        PendingAlarmToken first = pending.Add();
        PendingAlarmToken second = pending.Add();
        EXPECT_EQ(pending.Count(), 2);
        // A move hands the place over without counting it twice.
        PendingAlarmToken moved = std::move(first);
        EXPECT_EQ(pending.Count(), 2);
        second.Release();
        // A token gives its place back once; the second call must not take the count to 0.
        second.Release();
        EXPECT_EQ(pending.Count(), 1);
        // Add raises the count to 2, then the assignment gives up the place the token held, which
        // leaves 1.
        moved = pending.Add();
        EXPECT_EQ(pending.Count(), 1);
    }
    EXPECT_EQ(pending.Count(), 0);

    // Items dropped on worker threads give their places back too.
    std::vector<std::thread> workers;
    // Add runs here in the loop, while the capture is made; only Release runs on the worker.
    for (int i = 0; i < 4; ++i)
        workers.emplace_back([token = pending.Add()]() mutable { token.Release(); });
    // Joining first makes sure that every Release is done before the count is read.
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_EQ(pending.Count(), 0);
}

TEST(DspCaptionTest, TokenOutlivesItsWindow)
{
    PendingAlarmToken token;
    {
        PendingAlarms pending;
        token = pending.Add();
        EXPECT_EQ(pending.Count(), 1);
    }
    // The window's object is already destroyed, so what the token refers to must not end with it.
    token.Release();
}

} // namespace dsp_caption_test
} // namespace tw::display
