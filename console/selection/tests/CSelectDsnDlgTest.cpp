/*
 * Drives the dialog that picks an ODBC data source and checks the name it hands back. A test first
 * writes its data sources into the shared ODBC folder, then opens the dialog, acts on its table,
 * radio buttons and OK button, and reads the result code and GetDsn. The sources have to exist
 * before the dialog is opened, since the tests expect a filled table right after that. The
 * preferences belong to the fixture and are handed to the dialog, so a test can set the configured
 * names behind the choices that need no row.
 */
#include "console/selection/ui/CSelectDsnDlg.h"

#include "console/settings/CPrefs.h"
#include "testing/OdbcTestFolder.h"

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include <cstdlib>
#include <fstream>
#include <utility>

namespace tw::selection {
namespace cselect_dsn_dlg_test {

// One private ODBC configuration for the program: the driver manager reads
// its files once per process. Each test starts without data sources and
// leaves none behind.
class SelectDsnDlgTest : public testing::Test {
protected:
    static testsupport::OdbcTestFolder& folder()
    {
        // Built at the first call and kept until the program ends, so every test of the fixture
        // works in the same folder.
        static testsupport::OdbcTestFolder odbc;
        return odbc;
    }
    // Returns void because the ASSERT macros leave the function with a plain return; a failure
    // here ends only this helper, not the calling test.
    static void addSources()
    {
        folder().addSqliteDataSource("Zeta System", folder().path() + "/zeta.db");
        folder().addSqliteDataSource("alpha_system", folder().path() + "/alpha.db");
        const char* userFile = std::getenv("ODBCINI");
        ASSERT_NE(userFile, nullptr);
        // Appending keeps whatever the user file already holds. The temporary stream closes at the
        // end of the statement, so the text is on disk before the dialog looks for it. The section
        // name becomes the source name and the Driver value is what the third column shows.
        std::ofstream(userFile, std::ios::app) << "[my_user_source]\nDriver=PostgreSQL Unicode\n";
    }

    // Widgets are looked up by object name, which is the control number in decimal; "1" is the OK
    // button. The window must be exposed first, as the tests later send mouse clicks to positions
    // in the table.
    void open()
    {
        m_dialog = std::make_unique<CSelectDsnDlg>(nullptr, m_prefs);
        m_dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_dialog.get()));
        m_list = m_dialog->findChild<QTableWidget*>(QStringLiteral("1072"));
        m_ok = m_dialog->findChild<QPushButton*>(QStringLiteral("1"));
        ASSERT_NE(m_list, nullptr);
        ASSERT_NE(m_ok, nullptr);
    }
    QRadioButton* radio(int id) const { return m_dialog->findChild<QRadioButton*>(QString::number(id)); }
    // Reads each cell without a null check, so the row must exist and be filled in every column;
    // tests check rowCount first.
    QStringList row(int index) const
    {
        QStringList texts;
        for (int column = 0; column < m_list->columnCount(); ++column)
            texts.append(m_list->item(index, column)->text());
        return texts;
    }
    void clickRow(int index) const
    {
        // visualRect answers in viewport coordinates, which is why the click goes to the viewport
        // and not to the table itself.
        const QRect cell = m_list->visualRect(m_list->model()->index(index, 1));
        QTest::mouseClick(m_list->viewport(), Qt::LeftButton, {}, cell.center());
    }

    // Declared first, so it is built before the dialog and destroyed after it.
    const testsupport::KeptDataSources m_kept { folder() };
    settings::CPrefs m_prefs;
    // Declared after the preferences it is given, so it is destroyed before them.
    std::unique_ptr<CSelectDsnDlg> m_dialog;
    // Both pointers refer to children of the dialog and are valid only as long as it lives.
    QTableWidget* m_list = nullptr;
    QPushButton* m_ok = nullptr;
};

TEST_F(SelectDsnDlgTest, WithNoDataSourcesTheArchiveNameIsReturned)
{
    m_prefs.SetText(settings::PrefId::kOdbcArchive, QStringLiteral("KOR Archive"));
    open();
    EXPECT_EQ(m_dialog->windowTitle(), QStringLiteral("Select an ODBC Data Source"));
    EXPECT_EQ(m_list->rowCount(), 0);
    EXPECT_TRUE(radio(CSelectDsnDlg::IDC_ARCHIVE)->isChecked());
    EXPECT_TRUE(m_ok->isEnabled());
    m_ok->click();
    EXPECT_EQ(m_dialog->result(), QDialog::Accepted);
    // The archive choice returns the configured name as it is, even though no data source of that
    // name exists here.
    EXPECT_EQ(m_dialog->GetDsn(), QStringLiteral("KOR Archive"));
}

TEST_F(SelectDsnDlgTest, ListsBothTypesAndAClickedRowIsOther)
{
    addSources();
    open();
    ASSERT_EQ(m_list->rowCount(), 3);
    EXPECT_EQ(m_list->horizontalHeaderItem(0)->text(), QStringLiteral("DSN Type"));
    // System sources come before user sources. Among the system ones "Zeta System" stands above
    // "alpha_system": it was written first, and Z (90) also has a lower code than a (97), so the
    // expected order fits both.
    EXPECT_EQ(
        row(0), QStringList({ QStringLiteral("System"), QStringLiteral("Zeta System"), QStringLiteral("SQLite3") }));
    EXPECT_EQ(
        row(1), QStringList({ QStringLiteral("System"), QStringLiteral("alpha_system"), QStringLiteral("SQLite3") }));
    EXPECT_EQ(row(2),
        QStringList(
            { QStringLiteral("User"), QStringLiteral("my_user_source"), QStringLiteral("PostgreSQL Unicode") }));
    EXPECT_TRUE(m_list->item(0, 0)->isSelected()) << "the first row is selected";
    EXPECT_TRUE(radio(CSelectDsnDlg::IDC_ARCHIVE)->isChecked()) << "filling does not choose Other";

    clickRow(2);
    EXPECT_TRUE(radio(CSelectDsnDlg::IDC_OTHER)->isChecked());
    EXPECT_TRUE(m_ok->isEnabled());
    m_ok->click();
    EXPECT_EQ(m_dialog->result(), QDialog::Accepted);
    EXPECT_EQ(m_dialog->GetDsn(), QStringLiteral("my_user_source"));
}

TEST_F(SelectDsnDlgTest, OtherWithoutARowCannotBeChosen)
{
    addSources();
    open();
    // Clearing the selection counts as a change of row and moves the choice to Other, which then
    // has no name to give.
    m_list->clearSelection();
    EXPECT_TRUE(radio(CSelectDsnDlg::IDC_OTHER)->isChecked());
    EXPECT_FALSE(m_ok->isEnabled());
    // Called directly because a disabled button ignores clicks; this shows that accept itself
    // refuses too.
    m_dialog->accept();
    EXPECT_TRUE(m_dialog->isVisible()) << "no row: the dialog stays open";

    // Only Other depends on a row. The security choice keeps OK enabled even where its configured
    // name is empty.
    m_prefs.SetText(settings::PrefId::kOdbcSecurityLogs, QString());
    radio(CSelectDsnDlg::IDC_SECURITY)->click();
    EXPECT_TRUE(m_ok->isEnabled());
    m_ok->click();
    EXPECT_EQ(m_dialog->result(), QDialog::Accepted);
    EXPECT_EQ(m_dialog->GetDsn(), QString()) << "the configured name as it stands: none";
}

TEST_F(SelectDsnDlgTest, DoubleClickingARowChoosesIt)
{
    addSources();
    open();
    const QRect cell = m_list->visualRect(m_list->model()->index(1, 1));
    // A double-click follows the press of its first click.
    QTest::mouseClick(m_list->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(m_list->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(m_dialog->result(), QDialog::Accepted);
    EXPECT_EQ(m_dialog->GetDsn(), QStringLiteral("alpha_system"));
}

} // namespace cselect_dsn_dlg_test
} // namespace tw::selection
