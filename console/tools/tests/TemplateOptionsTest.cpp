/*
 * Tests the dialog that chooses between loading a template and clearing a menu option's defaults.
 * Each test drives it with the mouse or keyboard focus on its own settings store, then checks the
 * result, the option and the stored number. OK stores the choice, Cancel leaves the store alone.
 */
#include "console/tools/ui/TemplateOptions.h"

#include "console/settings/tests/LocalSettings.h"
#include "console/ui/NumberedResources.h"
#include "console/ui/tests/AccessibleAudit.h"
#include "console/ui/tests/FocusAudit.h"
#include "console/ui/tests/MnemonicAudit.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace tw::tools {
namespace template_options_test {

using namespace Qt::StringLiterals;

// Holds 0 for loading the template and 1 for clearing the defaults.
const QString kKey = u"CTemplateOptions::m_nOption"_s;

class TemplateOptionsTest : public ::testing::Test {
protected:
    // The controls carry their number as object name, so 12 is looked up as "12"; a number the
    // dialog lacks gives null.
    QRadioButton* radio(CTemplateOptions& dialog, int id)
    {
        return dialog.findChild<QRadioButton*>(QString::number(id));
    }
    void press(CTemplateOptions& dialog, int id)
    {
        QTest::mouseClick(dialog.findChild<QPushButton*>(QString::number(id)), Qt::LeftButton);
    }

    settings::test::LocalSettings m_settings;
    // Refers into m_settings, which therefore has to be declared first.
    settings::CSettingsStore& m_store = m_settings.store;
};

TEST_F(TemplateOptionsTest, StartsOnLoadingAndStoresTheChoiceOnOk)
{
    CTemplateOptions dialog(nullptr, m_store);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), u"Template Options"_s);
    EXPECT_EQ(dialog.windowIcon().pixmap(32).toImage(), ui::LoadIconResource(ui::IDI_CONSOLE).pixmap(32).toImage());
    EXPECT_TRUE(radio(dialog, CTemplateOptions::IDC_LOAD)->isChecked());
    EXPECT_EQ(radio(dialog, CTemplateOptions::IDC_CLEAR)->text(), u"&Clear the defaults for this menu option"_s);
    QTest::mouseClick(radio(dialog, CTemplateOptions::IDC_CLEAR), Qt::LeftButton);
    press(dialog, CTemplateOptions::IDOK);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetOption(), CTemplateOptions::ClearDefaults);
    // The fallback of -1 is no valid choice, so a value that was never written cannot pass for
    // one.
    EXPECT_EQ(m_store.GetInt(kKey, -1), 1);
}

// Each audit returns its findings as text, and an empty text means there were none.
TEST_F(TemplateOptionsTest, TheKeyboardStartsOnTheChoiceAndEndsOnOkAndCancel)
{
    CTemplateOptions dialog(nullptr, m_store);
    ASSERT_TRUE(ui::test::OpenForKeyboard(dialog));
    EXPECT_EQ(dialog.focusWidget(), radio(dialog, CTemplateOptions::IDC_LOAD));
    EXPECT_EQ(ui::test::FocusFaults(dialog), "");
    EXPECT_EQ(ui::test::MnemonicFaults(dialog), "");
    EXPECT_EQ(ui::test::AccessibleFaults(dialog), "");
}

// The stored 1 selects clearing. Choosing loading and cancelling keeps the 1; only the second
// dialog's OK turns it into 0.
TEST_F(TemplateOptionsTest, StartsFromTheStoredChoiceAndCancelWritesNothing)
{
    m_store.SetInt(kKey, 1);
    CTemplateOptions dialog(nullptr, m_store);
    dialog.show();
    EXPECT_TRUE(radio(dialog, CTemplateOptions::IDC_CLEAR)->isChecked());
    QTest::mouseClick(radio(dialog, CTemplateOptions::IDC_LOAD), Qt::LeftButton);
    press(dialog, CTemplateOptions::IDCANCEL);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(m_store.GetInt(kKey, -1), 1);

    CTemplateOptions again(nullptr, m_store);
    again.show();
    QTest::mouseClick(radio(again, CTemplateOptions::IDC_LOAD), Qt::LeftButton);
    press(again, CTemplateOptions::IDOK);
    EXPECT_EQ(again.GetOption(), CTemplateOptions::LoadTemplate);
    EXPECT_EQ(m_store.GetInt(kKey, -1), 0);
}

} // namespace template_options_test
} // namespace tw::tools
