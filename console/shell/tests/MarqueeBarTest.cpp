/*
 * Tests the scrolling marquee and the status window that holds one. A marquee turns its text lines
 * into segment images, fills a picture as wide as its parent from them, and then shifts that
 * picture one column per scroll step. Tests set lines and preferences first, call CreateIn to
 * build the images, and then compare pixels, sizes and the position reached. Scroll steps are
 * called directly, and time comes from a fixed clock, so results do not depend on real time. The
 * last test covers how the status window derives its lines from the alarm count and passes a
 * double-click on to the main window.
 */
#include "console/definitions/tests/FixedClock.h"

#include "console/alarms/tests/ListedAlarms.h"
#include "console/messages/MessageMap.h"
#include "console/settings/CPrefs.h"
#include "console/shell/AlarmProcessor.h"
#include "console/shell/ui/CMarqueeBar.h"
#include "console/shell/ui/CMarqueeDlg.h"
#include "console/ui/SysColor.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QLocale>
#include <QMdiArea>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace marquee_bar_test {

using tw::definitions::test::FixedClock;
using tw::settings::CPrefs;
using namespace tw::shell;

// The two moments differ in both date and time, so their long-format texts and rendered images
// differ too.
const QDateTime kMorning(QDate(2026, 3, 5), QTime(9, 15, 0));
const QDateTime kEvening(QDate(2026, 11, 28), QTime(23, 59, 58));

// The bars are locals of the tests and so are gone before prefs and clock. Tests also declare the
// parent before the bar: a QWidget deletes its children, so a parent destroyed first would try to
// delete a bar living on the stack.
class MarqueeBarTest : public ::testing::Test {
protected:
    // A shown parent of that size with a marquee created in it.
    std::unique_ptr<QWidget> MakeParent(int width, int height)
    {
        auto parent = std::make_unique<QWidget>();
        parent->resize(width, height);
        // The parent must be visible, because ScrollStep does nothing under a hidden one.
        parent->show();
        return parent;
    }

    CPrefs prefs;
    FixedClock clock { kMorning };
};

// Measures with the bar's own font, since the height of a line depends on the fonts installed and
// cannot be written down as a number.
int TextHeight(const CMarqueeBar& bar, const QString& text)
{
    return QFontMetrics(bar.MarqueeFont()).size(Qt::TextSingleLine, text).height();
}

// Compares whole QRgb values including alpha, so colours built with qRgb match opaque pixels only.
int CountPixels(const QImage& image, QRgb colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == colour ? 1 : 0;
    }
    return count;
}

TEST_F(MarqueeBarTest, FontIsThreeQuartersOfTheHeightAndAtMostOneHundred)
{
    const struct {
        int height;
        // Three quarters are truncated and then capped: 133 gives 99.75 and so 99, while 134 gives
        // 100.5 and so 100. Those two rows sit on either side of the cap.
        int font;
    } rows[] = { { 24, 18 }, { 200, 100 }, { 133, 99 }, { 134, 100 }, { 3, 2 }, { 0, 0 } };
    for (const auto& row : rows)
        EXPECT_EQ(CMarqueeBar::FontHeightFor(row.height), row.font) << row.height;

    const auto parent = MakeParent(300, 24);
    CMarqueeBar bar(prefs, clock);
    bar.CreateIn(parent.get());
    EXPECT_TRUE(bar.IsBuilt());
    EXPECT_EQ(bar.FontHeight(), 18);
    EXPECT_EQ(bar.MarqueeFont().pixelSize(), 18);
    EXPECT_EQ(bar.size(), QSize(300, 24));
    EXPECT_EQ(bar.objectName(), QStringLiteral("103"));
    EXPECT_TRUE(bar.ScrollTimer().isActive()) << "the first build starts the timer";
}

TEST_F(MarqueeBarTest, ChoosesTheLargestLogoNoHigherThanTheFirstLine)
{
    for (const int height : { 6, 12, 24, 40, 120, 140 }) {
        const auto parent = MakeParent(400, height);
        CMarqueeBar bar(prefs, clock);
        bar.SetText(QStringLiteral("Logo"), false);
        bar.CreateIn(parent.get());
        const int text = TextHeight(bar, QStringLiteral("Logo"));
        const QSize expected = text >= 76 ? QSize(80, 76)
            : text >= 19                  ? QSize(20, 19)
            : text >= 6                   ? QSize(6, 6)
                                          : QSize();
        EXPECT_EQ(bar.IsLogoChosen(), expected.isValid()) << height;
        // A default QSize is invalid, with -1 for both sides, whereas the bar reports 0 by 0 when
        // it has no logo.
        EXPECT_EQ(bar.LogoSize(), expected.isValid() ? expected : QSize(0, 0)) << "text " << text;
        // gap, logo, gap, text
        const int logoPart = bar.IsLogoChosen() ? bar.LogoSize().width() + bar.GapSize().width() : 0;
        EXPECT_EQ(bar.SegmentImage(0).width(),
            bar.GapSize().width() + logoPart
                + QFontMetrics(bar.MarqueeFont()).horizontalAdvance(QStringLiteral("Logo")));
    }
}

TEST_F(MarqueeBarTest, BitmapLinesMapTheirMaskToTheBackground)
{
    // The default colours have to be switched off, or the two colour preferences below would not
    // be used.
    prefs.SetValue(tw::settings::kMarqueeDefaultColours, 0);
    prefs.SetValue(tw::settings::kMarqueeBackground, 0x00FF0000); // blue
    prefs.SetValue(tw::settings::kMarqueeForeground, 0x00FFFFFF);
    const auto parent = MakeParent(300, 200);
    CMarqueeBar bar(prefs, clock);
    // Without logos a segment is just the gap and its content, which keeps the widths below
    // simple.
    bar.SetLogoBitmaps({});
    // The number after the prefix picks the bitmap and the optional hex value is the mask, 0 when
    // left out. The prefix is case-sensitive, so the third line is ordinary text.
    bar.SetLineArray({ QStringLiteral("#BMP 152"), QStringLiteral("#BMP 152 ffffffff"), QStringLiteral("#bmp 152"),
                         QStringLiteral("#BMP 9999") },
        false);
    bar.CreateIn(parent.get());
    EXPECT_EQ(bar.Background(), QColor(0, 0, 255));
    const int gap = bar.GapSize().width();
    const QRgb black = qRgb(0, 0, 0);

    EXPECT_EQ(bar.SegmentImage(0).size(), QSize(gap + 80, 200)) << "a bitmap segment is as high as the parent";
    EXPECT_EQ(CountPixels(bar.SegmentImage(0), black), 0) << "mask 0: black became the background";
    EXPECT_GT(CountPixels(bar.SegmentImage(1), black), 0) << "ffffffff: the bitmap unchanged";
    EXPECT_EQ(bar.SegmentImage(2).height(), TextHeight(bar, QStringLiteral("#bmp 152"))) << "drawn as text";
    EXPECT_EQ(bar.SegmentImage(3).size(), QSize(gap, 200)) << "a missing bitmap leaves an empty segment";
    // Every pixel of the empty segment is background, so it scrolls past as a plain gap.
    EXPECT_EQ(CountPixels(bar.SegmentImage(3), qRgb(0, 0, 255)), gap * 200);
}

TEST_F(MarqueeBarTest, ABitmapHigherThanTheParentIsScaledToNinetyPercent)
{
    const auto parent = MakeParent(300, 50);
    CMarqueeBar bar(prefs, clock);
    bar.SetLogoBitmaps({});
    // The bitmap is 76 rows high and the parent only 50, so it is drawn 45 rows high while the
    // segment keeps the full 50.
    bar.SetText(QStringLiteral("#BMP 152 ffffffff"), false);
    bar.CreateIn(parent.get());
    // 45 / 76 of 80 columns, truncated, plus one
    EXPECT_EQ(bar.SegmentImage(0).size(), QSize(bar.GapSize().width() + 48, 50));
}

TEST_F(MarqueeBarTest, TheClockShowsTheTimeItLastEnteredThePicture)
{
    const auto parent = MakeParent(60, 24);
    CMarqueeBar bar(prefs, clock);
    bar.SetLogoBitmaps({});
    // The empty string at index 1 holds the place of the clock line; the bar fills in the time
    // itself.
    bar.SetLines({ QStringLiteral("Alpha"), QString(), QStringLiteral("Gamma") }, 1, false);
    bar.CreateIn(parent.get());
    EXPECT_EQ(bar.GetClockText(), QLocale().toString(kMorning, QLocale::LongFormat));

    // Renders the clock segment for a given moment in a second bar with the same parent, lines and
    // preferences, so that only the time can make a difference. The image is returned by value and
    // outlives that bar.
    auto renderedAt = [&](const QDateTime& when) {
        FixedClock other(when);
        CMarqueeBar reference(prefs, other);
        reference.SetLogoBitmaps({});
        reference.SetLines({ QStringLiteral("Alpha"), QString(), QStringLiteral("Gamma") }, 1, false);
        reference.CreateIn(parent.get());
        return reference.SegmentImage(1);
    };
    const QImage morning = renderedAt(kMorning);
    const QImage evening = renderedAt(kEvening);
    // If both moments looked alike, the comparisons below would prove nothing.
    ASSERT_NE(morning, evening);
    EXPECT_EQ(bar.SegmentImage(1), morning);

    clock.Set(kEvening);
    // Stops exactly where the clock segment is next in line with no column taken yet. The limit
    // turns a bar that never gets there into a failed assertion instead of an endless loop.
    for (int i = 0; i < 100000 && !(bar.CurrentSegment() == 1 && bar.Offset() == 0); ++i)
        bar.ScrollStep();
    ASSERT_EQ(bar.CurrentSegment(), 1);
    EXPECT_EQ(bar.SegmentImage(1), evening) << "rendered again as it enters";
}

TEST_F(MarqueeBarTest, ScrollStepMovesTheBandAndTakesTheNextColumn)
{
    const auto parent = MakeParent(40, 30);
    CMarqueeBar bar(prefs, clock);
    bar.SetLines({ QStringLiteral("Scrolling along"), QStringLiteral("and on") }, CMarqueeBar::kNoClockLine, false);
    bar.CreateIn(parent.get());
    ASSERT_EQ(bar.CurrentSegment(), 0) << "the first segment is wider than the picture";
    // Offset is the next segment column to be taken. The build has already put columns 0 to 39
    // into the 40 pixel picture.
    ASSERT_EQ(bar.Offset(), 40);

    // A copy, because the step below changes the bar's picture.
    const QImage before = bar.Picture();
    const QImage& segment = bar.SegmentImage(0);
    // Segments are centred vertically: one 20 rows high starts at row 5 of 30. A segment higher
    // than the picture gives a negative top, which is why the loop clamps both ends.
    const int top = (30 - segment.height()) / 2;
    bar.ScrollStep();
    const QImage& after = bar.Picture();
    EXPECT_EQ(bar.Offset(), 41);
    for (int y = std::max(0, top); y < std::min(30, top + segment.height()); ++y) {
        for (int x = 0; x < 39; ++x)
            ASSERT_EQ(after.pixel(x, y), before.pixel(x + 1, y)) << x << "," << y;
        // The last column of the picture comes from segment column 40, the offset before the step.
        ASSERT_EQ(after.pixel(39, y), segment.pixel(40, y - top));
    }

    parent->hide();
    bar.ScrollStep();
    EXPECT_EQ(bar.Offset(), 41) << "no step while the parent is hidden";
}

TEST_F(MarqueeBarTest, AnExactFitStartsScrollingWithTheNextSegment)
{
    const auto parent = MakeParent(300, 24);
    CMarqueeBar bar(prefs, clock);
    bar.SetLineArray({ QStringLiteral("one"), QStringLiteral("second line") }, true);
    bar.CreateIn(parent.get());
    const int first = bar.SegmentImage(0).width();
    const int second = bar.SegmentImage(1).width();

    // The width holds both segments exactly, so the position wraps to the start of the first
    // instead of staying at the end of the second.
    bar.Resize(0, first + second, 24);
    EXPECT_EQ(bar.CurrentSegment(), 0);
    EXPECT_EQ(bar.Offset(), 0);
    // Three columns short, the second segment is cut off and scrolling goes on inside it, with its
    // last three columns still to come.
    bar.Resize(0, first + second - 3, 24);
    EXPECT_EQ(bar.CurrentSegment(), 1);
    EXPECT_EQ(bar.Offset(), second - 3);
    // Segments repeat until the picture is full. Two whole rounds leave one column, which is taken
    // from the first segment again.
    bar.Resize(0, 2 * (first + second) + 1, 24);
    EXPECT_EQ(bar.CurrentSegment(), 0);
    EXPECT_EQ(bar.Offset(), 1);
}

TEST_F(MarqueeBarTest, IntervalsAreClampedAndDividedByTheSpeedDivisor)
{
    CMarqueeBar bar(prefs, clock);
    EXPECT_EQ(bar.GetInterval(), 10) << "the preference's default";
    // Values are clamped to the range 1 to 1000, so zero and negative requests become 1.
    const struct {
        int asked;
        int stored;
    } rows[] = { { 5000, 1000 }, { 0, 1 }, { -7, 1 }, { 1000, 1000 }, { 10, 10 } };
    for (const auto& row : rows) {
        bar.SetInterval(row.asked);
        EXPECT_EQ(bar.GetInterval(), row.stored) << row.asked;
    }
    // The last row left the interval at 10, so a divisor of 2 gives a period of 5. The rejected 0
    // leaves the 2 in force.
    bar.SetSpeedDivisor(2.0);
    EXPECT_EQ(bar.TimerPeriod(), 5);
    bar.SetSpeedDivisor(0.0);
    EXPECT_EQ(bar.TimerPeriod(), 5) << "a divisor of 0 is ignored";
    EXPECT_FALSE(bar.ScrollTimer().isActive()) << "no timer before CreateIn";

    prefs.SetValue(tw::settings::kMarqueeInterval, 0);
    const auto parent = MakeParent(100, 20);
    CMarqueeBar own(prefs, clock);
    EXPECT_EQ(own.GetInterval(), CMarqueeBar::kDefaultInterval) << "0 keeps the bar's interval";
    own.CreateIn(parent.get());
    own.SetInterval(30);
    // OnAppearance reads the preferences again. The interval preference is still 0, so the 30 set
    // by hand survives.
    own.OnAppearance(0, 0);
    EXPECT_EQ(own.GetInterval(), 30);
    prefs.SetValue(tw::settings::kMarqueeInterval, 5000);
    // A preference goes through the same clamp as SetInterval, and the timer takes over the new
    // interval as well.
    own.OnAppearance(0, 0);
    EXPECT_EQ(own.GetInterval(), 1000);
    EXPECT_EQ(own.ScrollTimer().interval(), 1000);
}

TEST_F(MarqueeBarTest, ColoursComeFromThePreferences)
{
    {
        CMarqueeBar bar(prefs, clock);
        EXPECT_EQ(bar.Background(), tw::ui::SysColor(tw::syscolors::Highlight));
        EXPECT_EQ(bar.Foreground(), tw::ui::SysColor(tw::syscolors::HighlightText));
    }
    prefs.SetValue(tw::settings::kMarqueeDefaultColours, 0);
    prefs.SetValue(tw::settings::kMarqueeBackground, 0x00123456);
    // Only the lower three bytes count as colour. The differing top byte does not stop the two
    // preferences from being equal, so the white on black fallback applies.
    prefs.SetValue(tw::settings::kMarqueeForeground, 0xFF123456);
    CMarqueeBar equal(prefs, clock);
    EXPECT_EQ(equal.Background(), QColor(Qt::black)) << "equal colours give white on black";
    EXPECT_EQ(equal.Foreground(), QColor(Qt::white));

    prefs.SetValue(tw::settings::kMarqueeForeground, 0x000000FF);
    equal.OnAppearance(0, 0);
    // Red is in the lowest byte: 0x00123456 reads as red 0x56, green 0x34 and blue 0x12.
    EXPECT_EQ(equal.Background(), QColor(0x56, 0x34, 0x12));
    EXPECT_EQ(equal.Foreground(), QColor(255, 0, 0));
    EXPECT_FALSE(equal.IsBuilt()) << "nothing is built before CreateIn";
}

TEST_F(MarqueeBarTest, NothingHappensBeforeCreateIn)
{
    CMarqueeBar bar(prefs, clock);
    EXPECT_EQ(bar.Lines().size(), 2) << "the version line and the clock";
    EXPECT_EQ(bar.ClockLine(), 1);
    // Each of these calls would need segments or a parent, so all must return without effect while
    // there are none.
    bar.Rebuild();
    bar.Resize(0, 100, 20);
    bar.MoveTo(QRect(0, 0, 100, 20), true);
    bar.ScrollStep();
    bar.StartTimer();
    EXPECT_FALSE(bar.IsBuilt());
    EXPECT_EQ(bar.SegmentCount(), 0);
    EXPECT_FALSE(bar.ScrollTimer().isActive());

    bar.SetLineArray({}, false);
    // An empty list is replaced by one empty line, so later code can rely on there being at least
    // one.
    EXPECT_EQ(bar.Lines(), QStringList { QString() }) << "never without a line";
}

// Plays the main window: it offers a document area for the status window to size itself by and
// counts requests for the alarm list. Members are initialised before the constructor body, so
// event can use the message map even for events raised while the child area is created.
class MainWindow final : public QWidget {
public:
    MainWindow()
    {
        resize(1000, 700);
        area = new QMdiArea(this);
        area->setGeometry(0, 50, 1000, 600);
        m_messages.On(RegisteredMessage::ShowAlarmList, &MainWindow::OnShowAlarmList);
    }
    // Messages the map does not handle must reach QWidget, or ordinary window events such as
    // showing and painting would be lost.
    bool event(QEvent* e) override { return m_messages.Dispatch(e) || QWidget::event(e); }
    void OnShowAlarmList(qint64, qint64) { ++requests; }

    QMdiArea* area = nullptr;
    int requests = 0;

private:
    MessageMap m_messages { this };
};

TEST_F(MarqueeBarTest, StatusWindowTellsTheOutstandingAlarms)
{
    tw::alarms::test::ListedAlarms alarms;
    MainWindow main;
    main.show();
    {
        // The window registers itself as an alarm listener when constructed. The inner scope
        // destroys it early, so that the check after it can show that it has signed off.
        CMarqueeDlg status(&main, alarms, prefs, clock, nullptr);
        EXPECT_EQ(alarms.listeners, QList<QObject*> { &status });
        status.show();
        EXPECT_EQ(status.windowTitle(), QStringLiteral("Status"));
        EXPECT_EQ(
            status.Marquee().Lines(), (QStringList { QStringLiteral("There are no outstanding alarms"), QString() }));
        EXPECT_EQ(status.Marquee().ClockLine(), 1);
        EXPECT_EQ(status.Marquee().size(), status.size());
        EXPECT_EQ(status.width(), 800) << "four fifths of the document area";
        EXPECT_TRUE(status.Marquee().ScrollTimer().isActive());

        const struct {
            qsizetype count;
            const char* line;
        } rows[] = { { 1, "There is 1 outstanding alarm" }, { 2, "There are 2 outstanding alarms" } };
        for (const auto& row : rows) {
            // The count is changed before the message is sent, because the window takes its text
            // from the alarm list and not from the message, whose parameters are 0.
            alarms.count = row.count;
            QCoreApplication::postEvent(
                &status, new RegisteredMessageEvent(MessageRegistry::type(RegisteredMessage::NewData), 0, 0));
            QCoreApplication::sendPostedEvents(&status);
            EXPECT_EQ(status.Marquee().Lines(),
                (QStringList {
                    QString::fromLatin1(row.line), QStringLiteral("Double-click for more information"), QString() }));
            // The double-click hint adds a line, so the clock moves from index 1 to 2.
            EXPECT_EQ(status.Marquee().ClockLine(), 2);
        }
        // The list now says 0 while the marquee still says 2. If the message with 2 made the
        // window read the count again, the text would change.
        alarms.count = 0;
        status.OnNewData(0, 2);
        EXPECT_EQ(status.Marquee().Lines().first(), QStringLiteral("There are 2 outstanding alarms"))
            << "repeats change nothing";

        QTest::mouseDClick(&status.Marquee(), Qt::LeftButton);
        // The request is posted to the main window and not delivered directly, so its queue has to
        // be flushed before counting.
        QCoreApplication::sendPostedEvents(&main);
        EXPECT_EQ(main.requests, 1);

        QTest::keyClick(&status, Qt::Key_Return);
        EXPECT_TRUE(status.isVisible()) << "Enter does nothing";
        // Escape hides the window without destroying it. The same object is shown again below, and
        // scrolling resumes with it.
        QTest::keyClick(&status, Qt::Key_Escape);
        EXPECT_FALSE(status.isVisible());
        EXPECT_FALSE(status.Marquee().ScrollTimer().isActive()) << "no scrolling while hidden";
        status.show();
        EXPECT_TRUE(status.Marquee().ScrollTimer().isActive());
    }
    EXPECT_TRUE(alarms.listeners.isEmpty());
}

} // namespace marquee_bar_test
