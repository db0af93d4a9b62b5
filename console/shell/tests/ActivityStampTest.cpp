/*
 * Checks two small helpers without a main frame. ActivityStamp is installed as an event filter on
 * a widget and driven by a clock that the test moves by hand, so its time limits are exact to the
 * millisecond; PageSetupDefaults is compared for several locales.
 */
#include "console/shell/ui/ActivityStamp.h"
#include "console/shell/PageSetupDefaults.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

namespace tw::shell {
namespace activity_stamp_test {

using namespace std::chrono_literals;
using TimePoint = std::chrono::steady_clock::time_point;

TEST(ActivityStampTest, KeysAlwaysStampAndTheMouseOnlyWhenItMoved)
{
    TimePoint now {};
    // The clock reads `now` by reference, so adding to the variable is all it takes to let time
    // pass.
    ActivityStamp stamp([&now] { return now; });
    // Without tracking Qt hands a widget no moves; the program filters the
    // application, which sees the windows' moves.
    QWidget target;
    target.setMouseTracking(true);
    target.installEventFilter(&stamp);
    const auto mouse = [&target](QPointF at) {
        QMouseEvent move(QEvent::MouseMove, at, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&target, &move);
    };

    // Creating the stamp counts as activity at time 0. The limit is inclusive: after 250 ms the
    // answer is still yes, after 251 ms no.
    now += 250ms;
    EXPECT_TRUE(stamp.WasActiveWithin(250ms));
    now += 1ms;
    EXPECT_FALSE(stamp.WasActiveWithin(250ms));

    mouse({ 10, 10 });
    EXPECT_TRUE(stamp.WasActiveWithin(0ms));
    now += 500ms;
    // A move to the same point is no activity. The last stamp is 500 ms old, so a limit of 499 ms
    // fails; had this event stamped, it would have held.
    mouse({ 10, 10 });
    EXPECT_FALSE(stamp.WasActiveWithin(499ms));
    mouse({ 11, 10 });
    EXPECT_TRUE(stamp.WasActiveWithin(0ms));

    now += 500ms;
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(&target, &key);
    EXPECT_TRUE(stamp.WasActiveWithin(0ms));
}

TEST(ActivityStampTest, PageSetupMarginsFollowTheLocalesMeasurementSystem)
{
    EXPECT_EQ(PageSetupDefaults(QLocale(QLocale::English, QLocale::UnitedStates)),
        (PageSetupMargins { PageSetupMargins::kThousandthsOfInch, 1250, 250, 750, 250 }));
    // Only the United States gets inches: 1250 thousandths are 1.25 inches. The United Kingdom and
    // the C locale get metric margins like Germany, where 3200 hundredths of a millimetre are 32
    // mm.
    for (const QLocale& locale : { QLocale(QLocale::German, QLocale::Germany),
             QLocale(QLocale::English, QLocale::UnitedKingdom), QLocale::c() }) {
        EXPECT_EQ(PageSetupDefaults(locale),
            (PageSetupMargins { PageSetupMargins::kHundredthsOfMillimetre, 3200, 650, 2000, 650 }))
            << locale.name().toStdString();
    }
}

} // namespace activity_stamp_test
} // namespace tw::shell
