/*
 * Exercises HtmlView with pages written to temporary folders: opening, refusing framesets, failing
 * on a missing file, zooming and printing. Open answers on two levels, which the tests keep apart:
 * the status tells whether the file could be read, the page kind whether it was shown.
 */
#include "platform/htmlview/HtmlView.h"

#include "testing/TempFolder.h"

#include <QPrinter>

#include <gtest/gtest.h>

namespace html_view_test {

using tw::htmlview::HtmlView;

QString Path(const tw::testsupport::TempFolder& folder, const std::string& name)
{
    return QString::fromStdString(folder.file(name));
}

TEST(HtmlViewTest, OpensALocalPageAndFollowsItsFolder)
{
    tw::testsupport::TempFolder folder("tw-htmlview");
    // The space in the name makes the path pass through the file URL and back unharmed.
    folder.write("page one.htm", "<html><body><h1>Report</h1><a href=\"two.htm\">next</a></body></html>");
    HtmlView view;
    const auto opened = view.Open(Path(folder, "page one.htm"));
    ASSERT_TRUE(opened.isOk()) << opened.status().message();
    EXPECT_EQ(*opened, HtmlView::PageKind::Shown);
    EXPECT_EQ(view.Path(), Path(folder, "page one.htm"));
    EXPECT_TRUE(view.toPlainText().contains(QStringLiteral("Report")));
    // The page's own folder is the search path, which lets a relative link such as "two.htm" be
    // found.
    EXPECT_EQ(view.searchPaths(), QStringList { QString::fromStdString(folder.path().string()) });
}

TEST(HtmlViewTest, AFramesetIsLeftToTheBrowser)
{
    tw::testsupport::TempFolder folder("tw-htmlview");
    // Upper-case tags, because the frameset pattern must ignore case.
    folder.write("book.htm", "<HTML><FRAMESET cols=\"20%,80%\"><FRAME src=\"toc.htm\"></FRAMESET></HTML>");
    HtmlView view;
    const auto opened = view.Open(Path(folder, "book.htm"));
    ASSERT_TRUE(opened.isOk());
    EXPECT_EQ(*opened, HtmlView::PageKind::Framed);
    // Framed is returned before the path is stored, so a new view still has none.
    EXPECT_TRUE(view.Path().isEmpty());
    // The pattern needs an opening angle bracket before the word, so plain text that mentions
    // framesets is not mistaken for one.
    EXPECT_FALSE(HtmlView::IsFrameset(QStringLiteral("<p>frameset is a word</p>")));
}

TEST(HtmlViewTest, AMissingFileFails)
{
    HtmlView view;
    EXPECT_FALSE(view.Open(QStringLiteral("/nonexistent/tw-page.htm")).isOk());
}

TEST(HtmlViewTest, ZoomStaysInItsRange)
{
    HtmlView view;
    view.setHtml(QStringLiteral("<p>text</p>"));
    // Taken before the zoom changes, as the font size at the default level.
    const qreal base = view.font().pointSizeF();
    EXPECT_EQ(view.Zoom(), HtmlView::kDefaultZoom);
    EXPECT_TRUE(view.SetZoom(HtmlView::kMaximumZoom));
    // From level 2 to level 4 is two steps of two points, so the font grows by 4 points.
    EXPECT_DOUBLE_EQ(view.font().pointSizeF(),
        base + (HtmlView::kMaximumZoom - HtmlView::kDefaultZoom) * HtmlView::kPointsPerZoomStep);
    EXPECT_FALSE(view.SetZoom(HtmlView::kMaximumZoom + 1));
    EXPECT_TRUE(view.SetZoom(HtmlView::kMinimumZoom));
    // A refused level changes nothing, so the zoom read below is still the minimum.
    EXPECT_FALSE(view.SetZoom(HtmlView::kMinimumZoom - 1));
    EXPECT_EQ(view.Zoom(), HtmlView::kMinimumZoom);
}

TEST(HtmlViewTest, PrintsThePageToAFile)
{
    tw::testsupport::TempFolder folder("tw-htmlview");
    HtmlView view;
    view.setHtml(QStringLiteral("<h1>Printed</h1>"));
    QPrinter printer;
    // PDF output goes to the named file, so the test needs no installed printer.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(Path(folder, "page.pdf"));
    view.Print(printer);
    // rfind with position 0 matches at the start alone, where a PDF file has its signature.
    EXPECT_EQ(folder.read("page.pdf").rfind("%PDF", 0), 0U);
}

} // namespace html_view_test
