/*
 * Checks an edit field, a static label and a combo box, each built without a parent or a model.
 * The colour tests read the resulting palettes, the combo box tests follow the selection through
 * successful and failed lookups, and the edit tests send real key and mouse events. Those event
 * tests wait until the widget is exposed before they send anything.
 */
#include "console/ui/CColorEdit.h"
#include "console/ui/CColorStatic.h"
#include "console/ui/CMyComboBox.h"
#include "console/ui/SysColor.h"

#include <QTest>

#include <gtest/gtest.h>

namespace tw::ui {
namespace ccolor_controls_test {

TEST(CColorEdit, HighlightPaintsInTheToolTipColours)
{
    CColorEdit edit;
    const QColor plain = edit.palette().color(QPalette::Base);
    edit.SetHighlight(true);
    EXPECT_EQ(edit.palette().color(QPalette::Base), SysColor(tw::syscolors::InfoBk));
    EXPECT_EQ(edit.palette().color(QPalette::Text), SysColor(tw::syscolors::InfoText));
    edit.SetHighlight(false);
    EXPECT_EQ(edit.palette().color(QPalette::Base), plain);
    // A background colour of its own replaces the highlight colour and also leaves the edit
    // reporting itself as highlighted, although the highlight was switched off just before.
    edit.SetBkColor(QColor(1, 2, 3));
    EXPECT_TRUE(edit.IsHighlighted());
    EXPECT_EQ(edit.palette().color(QPalette::Base), QColor(1, 2, 3));
    EXPECT_GT(edit.GetAverageCharWidth(), 0);
}

TEST(CColorEdit, ALockedEditIgnoresTyping)
{
    CColorEdit edit;
    edit.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
    QTest::keyClicks(&edit, QStringLiteral("ab"));
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("ab"));
    edit.SetLocked();
    QTest::keyClicks(&edit, QStringLiteral("cd"));
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("ab"));
}

TEST(CColorStatic, ADisabledTextIsAThirdOfTheWayFromTheBackground)
{
    CColorStatic label;
    label.SetColors(Qt::white, Qt::black);
    // A third of the way from white to black: 255 - 255 / 3 = 170 in each channel.
    EXPECT_EQ(label.palette().color(QPalette::Disabled, QPalette::WindowText), QColor(170, 170, 170));
    EXPECT_EQ(label.palette().color(QPalette::Active, QPalette::WindowText), QColor(Qt::black));
    label.SetTextColor(QColor(255, 0, 0));
    EXPECT_EQ(label.palette().color(QPalette::Window), QColor(Qt::white));
    // Changing the text colour alone keeps the background and mixes the disabled colour anew: red
    // stays 255, while green and blue become 255 - 255 / 3 = 170.
    EXPECT_EQ(label.palette().color(QPalette::Disabled, QPalette::WindowText), QColor(255, 170, 170));
}

TEST(CMyComboBox, EntriesWithData)
{
    CMyComboBox combo;
    // With nothing selected the data reads as 0, so an entry whose data is 0 cannot be told from
    // no selection by this call.
    EXPECT_EQ(combo.GetSelectedData(), 0u);
    EXPECT_TRUE(combo.GetSelectedText().isEmpty());
    combo.AddStringWithData(QStringLiteral("Alpha"), 7);
    // The number serves as both the start of the text and the data, so this entry can be found by
    // 30.
    combo.AddNumberWithSuffix(QStringLiteral(" s"), 30);
    combo.AddStringWithData(QStringLiteral("Beta"), 9);
    EXPECT_EQ(combo.itemText(1), QStringLiteral("30 s"));

    EXPECT_TRUE(combo.SelectByData(30));
    EXPECT_EQ(combo.GetSelectedText(), QStringLiteral("30 s"));
    EXPECT_FALSE(combo.SelectByData(99));
    EXPECT_EQ(combo.GetSelectedData(), 30u);
    // The start of a text is enough and case is ignored: "be" finds "Beta". As with data, a text
    // that is not found keeps the selection.
    combo.SelectByText(QStringLiteral("be"));
    EXPECT_EQ(combo.GetSelectedData(), 9u);
    combo.SelectByText(QStringLiteral("gamma"));
    EXPECT_EQ(combo.GetSelectedData(), 9u);
}

TEST(CColorEdit, ADoubleClickAsksForOutsideEditing)
{
    const struct {
        bool readOnly;
        bool html;
    } cases[] = { { false, false }, { false, true }, { true, false } };
    for (const auto& row : cases) {
        CColorEdit edit;
        edit.setReadOnly(row.readOnly);
        edit.SetHtmlMode(row.html);
        EXPECT_EQ(edit.IsHtmlMode(), row.html);
        QList<std::pair<bool, bool>> asked;
        QObject::connect(&edit, &CColorEdit::editRequested, &edit, [&asked](bool readOnly, bool html) {
            asked.append({ readOnly, html });
        });
        edit.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
        // The event goes to the viewport, since a text edit receives its mouse events there. The
        // signal comes from the event loop later, with the read-only and HTML states as arguments.
        QTest::mouseDClick(edit.viewport(), Qt::LeftButton);
        // Only once the double-click has been handled.
        EXPECT_TRUE(asked.isEmpty());
        QCoreApplication::processEvents();
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked.first(), std::make_pair(row.readOnly, row.html));
    }
}

} // namespace ccolor_controls_test
} // namespace tw::ui
