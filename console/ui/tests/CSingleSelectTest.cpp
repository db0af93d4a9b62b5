/*
 * Checks a dialog that picks one entry from a list which can be narrowed by typing a filter. The
 * fixture opens it on five fixed entries and an in-memory settings store, which outlives the
 * dialogs and so can carry a filter from one to the next. Typing starts a delayed filter pass that
 * narrows the list and puts the count in the caption, so the tests wait for that caption before
 * looking at the rows. Accepting needs a listed, selected entry, and it is what writes the
 * settings.
 */
#include "console/ui/CSingleSelect.h"
#include "console/core/TitleKey.h"
#include "console/ui/CColorListCtrl.h"
#include "console/ui/CMyXTButton.h"
#include "console/ui/tests/AccessibleAudit.h"
#include "console/ui/tests/DialogTestSupport.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSizeGrip>

namespace csingle_select_test {

using namespace tw::ui;
using namespace tw::ui::test;

class CSingleSelectTest : public DialogTest {
protected:
    // Hands over ownership, so a test can destroy one dialog and open another on the same store.
    // The entries go in as one string with a line break between them.
    std::unique_ptr<CSingleSelect> Open(const QString& title, const QString& selection, const QRect& place = {})
    {
        auto dialog = std::make_unique<CSingleSelect>(&mainWindow, &store, &settings, title, place,
            QStringLiteral("Alpha\nbeta\nGamma\nalphabet\ndelta"), selection);
        dialog->show();
        return dialog;
    }
    static CColorListCtrl* List(const CSingleSelect& dialog)
    {
        return dialog.findChild<CColorListCtrl*>(QStringLiteral("1061"));
    }
    static QLineEdit* Filter(const CSingleSelect& dialog)
    {
        return dialog.findChild<QLineEdit*>(QStringLiteral("1148"));
    }
    static QPushButton* Ok(const CSingleSelect& dialog) { return dialog.findChild<QPushButton*>(QStringLiteral("1")); }

    MemorySettingsStore settings;
};

TEST_F(CSingleSelectTest, OkOnlyWithOneEntrySelected)
{
    auto dialog = Open(QStringLiteral(" Agent "), QString());
    // The blanks around the title are trimmed for the caption, though the settings key below is
    // worked out from the title as passed.
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Agent"));
    EXPECT_EQ(dialog->findChild<QSizeGrip*>(), nullptr);
    EXPECT_EQ(AccessibleFaults(*dialog), "") << "the filter field is named by its label";
    EXPECT_EQ(List(*dialog)->model()->rowCount(), 5);
    EXPECT_FALSE(Ok(*dialog)->isEnabled());
    for (const char* id : { "1", "2" }) {
        auto* button = dialog->findChild<CMyXTButton*>(QLatin1String(id));
        ASSERT_NE(button, nullptr) << id;
        EXPECT_FALSE(button->icon().isNull()) << id;
    }
    // With nothing selected, neither Return nor a direct accept may close the dialog or write a
    // setting. The disabled button alone would not stop the direct call.
    QTest::keyClick(dialog.get(), Qt::Key_Return);
    dialog->accept();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(settings.writes, 0);

    // Row 1 is "beta" because the list keeps the order given; sorted without regard to case,
    // "alphabet" would stand there.
    List(*dialog)->SelectItem(1, true);
    EXPECT_TRUE(Ok(*dialog)->isEnabled());
    QTest::mouseClick(Ok(*dialog), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->GetSelection(), QStringLiteral("beta"));
    const quint32 key = TitleKey(QStringLiteral(" Agent "));
    // The key is padded to eight upper-case hex digits, so 0x1A2B would give "CSingleSelect
    // 00001A2B On".
    EXPECT_EQ(dialog->KeyOn(), QString::asprintf("CSingleSelect %08X On", key));
    EXPECT_TRUE(settings.flags.value(dialog->KeyOn())); // written, never read
    // A missing key also reads as an empty string, so this holds whether an empty filter is stored
    // or left out.
    EXPECT_EQ(settings.texts.value(dialog->KeyFilter()), QString());
}

TEST_F(CSingleSelectTest, FilterPassKeepsTheSelectionAndCountsInTheCaption)
{
    auto dialog = Open(QStringLiteral("Agent"), QStringLiteral("alphabet"));
    EXPECT_EQ(List(*dialog)->GetSelectedText(0), QStringLiteral("alphabet"));
    EXPECT_TRUE(Ok(*dialog)->isEnabled());
    // The match ignores case and finds the text within an entry: "ALPH" fits Alpha and alphabet, 2
    // of 5.
    QTest::keyClicks(Filter(*dialog), QStringLiteral("ALPH"));
    // The caption is still the title straight after typing, which shows that the pass has not run
    // yet.
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Agent"));
    ASSERT_TRUE(WaitFor([&] { return dialog->windowTitle() == QStringLiteral(" 2/5"); }));
    EXPECT_EQ(List(*dialog)->GetItemsToArray(0), QStringList({ QStringLiteral("Alpha"), QStringLiteral("alphabet") }));
    EXPECT_EQ(List(*dialog)->GetSelectedText(0), QStringLiteral("alphabet"));
    // Only Gamma contains "gam". The new count differs from the last one, so the wait can't be
    // satisfied by the earlier pass.
    Filter(*dialog)->setText(QStringLiteral("gam"));
    ASSERT_TRUE(WaitFor([&] { return dialog->windowTitle() == QStringLiteral(" 1/5"); }));
    EXPECT_FALSE(Ok(*dialog)->isEnabled()); // the selected entry is no longer listed
}

TEST_F(CSingleSelectTest, StoredFilterAppliesOnReopeningAndDoubleClickPicks)
{
    {
        // The block destroys the first dialog before the second opens, so the filter can reach the
        // second only through the store.
        auto dialog = Open(QStringLiteral("Agent"), QStringLiteral("delta"));
        Filter(*dialog)->setText(QStringLiteral("ta"));
        ASSERT_TRUE(WaitFor([&] { return dialog->windowTitle() == QStringLiteral(" 2/5"); }));
        dialog->accept();
        EXPECT_EQ(dialog->GetSelection(), QStringLiteral("delta"));
    }
    auto again = Open(QStringLiteral("Agent"), QString(), QRect(5, 5, 100, 100));
    EXPECT_EQ(Filter(*again)->text(), QStringLiteral("ta"));
    // A stored filter narrows the list on opening, with no wait and without putting the count in
    // the caption.
    EXPECT_EQ(again->windowTitle(), QStringLiteral("Agent"));
    EXPECT_EQ(List(*again)->GetItemsToArray(0), QStringList({ QStringLiteral("beta"), QStringLiteral("delta") }));
    // The placement rectangle is not used.
    EXPECT_NE(again->pos(), QPoint(5, 105));
    CColorListCtrl* list = List(*again);
    const QRect row = list->visualRect(list->model()->index(0, 0));
    // The four events of a real double click, sent by hand to the viewport, where item views take
    // their mouse input.
    for (const QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
             QEvent::MouseButtonRelease }) {
        // This is the set of buttons held after the event, so it is empty on a release.
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, row.center(), list->viewport()->mapToGlobal(row.center()), Qt::LeftButton, buttons, {});
        QApplication::sendEvent(list->viewport(), &event);
    }
    EXPECT_EQ(again->result(), QDialog::Accepted);
    EXPECT_EQ(again->GetSelection(), QStringLiteral("beta"));
}

} // namespace csingle_select_test
