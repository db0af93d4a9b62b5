// Chart windows opened on chart files: captions, refused files, the tab
// without the busy mark, averaged data.

#include "console/charts/ui/CChartFrame.h"
#include "console/charts/ChartCaption.h"
#include "console/charts/ui/CChartDocument.h"
#include "console/charts/ui/OpenChartFile.h"
#include "console/frame/WindowRegistry.h"
#include "console/messages/ReceiverRegistry.h"
#include "console/ui/CMyXTPTabClientWnd.h"

#include "console/charts/tests/ChartFileBed.h"
#include "testing/WriterlessFifo.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace tw::charts {
namespace chart_frame_test {

// The path mixes all three separators and ends in a "/" part, so the last separator of whichever
// kind decides. Hours are cut, not rounded: 7300 / 3600 gives 2. Minutes have no singular form,
// hence "1 minutes". The first row has 7200 seconds as well, which shows that zoom comes first.
TEST(ChartCaptionTest, CaptionsOfChartWindows)
{
    const struct {
        bool zoom;
        quint32 seconds;
        const char* title;
        const char* caption;
    } cases[] { { true, 7200, "T", "Disk (Zoom)" }, { false, 3600, "T", "Disk 1 hour" },
        { false, 7300, "T", "Disk 2 hours" }, { false, 600, "T", "Disk (Average 10 minutes)" },
        { false, 60, "", "Disk (Average 1 minutes)" }, { false, 0, "Trending Analysis: CPU", "Trending Analysis: CPU" },
        { false, 0, "", "saved.txt" } };
    for (const auto& c : cases)
        EXPECT_EQ(ChartCaption(QStringLiteral("Disk"), QStringLiteral("/home/a\\b:c/saved.txt"),
                      QString::fromLatin1(c.title), c.zoom, c.seconds),
            QString::fromLatin1(c.caption));
    EXPECT_EQ(ChartCaption({}, QStringLiteral("C:saved.txt"), {}, false, 0), QStringLiteral("saved.txt"));
}

// The receivers are declared before the window registry that is built on them, and the bed comes
// first because its services go into each window opened.
class CChartFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_area.resize(800, 600);
        m_area.show();
    }

    Result<CChartFrame*> Open(const QString& path, const QString& title = {}, quint32 seconds = 0)
    {
        return OpenChartFile(m_area, m_windows, m_bed.services, path, title, false, seconds);
    }

    test::ChartFileBed m_bed;
    ui::CMyXTPTabClientWnd m_area { nullptr };
    shell::ReceiverRegistry m_receivers;
    shell::WindowRegistry m_windows { m_receivers };
};

// Without a title the caption falls back to the file's name, and the window's settings take that
// caption as their display title. Opened again with 7200 seconds, the same file is marked averaged
// and captioned by hours, as 7200 / 3600 is 2.
TEST_F(CChartFrameTest, AChartFileOpensInAChartWindow)
{
    const QString path
        = m_bed.Write("cpu.txt", test::ChartFileBed::Tags(QStringLiteral("CPU"), { QStringLiteral("SRV1") }));
    const Result<CChartFrame*> opened = Open(path);
    ASSERT_TRUE(opened.isOk());
    CChartFrame& frame = **opened;
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("cpu.txt"));
    EXPECT_EQ(frame.View().GetChartDefn().GetDisplayTitle(), QStringLiteral("cpu.txt"))
        << "the caption names the settings";
    EXPECT_TRUE(frame.View().m_bReady);
    EXPECT_FALSE(frame.View().m_bAveraged);
    EXPECT_EQ(frame.Document().GetPathName(), path);
    EXPECT_EQ(m_windows.Windows(shell::WindowKind::Chart).size(), 1);
    EXPECT_EQ(&frame.Commands(), &frame.View().Commands());

    const Result<CChartFrame*> averaged = Open(path, {}, 7200);
    ASSERT_TRUE(averaged.isOk());
    EXPECT_EQ((*averaged)->windowTitle(), QStringLiteral("CPU 2 hours"));
    EXPECT_TRUE((*averaged)->View().m_bAveraged);
}

// A refusal has to leave no trace but the box: the result fails, and neither the registry nor the
// window area holds a window.
TEST_F(CChartFrameTest, AFileThatIsNoChartFileOpensNoWindow)
{
    const QString path = m_bed.Write("plain.txt", { QStringLiteral("just text") }, false);
    const Result<CChartFrame*> opened = Open(path);
    EXPECT_FALSE(opened.isOk());
    EXPECT_EQ(m_bed.boxes.boxes(),
        QStringList({ QStringLiteral("error:Error|This is not a valid Tarnwell Console chart file.") }));
    EXPECT_TRUE(m_windows.Windows().isEmpty());
    EXPECT_TRUE(m_area.subWindowList().isEmpty());
}

// Opening a pipe for reading normally blocks until a writer comes, so a path has to be refused
// before it is opened; NeverOpenedBy watches the pipe during each attempt.
TEST_F(CChartFrameTest, AFolderADeviceOrAPipeIsRefusedWithABoxAndNoWait)
{
    const testsupport::WriterlessFifo pipe(m_bed.folder.file("chart.pipe"));
    ASSERT_TRUE(pipe.made());
    const std::string paths[] = { m_bed.folder.makeFolder("charts"), "/dev/null", pipe.path() };
    for (const std::string& name : paths) {
        const QString path = QString::fromStdString(name);
        // Cleared each round, so that every path has to bring up its own single box.
        m_bed.boxes.Clear();
        EXPECT_TRUE(pipe.NeverOpenedBy([&] { EXPECT_FALSE(Open(path).isOk()) << name; })) << name;
        EXPECT_EQ(m_bed.boxes.boxes(),
            QStringList({ QStringLiteral("error:Error|This is not a valid Tarnwell Console chart file.") }))
            << name;
    }
    EXPECT_TRUE(m_windows.Windows().isEmpty());
    EXPECT_TRUE(m_area.subWindowList().isEmpty());
}

// The file has the marker line but no base time, so the view falls back to the current time, which
// the bed fixes at kNow.
TEST_F(CChartFrameTest, OnlyTheTagOpensOnTheCurrentTime)
{
    const QString path = m_bed.Write("bare.txt", { QStringLiteral("# @{{QUENRA_AG") });
    const Result<CChartFrame*> opened = Open(path, QStringLiteral("Bare"));
    ASSERT_TRUE(opened.isOk());
    EXPECT_EQ((*opened)->View().m_tBase, test::ChartFileBed::kNow);
    EXPECT_EQ((*opened)->windowTitle(), QStringLiteral("Bare"));
}

// The file asks for automatic archiving into a folder of its own choosing. Opening it must leave
// the view's setting off, so that a chart file cannot make the console write to a path it names.
TEST_F(CChartFrameTest, AnArchivePathInAFileArchivesNothing)
{
    QStringList lines = test::ChartFileBed::Tags(QStringLiteral("Disk"), {});
    DisplayChartContent display;
    display.archive = { QString::fromStdString(m_bed.folder.file("archive")), true, 1, 1 };
    WriteDisplayChartLines(display, lines);
    const Result<CChartFrame*> opened = Open(m_bed.Write("archived.txt", lines));
    ASSERT_TRUE(opened.isOk());
    EXPECT_FALSE((*opened)->View().m_archive.autoArchive);
    // Lets queued work run first; an archive written a little later would otherwise go unnoticed.
    QCoreApplication::processEvents();
    EXPECT_FALSE(std::filesystem::exists(m_bed.folder.file("archive")));
}

// The window does open and Open succeeds; the error shows as one box, and the window closes only
// afterwards, through the event queue.
TEST_F(CChartFrameTest, ABadDataBlockClosesTheWindow)
{
    QStringList lines { QStringLiteral("GENERAL 5 1 T") };
    lines += test::ChartFileBed::Tags(QStringLiteral("Disk"), {});
    ASSERT_TRUE(Open(m_bed.Write("bad.txt", lines, false)).isOk());
    EXPECT_EQ(m_bed.boxes.boxes().size(), 1);
    QCoreApplication::processEvents();
    // processEvents leaves deferred deletions pending when no event loop is running, so they are
    // sent explicitly before the registry is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(m_windows.Windows().isEmpty());
}

// The mark " *" is taken out wherever it stands, not just at the end: "Disk * (Zoom) *" loses both
// and becomes "Disk (Zoom)".
TEST(CChartFrameTabTest, TheTabDropsEveryBusyMark)
{
    test::ChartFileBed bed;
    for (const auto& [caption, tab] : { std::pair { "Disk *", "Disk" }, std::pair { "Disk", "Disk" },
             std::pair { "Disk * (Zoom) *", "Disk (Zoom)" } }) {
        // The frame takes over the view through the unique_ptr, while the bed stands outside the
        // loop so that its services outlive each frame.
        CChartFrame frame(std::make_unique<CChartView>(bed.services), QString::fromLatin1(caption));
        EXPECT_EQ(frame.TabTitle(), QString::fromLatin1(tab));
    }
}

} // namespace chart_frame_test
} // namespace tw::charts
