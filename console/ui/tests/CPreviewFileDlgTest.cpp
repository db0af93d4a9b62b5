/*
 * Drives the previewing file dialog as a user would, with real mouse clicks in its list, over a
 * temporary folder that holds one small bitmap and one subfolder. The fixture builds that folder
 * before each test, and its pick helper turns a path into a click on the matching row. The long
 * test is one sequence: the picture shown by one step is what the next step clears or keeps, so
 * its steps can't be reordered freely.
 */
#include "console/ui/CPreviewFileDlg.h"
#include "console/ui/CDibStatic.h"

#include "console/ui/core/tests/BmpFile.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace cpreview_file_dlg_test {

using namespace tw::ui;

class CPreviewFileDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The asserts end SetUp early, and GoogleTest then skips the test body, so no test runs
        // against a half-made folder.
        ASSERT_TRUE(m_folder.isValid());
        ASSERT_TRUE(QDir(m_folder.path()).mkdir(QStringLiteral("other")));
        m_picture = m_folder.filePath(QStringLiteral("picture.BMP"));
        QFile file(m_picture);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Three pixels of 24 bits take 3 x 3 = 9 bytes, hence the row length. The file object
        // closes at the end of SetUp, so the bytes are on disk before a dialog reads them.
        file.write(test::BmpFile(3, 2, 24, [](int) { return QByteArray(9, '\x40'); }));
    }

    // Clicks the file in the dialog's list, as the user picks it; a double
    // click opens a folder.
    static void pick(QFileDialog& dialog, const QString& path, bool open = false)
    {
        // "listView" is the name Qt gives the list in its own file dialog; a native dialog has no
        // such child. A failed assert here leaves only this helper, not the test that called it.
        auto* list = dialog.findChild<QListView*>(QStringLiteral("listView"));
        ASSERT_NE(list, nullptr);
        auto* files = qobject_cast<QFileSystemModel*>(list->model());
        ASSERT_NE(files, nullptr);
        // QFileSystemModel reads folders on another thread, so a row may not exist yet just after
        // the directory is set. The wait runs the event loop until the row has a place to click.
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->visualRect(files->index(path)).isValid(); }));
        const QPoint at = list->visualRect(files->index(path)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        if (open)
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }

    QTemporaryDir m_folder;
    QString m_picture;
};

TEST_F(CPreviewFileDlgTest, FiltersComeFromTheirPairs)
{
    // The closing bar adds no empty filter, and a label that already shows its pattern in brackets
    // is not given it twice.
    EXPECT_EQ(CPreviewFileDlg::FiltersFromPairs(QStringLiteral("Bitmap files (*.BMP)|*.BMP|")),
        QStringList { QStringLiteral("Bitmap files (*.BMP)") });
    // A label without a pattern gets one, with semicolons turned into spaces as Qt filters need.
    // The outer brackets keep the macro from splitting its argument at the comma.
    EXPECT_EQ(CPreviewFileDlg::FiltersFromPairs(QStringLiteral("Text|*.txt;*.log|All files|*.*|")),
        (QStringList { QStringLiteral("Text (*.txt *.log)"), QStringLiteral("All files (*.*)") }));
}

TEST_F(CPreviewFileDlgTest, ShowsTheChosenBitmapTogglesAndClearsOnAFolderChange)
{
    CPreviewFileDlg dialog(
        true, QStringLiteral("*.BMP"), QString(), QStringLiteral("Bitmap files (*.BMP)|*.BMP|"), nullptr);
    EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
    // The extension goes in as "*.BMP" but the suffix must be the bare "BMP", since Qt puts the
    // dot in itself.
    EXPECT_EQ(dialog.defaultSuffix(), QStringLiteral("BMP"));
    auto* check = dialog.findChild<QCheckBox*>(QStringLiteral("1231"));
    ASSERT_NE(check, nullptr);
    ASSERT_NE(dialog.findChild<CDibStatic*>(QStringLiteral("1001")), nullptr);
    EXPECT_TRUE(check->isChecked());

    dialog.setDirectory(m_folder.path());
    dialog.show();
    pick(dialog, m_picture);
    EXPECT_TRUE(dialog.Preview().IsValid());
    EXPECT_EQ(dialog.Preview().Dib().Width(), 3);

    // Off clears the picture at once; on shows the selected file again.
    QTest::mouseClick(check, Qt::LeftButton);
    EXPECT_FALSE(dialog.IsPreviewOn());
    EXPECT_FALSE(check->isChecked());
    EXPECT_FALSE(dialog.Preview().IsValid());
    QTest::mouseClick(check, Qt::LeftButton);
    EXPECT_TRUE(dialog.IsPreviewOn());
    EXPECT_TRUE(dialog.Preview().IsValid());

    // Picking a folder leaves the picture; entering it clears the picture
    // with the preview on.
    const QString other = QDir(m_folder.path()).filePath(QStringLiteral("other"));
    pick(dialog, other);
    EXPECT_TRUE(dialog.Preview().IsValid());
    pick(dialog, other, true);
    EXPECT_EQ(QDir(dialog.directory()).absolutePath(), other);
    EXPECT_FALSE(dialog.Preview().IsValid());

    dialog.setDirectory(m_folder.path());
    pick(dialog, m_picture);
    // QFileDialog::accept is protected, so it is called by name as a slot. Caller and dialog share
    // a thread, so the call has finished before the path is read.
    QMetaObject::invokeMethod(&dialog, "accept");
    EXPECT_EQ(dialog.GetPathName(), m_picture);
}

} // namespace cpreview_file_dlg_test
