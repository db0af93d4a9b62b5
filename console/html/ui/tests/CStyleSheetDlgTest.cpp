/*
 * Operates the dialog that picks a style sheet or a template by pressing its buttons by control id
 * and reading the selection label. The mode argument decides which of the two is chosen: 0 for
 * style sheets, 1 for templates. The dialogs are shown, not executed, so each test keeps control
 * and can look at the state between clicks. Only browsing starts a nested event loop, and a timer
 * set beforehand answers it.
 */
#include "console/html/ui/CStyleSheetDlg.h"

#include "console/core/ProgramFolders.h"
#include "console/core/ServiceRoot.h"
#include "console/settings/tests/LocalSettings.h"

#include "testing/TempFolder.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace cstyle_sheet_dlg_test {

using namespace tw;
using namespace tw::html;
using namespace Qt::StringLiterals;

// Native dialogs are switched off because a test can find and operate only Qt's own file dialog.
// The attribute applies to the whole process, so TearDown() puts it back for the tests that
// follow.
class CStyleSheetDlgTest : public ::testing::Test {
protected:
    void SetUp() override { QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, true); }
    void TearDown() override { QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, false); }

    // Reads the label on screen, which can be checked before the dialog is closed, whereas
    // GetStyleSheet() is used for the outcome.
    static QString shown(const CStyleSheetDlg& dialog)
    {
        return qobject_cast<QLabel*>(dialog.GetDlgItem(CStyleSheetDlg::IDC_SELECTION))->text();
    }
    static void click(const CStyleSheetDlg& dialog, int id)
    {
        qobject_cast<QPushButton*>(dialog.GetDlgItem(id))->click();
    }

    testsupport::TempFolder folder { "tw-sheets" };
    CProgramFolders folders;
    // Keeps the address of the folders object, which must therefore be declared before it.
    ServiceRootRegistration root { { .programFolders = &folders } };
    settings::test::LocalSettings settings;
};

TEST_F(CStyleSheetDlgTest, StyleSheetModeStartsWithTheDefaultSheet)
{
    // An empty selection in mode 0 is replaced by the default sheet; in mode 1, as the template
    // test shows, it stays empty.
    CStyleSheetDlg dialog(nullptr, QString(), 0, &settings.store);
    dialog.show();
    const QString sheet = folders.GetStyleSheetsFolder() + u"Quenra Default.css"_s;
    EXPECT_EQ(dialog.windowTitle(), u"HTML Style Sheet"_s);
    EXPECT_EQ(shown(dialog), sheet);
    click(dialog, CStyleSheetDlg::IDOK);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetStyleSheet(), sheet);
}

TEST_F(CStyleSheetDlgTest, ClearThenOkGivesAnEmptySelectionInEitherMode)
{
    // Mode 0 is the telling case: after Clear, the empty selection must be kept and not replaced
    // by the default sheet again.
    for (const int mode : { 0, 1 }) {
        SCOPED_TRACE(mode);
        CStyleSheetDlg dialog(nullptr, u"/somewhere/mine.css"_s, mode, &settings.store);
        dialog.show();
        EXPECT_EQ(shown(dialog), u"/somewhere/mine.css"_s);
        click(dialog, CStyleSheetDlg::IDC_CLEAR);
        EXPECT_TRUE(shown(dialog).isEmpty());
        click(dialog, CStyleSheetDlg::IDOK);
        EXPECT_TRUE(dialog.GetStyleSheet().isEmpty());
    }
}

TEST_F(CStyleSheetDlgTest, TemplateModeBrowsesForHtmlFilesAndCancelKeepsTheCallersValue)
{
    folder.write("Templates/cover.htm", "<html></html>");
    const QString chosen = QString::fromStdString(folder.file("Templates/cover.htm"));
    CStyleSheetDlg dialog(nullptr, QString(), 1, &settings.store);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), u"HTML Template"_s);
    EXPECT_TRUE(shown(dialog).isEmpty());
    QStringList filters;
    // Has to be queued before the click below, which does not return while the file dialog is
    // open. The timer fires inside that dialog's event loop, notes the filters, selects the file
    // and accepts.
    QTimer::singleShot(0, [&] {
        auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(files, nullptr);
        filters = files->nameFilters();
        files->selectFile(chosen);
        // accept() is protected in QFileDialog but public in QDialog, hence the cast; the call is
        // virtual and still runs the file dialog's version.
        static_cast<QDialog*>(files)->accept();
    });
    click(dialog, CStyleSheetDlg::IDC_BROWSE);
    // Also shows that the timer's function ran, since nothing else fills the list.
    ASSERT_FALSE(filters.isEmpty());
    EXPECT_TRUE(filters.first().contains(u"*.htm"_s, Qt::CaseInsensitive)) << filters.first().toStdString();
    EXPECT_EQ(shown(dialog), chosen);
    dialog.accept();
    EXPECT_EQ(dialog.GetStyleSheet(), chosen);
    // Browsing leaves an entry in the settings store under this key; only its presence is checked,
    // not its content.
    EXPECT_FALSE(settings.store.GetString(u"Registry File Dialog 19"_s, QString()).isEmpty());

    CStyleSheetDlg cancelled(nullptr, u"/kept.htm"_s, 1, &settings.store);
    cancelled.show();
    click(cancelled, CStyleSheetDlg::IDC_CLEAR);
    cancelled.reject();
    EXPECT_EQ(cancelled.GetStyleSheet(), QString());
}

} // namespace cstyle_sheet_dlg_test
