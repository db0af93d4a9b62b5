// The file dialog offscreen (Qt's own dialog): the filters of the type text,
// the remembered folder offered and stored per dialog id, and the results.

#include "console/guiservices/CRegFileDialog.h"

#include "console/settings/tests/LocalSettings.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace tw {
namespace c_reg_file_dialog_test {

// Each test gets a folder of its own with Data and Reports in it and a settings store of its own,
// so remembered folders can be checked against real paths.
class CRegFileDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Qt's own dialog is a widget the tests can find, inspect and answer from code, while a
        // native one is drawn by the platform. The attribute is application-wide, so TearDown
        // clears it for the tests that follow.
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, true);
        ASSERT_TRUE(QDir(m_folder.path()).mkpath(QStringLiteral("Data")));
        ASSERT_TRUE(QDir(m_folder.path()).mkpath(QStringLiteral("Reports")));
        // The name has two dots: the parts test needs the extension to start at the last one,
        // giving "a.b" and "txt".
        QFile file(Path(QStringLiteral("Data/a.b.txt")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    void TearDown() override { QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, false); }

    QString Path(const QString& name) const { return QDir(m_folder.path()).filePath(name); }

    // Runs `answer` on the file dialog once it is shown.
    void Answer(std::function<void(QFileDialog*)> answer)
    {
        // Must be called before Load or Save, since those return only after the dialog is closed.
        // The zero timer fires when the dialog's own event loop runs, and the function is captured
        // by value because the caller's copy may be gone by then.
        QTimer::singleShot(0, [answer] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            answer(dialog);
        });
    }

    QTemporaryDir m_folder;
    settings::test::LocalSettings m_settings;
};

TEST_F(CRegFileDialogTest, TheRememberedFolderIsOfferedOnlyForANameWithAFolder)
{
    m_settings.store.SetString(QStringLiteral("Registry File Dialog 7"), Path(QStringLiteral("Reports")));
    const CRegFileDialog withFolder(
        nullptr, 7, QStringLiteral("TXT"), QStringLiteral("/old/Sales.txt"), &m_settings.store);
    EXPECT_EQ(withFolder.GetRememberedFolder(), Path(QStringLiteral("Reports")));
    // Candidates run from the best to the last resort: the remembered folder joined to the bare
    // file name, the path as given, then an empty name.
    EXPECT_EQ(withFolder.GetCandidates(),
        (QStringList { Path(QStringLiteral("Reports/Sales.txt")), QStringLiteral("/old/Sales.txt"), QString() }));

    const CRegFileDialog bareName(nullptr, 7, QStringLiteral("TXT"), QStringLiteral("Sales.txt"), &m_settings.store);
    EXPECT_EQ(bareName.GetCandidates(), (QStringList { QStringLiteral("Sales.txt"), QString() }));

    // Without an id there is no remembered folder, so only the given path and the empty name are
    // left.
    const CRegFileDialog noId(
        nullptr, CRegFileDialog::kNoId, QStringLiteral("TXT"), QStringLiteral("/old/Sales.txt"), &m_settings.store);
    EXPECT_TRUE(noId.GetRememberedFolder().isEmpty());
    EXPECT_EQ(noId.GetCandidates().size(), 2);
}

TEST_F(CRegFileDialogTest, AChosenFileGivesItsPartsAndItsFolderIsRemembered)
{
    m_settings.store.SetString(QStringLiteral("Registry File Dialog 3"), Path(QStringLiteral("Data")));
    CRegFileDialog dialog(nullptr, 3, QStringLiteral("BMP TXT"), QStringLiteral("/gone/a.b.txt"), &m_settings.store);
    Answer([this](QFileDialog* shown) {
        EXPECT_EQ(shown->nameFilters(),
            (QStringList { QStringLiteral("Bitmap (*.BMP)"), QStringLiteral("Text Files (*.TXT)") }));
        EXPECT_EQ(shown->fileMode(), QFileDialog::ExistingFile);
        EXPECT_EQ(QDir(shown->directory()).absolutePath(), Path(QStringLiteral("Data")));
        shown->selectFile(Path(QStringLiteral("Data/a.b.txt")));
        // QFileDialog declares accept() protected while QDialog has it public; the call is
        // virtual, so the file dialog's own version still runs.
        static_cast<QDialog*>(shown)->accept();
    });
    ASSERT_EQ(dialog.Load(), 1);
    EXPECT_EQ(dialog.GetPathName(), Path(QStringLiteral("Data/a.b.txt")));
    EXPECT_EQ(dialog.GetFileName(), QStringLiteral("a.b.txt"));
    EXPECT_EQ(dialog.GetFileExt(), QStringLiteral("txt"));
    EXPECT_EQ(dialog.GetFileTitle(), QStringLiteral("a.b"));

    // Saved elsewhere, the folder of the choice is remembered.
    CRegFileDialog saving(nullptr, 3, QStringLiteral("TXT"), QStringLiteral("report.txt"), &m_settings.store);
    Answer([this](QFileDialog* shown) {
        EXPECT_EQ(shown->acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(shown->windowTitle(), QStringLiteral("Save the report"));
        // The 1 passed to Save below keeps the overwrite question; the next test passes 0 and
        // finds it switched off.
        EXPECT_FALSE(shown->testOption(QFileDialog::DontConfirmOverwrite));
        shown->selectFile(Path(QStringLiteral("Reports/new report.txt")));
        static_cast<QDialog*>(shown)->accept();
    });
    ASSERT_EQ(saving.Save(QStringLiteral("Save the report"), 1), 1);
    EXPECT_EQ(saving.GetPathName(), Path(QStringLiteral("Reports/new report.txt")));
    // Data was stored for this id at the start, so finding Reports shows that the save replaced
    // it.
    EXPECT_EQ(m_settings.store.GetString(QStringLiteral("Registry File Dialog 3"), QString()),
        Path(QStringLiteral("Reports")));
}

TEST_F(CRegFileDialogTest, ACancelAndTheIdThatRemembersNothing)
{
    CRegFileDialog cancelled(nullptr, 4, QStringLiteral("TXT"), QString(), &m_settings.store);
    Answer([](QFileDialog* shown) { shown->reject(); });
    EXPECT_EQ(cancelled.Load(), 0);
    EXPECT_TRUE(cancelled.GetPathName().isEmpty());
    EXPECT_TRUE(cancelled.GetFileName().isEmpty());

    CRegFileDialog noId(nullptr, CRegFileDialog::kNoId, QStringLiteral("XYZ"), QString(), &m_settings.store);
    Answer([this](QFileDialog* shown) {
        EXPECT_EQ(shown->nameFilters(), QStringList { QStringLiteral("All Files (*.*)") });
        EXPECT_TRUE(shown->testOption(QFileDialog::DontConfirmOverwrite));
        shown->selectFile(Path(QStringLiteral("Data/out.txt")));
        static_cast<QDialog*>(shown)->accept();
    });
    ASSERT_EQ(noId.Save(QString(), 0), 1);
    EXPECT_EQ(noId.GetFileName(), QStringLiteral("out.txt"));
    // The default "none" coming back shows that nothing was stored under the key for -1, although
    // a file was chosen.
    EXPECT_EQ(
        m_settings.store.GetString(CRegFileDialog::SettingsKey(-1), QStringLiteral("none")), QStringLiteral("none"));
}

} // namespace c_reg_file_dialog_test
} // namespace tw
