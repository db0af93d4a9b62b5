/*
 * Runs the report browser in a temporary folder tree and checks two ways a report is shown: lines
 * composed into a page in its own view, and a book written as several files and passed to the
 * desktop's opener. The fixture puts a recording xdg-open first on PATH, so the tests can read
 * back what would have been opened.
 */
#include "console/core/ui/CReportBrowser.h"

#include "console/core/ProgramFolders.h"
#include "console/core/ServiceRoot.h"
#include "console/core/tests/RecordedBoxes.h"

#include "testing/EnvironmentOverride.h"
#include "testing/TempFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

namespace creport_browser_test {

using namespace tw;
using namespace tw::ui;
using namespace Qt::StringLiterals;

// The registered root's folders under a temporary TMPDIR; the desktop's
// opener is a recording script on PATH.
class CReportBrowserTest : public ::testing::Test {
protected:
    CReportBrowserTest()
    {
        // Writes one argument per line to a .tmp file and renames it last, so the record is
        // complete as soon as its name exists.
        folder.write("bin/xdg-open",
            "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$TW_OPENER_RECORD.tmp\"; done\n"
            "mv \"$TW_OPENER_RECORD.tmp\" \"$TW_OPENER_RECORD\"\n");
        std::filesystem::permissions(folder.file("bin/xdg-open"), std::filesystem::perms::owner_all);
        // The script's folder goes in front of the old PATH, which stays because the script itself
        // needs mv.
        environment.set(
            "PATH", folder.file("bin") + ":" + testsupport::environmentValue("PATH").value_or("/usr/bin:/bin"));
        environment.set("TW_OPENER_RECORD", folder.file("opened"));
        environment.set("TMPDIR", folder.makeFolder("tmp"));
    }

    QStringList opened()
    {
        const QString record = QString::fromStdString(folder.file("opened"));
        // The opener runs as a process of its own, so its record can appear after the call that
        // started it has returned.
        EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(record); }, 10000));
        QStringList lines = QString::fromStdString(folder.read("opened")).split(u'\n');
        // Each argument ends in a newline, so the split leaves an empty last piece: "a\n" gives
        // "a" and "".
        lines.removeLast();
        return lines;
    }

    // Members are destroyed in reverse order: the registration goes before the folders and boxes
    // it points to, and the environment is restored before the folder its variables name.
    testsupport::TempFolder folder { "tw-browser" };
    testsupport::EnvironmentOverride environment;
    CProgramFolders folders;
    test::RecordedBoxes boxes;
    ServiceRootRegistration root { { .programFolders = &folders, .messageBoxes = &boxes } };
};

TEST_F(CReportBrowserTest, MarkupLinesAreShownAsAComposedPage)
{
    CReportBrowser browser;
    ASSERT_TRUE(browser.ShowLines(
        { u"{H1}Summary"_s, u"{TX}All agents answered."_s, u"{TB}Agent\tState"_s, u"{TB}alpha\tup"_s }, true, QString(),
        u"Weekly"_s));
    const QStringList& page = browser.GetLines();
    EXPECT_TRUE(page.contains(u"<h1>Contents</h1>"_s));
    // The heading gets its number from 1, but its link tag from 0.
    EXPECT_TRUE(page.contains(u"<h1><a name=\"Link_tag_0\">1 Summary</a></h1>"_s));
    EXPECT_TRUE(page.contains(u"<p>All agents answered.</p>"_s));
    EXPECT_TRUE(page.contains(u"<td>alpha</td>"_s));
    EXPECT_TRUE(page.contains(u"Weekly"_s));
    // The number is 0 because the temporary folder is new, so the first page name is free.
    EXPECT_TRUE(browser.GetPath().endsWith(u"/KOR Tmp_0.htm"_s));
    EXPECT_TRUE(browser.View().toPlainText().contains(u"All agents answered."_s));
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(CReportBrowserTest, ABookIsWrittenToTheTemporaryFolderAndOpensInTheUsersBrowser)
{
    CReportBrowser browser;
    browser.ShowBook({ u"{H1}First"_s, u"{TX}text"_s, u"{H2}Second"_s });
    const QString start = folders.GetProgramTempFolder() + u"/QuenraReport.htm"_s;
    EXPECT_EQ(browser.GetPath(), start);
    // Comparing the whole list also shows that the start page was the only argument.
    EXPECT_EQ(opened(), QStringList { start });
    EXPECT_TRUE(QFileInfo::exists(folders.GetProgramTempFolder() + u"/Navigator.htm"_s));
    QFile contents(folders.GetProgramTempFolder() + u"/Contents.htm"_s);
    ASSERT_TRUE(contents.open(QIODevice::ReadOnly));
    // "Second" is the first {H2} under the first {H1}, hence 1.1.
    EXPECT_TRUE(contents.readAll().contains("1.1 Second"));
}

} // namespace creport_browser_test
