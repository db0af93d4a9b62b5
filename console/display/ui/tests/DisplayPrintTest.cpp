// A display's data printed offscreen through the frame's print command to a
// PDF file, read back page by page with pdftotext: every row once, in order,
// under the caption on each page, the pages numbered "page / count", and the
// page range the user chose.

#include "console/display/tests/DisplayTestData.h"
#include "console/display/ui/CDspFrame.h"
#include "console/display/ui/CDspGridView.h"
#include "console/display/ui/tests/DisplayWindowFixture.h"

#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>

namespace tw::display {
namespace display_print_test {

using customdisplay::CCusDspDef;

class DisplayPrintTest : public test::DisplayWindowFixture {
protected:
    // A display of `rows` rows named "row000", "row001" ...
    CDspFrame* OpenWithRows(int rows)
    {
        CCusDspDef definition = test::MakeDefinition({ { "NA", "Name" } });
        definition.SetTitle(QStringLiteral("Printed"));
        definition.SetPreScript({ QStringLiteral("# {{NO_AGENT_SCRIPTS") });
        CDspFrame* frame = Open(definition);
        if (frame == nullptr)
            return nullptr;
        QStringList lines;
        for (int row = 0; row < rows; ++row)
            lines << QStringLiteral("NA : row%1").arg(row, 3, 10, QLatin1Char('0')) << QStringLiteral("@");
        Feed(frame->GetGridView(), lines, QStringLiteral("a"));
        return frame;
    }

    // Runs the frame's "&Print..." with the printer the user chose, as
    // `choose` sets it, and gives the text of each printed page.
    QStringList Print(CDspFrame& frame, const std::function<void(QPrinter&)>& choose = {})
    {
        const QString output = m_slots.filePath(QStringLiteral("print-%1.pdf").arg(++m_printed));
        frame.SetPrinterSetup([&](QPrinter& printer, QWidget*) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(output);
            if (choose)
                choose(printer);
            return true;
        });
        m_frame->Router().Execute(57607);
        QProcess text;
        text.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), output, QStringLiteral("-") });
        EXPECT_TRUE(text.waitForFinished(30000));
        EXPECT_EQ(text.exitCode(), 0) << text.readAllStandardError().toStdString();
        QStringList pages = QString::fromUtf8(text.readAllStandardOutput()).split(u'\f');
        if (!pages.isEmpty() && pages.back().trimmed().isEmpty())
            pages.removeLast();
        return pages;
    }

    // The row names on a page, in order.
    static QStringList Rows(const QString& page)
    {
        QStringList rows;
        static const QRegularExpression name(QStringLiteral("row\\d{3}"));
        for (const QRegularExpressionMatch& match : name.globalMatch(page))
            rows << match.captured();
        return rows;
    }

    // Whether the page's footer reads "number / count" (pdftotext may drop
    // the blanks around the slash).
    static bool Numbered(const QString& page, int number, int count)
    {
        return page.contains(QRegularExpression(QStringLiteral("\\b%1 ?/ ?%2\\b").arg(number).arg(count)));
    }

    static QStringList Names(int first, int count)
    {
        QStringList names;
        for (int row = first; row < first + count; ++row)
            names << QStringLiteral("row%1").arg(row, 3, 10, QLatin1Char('0'));
        return names;
    }

    int m_printed = 0;
};

TEST_F(DisplayPrintTest, EveryRowIsPrintedOnceUnderTheCaptionOnNumberedPages)
{
    // How many rows the page holds, from a print of more than a page.
    CDspFrame* probe = OpenWithRows(300);
    ASSERT_NE(probe, nullptr);
    const QStringList probed = Print(*probe);
    ASSERT_GE(probed.size(), 2);
    const int perPage = int(Rows(probed.front()).size());
    ASSERT_GT(perPage, 1);
    probe->close();

    for (const int rows : { 0, 1, perPage, perPage + 1, 2 * perPage }) {
        SCOPED_TRACE(rows);
        CDspFrame* frame = OpenWithRows(rows);
        ASSERT_NE(frame, nullptr);
        const QString caption = frame->GetGridView().CaptionWindow()->windowTitle();
        const QStringList pages = Print(*frame);
        const int count = qMax(1, (rows + perPage - 1) / perPage);
        ASSERT_EQ(pages.size(), count);
        QStringList printed;
        for (int page = 0; page < count; ++page) {
            EXPECT_TRUE(pages[page].contains(caption)) << pages[page].toStdString();
            EXPECT_TRUE(Numbered(pages[page], page + 1, count)) << pages[page].toStdString();
            printed << Rows(pages[page]);
        }
        EXPECT_EQ(printed, Names(0, rows));
        frame->close();
    }
}

TEST_F(DisplayPrintTest, OnlyThePagesOfTheChosenRangeArePrinted)
{
    CDspFrame* frame = OpenWithRows(300);
    ASSERT_NE(frame, nullptr);
    const QStringList all = Print(*frame);
    ASSERT_GE(all.size(), 3);
    const int count = int(all.size());
    const QStringList chosen = Print(*frame, [](QPrinter& printer) {
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(2, 3);
    });
    ASSERT_EQ(chosen.size(), 2);
    for (int page = 0; page < 2; ++page) {
        EXPECT_EQ(Rows(chosen[page]), Rows(all[page + 1]));
        EXPECT_TRUE(Numbered(chosen[page], page + 2, count)) << chosen[page].toStdString();
    }
}

} // namespace display_print_test
} // namespace tw::display
