/*
 * Opens the prompt and the log window with show(), which returns at once, so the tests work on the
 * controls directly instead of through a timer in a modal loop. Controls are fetched by id and
 * cast to the expected class, a null pointer meaning a missing or different control. Both dialogs
 * are given text with tags in it, which must appear as typed and not as formatting.
 */
#include "console/ui/CColorEdit.h"
#include "console/ui/CFontHelper.h"
#include "console/ui/CLogLinesDlg.h"
#include "console/ui/CPromptDlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace small_shared_dialogs_test {

using namespace tw::ui;

TEST(CPromptDlg, ShowsItsTextsAndKeepsTheValueOnlyOnOk)
{
    // Both rounds type the same text; only the button decides whether GetValue() returns the
    // edited text or the one given to SetTexts.
    const struct {
        int button;
        QString value;
    } cases[] = {
        { CBaseDialog::IDOK, QStringLiteral("initial typed") },
        { CBaseDialog::IDCANCEL, QStringLiteral("initial") },
    };
    for (const auto& c : cases) {
        CPromptDlg dialog(nullptr);
        dialog.SetTexts(QStringLiteral("Name"), QStringLiteral("<b>Enter</b> a name:"), QStringLiteral("initial"));
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Name"));
        auto* prompt = qobject_cast<QLabel*>(dialog.GetDlgItem(CPromptDlg::IDC_PROMPT));
        ASSERT_NE(prompt, nullptr);
        EXPECT_EQ(prompt->textFormat(), Qt::PlainText);
        EXPECT_EQ(prompt->text(), QStringLiteral("<b>Enter</b> a name:"));
        auto* edit = qobject_cast<QLineEdit*>(dialog.GetDlgItem(CPromptDlg::IDC_VALUE));
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(dialog.focusWidget(), edit);
        // Moves the cursor to the end and drops any selection; typing over a selected "initial"
        // would replace it, and the OK round expects "initial typed".
        edit->end(false);
        QTest::keyClicks(edit, QStringLiteral(" typed"));
        QTest::mouseClick(qobject_cast<QPushButton*>(dialog.GetDlgItem(c.button)), Qt::LeftButton);
        EXPECT_EQ(dialog.GetValue(), c.value) << c.button;
    }
}

TEST(CLogLinesDlg, ShowsTheLinesReadOnlyInCourierAndGrowsWithTheWindow)
{
    const QStringList lines { QStringLiteral("first line"), QStringLiteral("<b>second</b>") };
    CLogLinesDlg dialog(nullptr, nullptr, QStringLiteral("Regression"), lines);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Logfile"));
    EXPECT_EQ(dialog.Title(), QStringLiteral("Regression"));
    auto* edit = qobject_cast<CColorEdit*>(dialog.GetDlgItem(CLogLinesDlg::IDC_TEXT));
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->isReadOnly());
    // The lines are joined by line breaks. Had the tags been taken as HTML, toPlainText() would
    // return "second" without them.
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("first line\n<b>second</b>"));
    // Compared with the helper's own font, so the check holds whatever family the helper picks.
    EXPECT_EQ(edit->font().family(), CFontHelper::CreateCourierFont10().family());
    EXPECT_TRUE(edit->IsHighlighted());

    const QSize before = edit->size();
    const QSize dialogBefore = dialog.size();
    // Unequal amounts, 40 across and 30 down, keep the two directions apart. The edit's growth is
    // measured against what the dialog really gained, not against these numbers.
    dialog.resize(dialogBefore + QSize(40, 30));
    // The whole change, give or take the rounding of the resize table.
    EXPECT_NEAR(edit->width() - before.width(), dialog.width() - dialogBefore.width(), 1);
    EXPECT_NEAR(edit->height() - before.height(), dialog.height() - dialogBefore.height(), 1);
}

} // namespace small_shared_dialogs_test
