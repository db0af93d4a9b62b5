// The About dialog offscreen over a real branding file, and the opener of
// documentation files it hands the licence agreement to.

#include "console/shell/ui/CAboutDlg.h"

#include "console/core/ServiceRoot.h"
#include "console/core/VersionInfo.h"
#include "console/core/tests/RecordedBoxes.h"
#include "console/messages/MessageMap.h"
#include "console/settings/CResellerConfig.h"
#include "console/shell/ui/DocumentationFile.h"
#include "console/ui/tests/FocusAudit.h"
#include "console/ui/tests/MnemonicAudit.h"
#include "platform/desktop/tests/RecordedOpener.h"
#include "testing/TempFolder.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

#include <cerrno>

#include <gtest/gtest.h>

namespace tw::shell {
namespace about_dlg_test {

// A frame that records the messages the dialog posts to it.
class FrameProbe : public QWidget {
public:
    // Each handler must be registered here to be reached. A message without an entry falls through
    // to QWidget and leaves no trace in `received`.
    FrameProbe()
    {
        m_messages.On(RegisteredMessage::SystemInfo, &FrameProbe::OnSystemInfo);
        m_messages.On(RegisteredMessage::BrowseHomepage, &FrameProbe::OnBrowseHomepage);
    }
    // The message map sees an event first; whatever it does not take goes to QWidget, so the probe
    // still behaves as an ordinary widget.
    bool event(QEvent* e) override { return m_messages.Dispatch(e) || QWidget::event(e); }
    qint64 OnSystemInfo(qint64, qint64)
    {
        received << QStringLiteral("SystemInfo");
        return 0;
    }
    qint64 OnBrowseHomepage(qint64, qint64)
    {
        received << QStringLiteral("BrowseHomepage");
        return 0;
    }

    // Names in order of arrival, kept over all dialogs of one test, so a second dialog's message
    // is appended to the first one's.
    QStringList received;

private:
    MessageMap m_messages { this };
};

class AboutDlgTest : public ::testing::Test {
protected:
    // Ends in a slash because file names are appended directly, as in folder() + "Tarnwell
    // EULA.pdf".
    QString folder() const { return QString::fromStdString(m_folder.path().string()) + QLatin1Char('/'); }

    // The dialog over a branding file with these lines.
    std::unique_ptr<CAboutDlg> open(const std::string& branding, bool systemInfo)
    {
        // The file has to be on disk before Initialise reads it. An empty text still makes a valid
        // branding file, which two dialogs below rely on.
        m_folder.write(settings::CResellerConfig::kFileName, branding);
        m_branding = std::make_unique<settings::CResellerConfig>(folder(), m_boxes);
        EXPECT_TRUE(m_branding->Initialise());
        auto dialog = std::make_unique<CAboutDlg>(&m_frame,
            CAboutDlg::Context {
                m_version, *m_branding, folder(), systemInfo, [this](const QString& path) { m_opened << path; } });
        // A child widget counts as visible only once its window is shown, so without this the
        // isVisible checks on the flag would fail whatever the branding says.
        dialog->show();
        return dialog;
    }
    // The dialog's controls carry their numeric id in decimal as object name. The result is null
    // when no control has that name or when it is not a T, so the type asked for must match the
    // control.
    template <typename T> static T* control(const CAboutDlg& dialog, int id)
    {
        return dialog.findChild<T*>(QString::number(id));
    }

    testsupport::TempFolder m_folder { "tw-about" };
    tw::test::RecordedBoxes m_boxes;
    const CVersionInfo m_version;
    std::unique_ptr<settings::CResellerConfig> m_branding;
    FrameProbe m_frame;
    QStringList m_opened;
};

TEST_F(AboutDlgTest, ShowsTheVersionTextsAndTheReseller)
{
    const auto dialog = open("#RESELLER Acme Systems\n", true);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("About..."));
    EXPECT_EQ(control<QLabel>(*dialog, CAboutDlg::IDC_BUILD_DATE)->text(),
        QStringLiteral("Build date: ") + m_version.GetBuildDateText());
    EXPECT_FALSE(m_version.GetBuildDateText().isEmpty());
    EXPECT_EQ(control<QLabel>(*dialog, CAboutDlg::IDC_LEGAL)->text(), m_version.GetLegalCopyright());
    // The branding here holds nothing but the reseller line, and the product label stays empty.
    EXPECT_TRUE(control<QLabel>(*dialog, CAboutDlg::IDC_PRODUCT)->text().isEmpty());
    EXPECT_EQ(control<QLabel>(*dialog, CAboutDlg::IDC_WARNING)->text(), CAboutDlg::WarningText());
    // Four line breaks, so the warning is laid out on five lines.
    EXPECT_EQ(CAboutDlg::WarningText().count(u'\n'), 4);
    EXPECT_EQ(control<QPushButton>(*dialog, CAboutDlg::IDC_RESELLER)->text(), QStringLiteral("Acme Systems"));
    EXPECT_TRUE(control<QPushButton>(*dialog, CAboutDlg::IDC_SYSTEM_INFO)->isEnabled());
    // Without a flag setting the flag shows.
    EXPECT_TRUE(control<QPushButton>(*dialog, CAboutDlg::IDC_FLAG)->isVisible());
}

TEST_F(AboutDlgTest, AResellerNameWithAnAmpersandShowsAsWritten)
{
    const auto dialog = open("#RESELLER Smith & Jones\n", true);
    auto* button = control<QPushButton>(*dialog, CAboutDlg::IDC_RESELLER);
    // In a button's text Qt reads a single ampersand as the mark of a mnemonic and a doubled one
    // as a literal "&". "Smith & Jones" must therefore be set as "Smith && Jones" to show as
    // written.
    EXPECT_EQ(button->text(), QStringLiteral("Smith && Jones"));
    // An undoubled ampersand could have made a shortcut out of the reseller's name.
    EXPECT_TRUE(button->shortcut().isEmpty());
}

TEST_F(AboutDlgTest, TabFollowsTheButtonRowAndEndsOnOk)
{
    const auto dialog = open("#RESELLER Acme Systems\n", true);
    // The dialog must be ready for keyboard input before the focus checks mean anything, hence the
    // assertion. The two audits answer with an empty text when they find nothing.
    ASSERT_TRUE(tw::ui::test::OpenForKeyboard(*dialog));
    EXPECT_EQ(tw::ui::test::FocusFaults(*dialog), "");
    EXPECT_EQ(tw::ui::test::MnemonicFaults(*dialog), "");
    EXPECT_EQ(tw::ui::test::DefaultButtonText(*dialog), QStringLiteral("OK"));
}

TEST_F(AboutDlgTest, TheBrandingTurnsTheFlagOff)
{
    // One letter is enough to say no, and case does not matter. Each pass opens a dialog of its
    // own over a newly written file.
    for (const char* value : { "n", "No", "NO" }) {
        const auto dialog = open(std::string("#VELDAFLAG ") + value + "\n", false);
        EXPECT_FALSE(control<QPushButton>(*dialog, CAboutDlg::IDC_FLAG)->isVisible()) << value;
        // This branding has no reseller line, so the button falls back to the maker's name.
        EXPECT_EQ(control<QPushButton>(*dialog, CAboutDlg::IDC_RESELLER)->text(),
            QLatin1String(settings::CResellerConfig::kMakerName));
    }
    // The counterpart: a value other than no leaves the flag showing, so the line's mere presence
    // does not hide it.
    const auto yes = open("#VELDAFLAG yes\n", false);
    EXPECT_TRUE(control<QPushButton>(*yes, CAboutDlg::IDC_FLAG)->isVisible());
}

TEST_F(AboutDlgTest, TheButtonsPostToTheFrameAndOpenTheLicence)
{
    const auto dialog = open("", false);
    // Without a system-information tool the button is disabled.
    EXPECT_FALSE(control<QPushButton>(*dialog, CAboutDlg::IDC_SYSTEM_INFO)->isEnabled());
    control<QPushButton>(*dialog, CAboutDlg::IDC_RESELLER)->click();
    // The dialog posts its message rather than sending it, so it waits in the queue until this
    // call delivers it. Without the call `received` would still be empty.
    QCoreApplication::sendPostedEvents(&m_frame);
    EXPECT_EQ(m_frame.received, QStringList { QStringLiteral("BrowseHomepage") });

    const auto withTool = open("", true);
    control<QPushButton>(*withTool, CAboutDlg::IDC_SYSTEM_INFO)->click();
    QCoreApplication::sendPostedEvents(&m_frame);
    // The list still holds "BrowseHomepage" from the first dialog, so only its last entry belongs
    // to this click.
    EXPECT_EQ(m_frame.received.last(), QStringLiteral("SystemInfo"));

    control<QPushButton>(*withTool, CAboutDlg::IDC_VIEW_LICENCE)->click();
    // No such file was written to the folder: the dialog hands the path on without looking whether
    // it exists, and shows no box about it. Dealing with a missing file is left to the opener.
    EXPECT_EQ(m_opened, QStringList { folder() + QStringLiteral("Tarnwell EULA.pdf") });
    EXPECT_TRUE(m_boxes.boxes().isEmpty());
    EXPECT_TRUE(withTool->isVisible());
}

// Runs OpenDocumentationFile against a real folder but with recorded boxes and a recorded desktop
// opener. m_root registers both by address, so it is declared after them and is destroyed, and
// with it the registration, before they are.
class DocumentationFileTest : public ::testing::Test {
protected:
    QString path(const char* name) const { return QString::fromStdString(m_folder.file(name)); }
    // Only the question boxes, so that a box of another kind does not disturb the counts.
    QStringList questions() const { return m_boxes.boxes().filter(QStringLiteral("question:")); }

    testsupport::TempFolder m_folder { "tw-docs" };
    tw::test::RecordedBoxes m_boxes;
    desktop::test::RecordedOpener m_opener;
    ServiceRootRegistration m_root { { .messageBoxes = &m_boxes, .desktopOpener = &m_opener } };
    QStringList m_starts; // where the file question started
};

TEST_F(DocumentationFileTest, AReadableFileGoesToTheOpener)
{
    m_folder.write("KOR User Guide.pdf", "%PDF-1.4\n");
    m_opener.FailNext(ENOENT); // nothing is started for real
    // The last argument is the function that lets the user look for a file. It may be null here
    // because a readable file is opened without any question.
    OpenDocumentationFile(nullptr, path("KOR User Guide.pdf"), m_boxes, nullptr);
    ASSERT_EQ(m_opener.commands().size(), 1);
    EXPECT_EQ(m_opener.commands().first(), (QStringList { QStringLiteral("xdg-open"), path("KOR User Guide.pdf") }));
    EXPECT_TRUE(questions().isEmpty());
}

TEST_F(DocumentationFileTest, AMissingFileIsOfferedToBeLookedFor)
{
    m_folder.write("found.pdf", "%PDF-1.4\n");
    const QString missing = path("Tarnwell EULA.pdf");
    const auto choose = [this](QWidget*, const QString& start) {
        m_starts << start;
        return path("found.pdf");
    };

    // No: nothing opens.
    m_boxes.Answer({ BoxAnswer::No });
    // The answer No ends the call before the chooser runs, so no starting point is recorded and
    // the opener is not called.
    EXPECT_FALSE(OpenDocumentationFile(nullptr, missing, m_boxes, choose));
    EXPECT_EQ(questions(),
        QStringList { QStringLiteral("question:File Not Found|The file: \"") + missing
            + QStringLiteral("\" cannot be found.\n \nDocumentation files are installed with a seperate kit.\n"
                             "Make sure that you have installed the QUENRA Documents kit.\n \n"
                             "Do you want to find this file?") });
    EXPECT_TRUE(m_starts.isEmpty());
    EXPECT_TRUE(m_opener.calls().isEmpty());

    // Yes and a chosen file: the chosen file goes to the opener.
    m_boxes.Clear();
    m_boxes.Answer({ BoxAnswer::Yes });
    m_opener.FailNext(ENOENT);
    OpenDocumentationFile(nullptr, missing, m_boxes, choose);
    // The search starts from the full path of the missing file, which gives the chooser both its
    // folder and its name.
    EXPECT_EQ(m_starts, QStringList { missing });
    ASSERT_EQ(m_opener.commands().size(), 1);
    EXPECT_EQ(m_opener.commands().first(), (QStringList { QStringLiteral("xdg-open"), path("found.pdf") }));
}

TEST_F(DocumentationFileTest, AChosenFileThatIsMissingTooAsksAgainAndCancelEnds)
{
    // The first answer names a file that does not exist and the second, empty, stands for a
    // cancelled search. There are exactly two because takeFirst needs a list that is not empty.
    QStringList answers { path("gone.pdf"), QString() };
    const auto choose = [&](QWidget*, const QString& start) {
        m_starts << start;
        return answers.takeFirst();
    };
    m_boxes.Answer({ BoxAnswer::Yes, BoxAnswer::Yes });
    EXPECT_FALSE(OpenDocumentationFile(nullptr, path("README.rtf"), m_boxes, choose));
    // The second search starts from the file chosen in the first, gone.pdf, and not from
    // README.rtf again.
    EXPECT_EQ(m_starts, (QStringList { path("README.rtf"), path("gone.pdf") }));
    EXPECT_EQ(questions().size(), 2);
    EXPECT_TRUE(m_opener.calls().isEmpty());
}

} // namespace about_dlg_test
} // namespace tw::shell
