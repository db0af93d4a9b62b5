// A display's data printed offscreen through the frame's print command to a
// PDF file, read back page by page with pdftotext: every row once, in order,
// under the caption on each page, the pages numbered "page / count", the
// page range the user chose, and texts too wide for their column cut with
// dots.

#include "console/display/tests/DisplayTestData.h"
#include "console/display/ui/CDspFrame.h"
#include "console/display/ui/CDspGridView.h"
#include "console/display/ui/tests/DisplayWindowFixture.h"

#include <QFileInfo>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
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
        QStringList pages = QString::fromUtf8(PrintAs(frame, QStringLiteral("-layout"), choose)).split(u'\f');
        if (!pages.isEmpty() && pages.back().trimmed().isEmpty())
            pages.removeLast();
        return pages;
    }

    // Prints as Print does and gives pdftotext's output in the form `form`.
    QByteArray PrintAs(CDspFrame& frame, const QString& form, const std::function<void(QPrinter&)>& choose = {})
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
        text.start(QStringLiteral("pdftotext"), { form, output, QStringLiteral("-") });
        EXPECT_TRUE(text.waitForFinished(30000));
        EXPECT_EQ(text.exitCode(), 0) << text.readAllStandardError().toStdString();
        return text.readAllStandardOutput();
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

    // A range past the last page prints nothing, not a blank page.
    frame->SetPrinterSetup([&](QPrinter& printer, QWidget*) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_slots.filePath(QStringLiteral("past.pdf")));
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(count + 1, count + 2);
        return true;
    });
    m_frame->Router().Execute(57607);
    EXPECT_FALSE(QFileInfo::exists(m_slots.filePath(QStringLiteral("past.pdf"))));
}

// A print whose file cannot be written says so in a box, where the user
// was left to believe it had printed; a print that works shows none.
TEST_F(DisplayPrintTest, APrintWhoseFileCannotBeWrittenSaysSo)
{
    CDspFrame* frame = OpenWithRows(3);
    ASSERT_NE(frame, nullptr);
    const QString output = m_slots.filePath(QStringLiteral("no such folder/print.pdf"));
    frame->SetPrinterSetup([&](QPrinter& printer, QWidget*) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(output);
        return true;
    });
    m_boxes.Clear();
    m_frame->Router().Execute(57607);
    EXPECT_EQ(m_boxes.boxes(),
        QStringList {
            QStringLiteral("error:Print|The display could not be printed: %1 could not be written.").arg(output) });

    m_boxes.Clear();
    EXPECT_EQ(Print(*frame).size(), 1);
    EXPECT_TRUE(m_boxes.boxes().isEmpty());
}

TEST_F(DisplayPrintTest, ATextWiderThanItsColumnIsCutWithDots)
{
    // Ten columns whose titles are wider than the page gives each of them.
    CCusDspDef definition = test::MakeDefinition(
        { { "FA", "Free space on the first volume" }, { "FB", "Free space on the second volume" },
            { "FC", "Free space on the third volume" }, { "FD", "Free space on the fourth volume" },
            { "FE", "Free space on the fifth volume" }, { "FF", "Free space on the sixth volume" },
            { "FG", "Free space on the seventh volume" }, { "FH", "Free space on the eighth volume" },
            { "FI", "Free space on the ninth volume" }, { "FJ", "Free space on the tenth volume" } });
    definition.SetTitle(QStringLiteral("Narrow"));
    definition.SetPreScript({ QStringLiteral("# {{NO_AGENT_SCRIPTS") });
    CDspFrame* frame = Open(definition);
    ASSERT_NE(frame, nullptr);
    QStringList lines;
    for (int column = 0; column < 10; ++column)
        lines << QStringLiteral("F%1 : a very long value of column %2 that is wider than its column")
                     .arg(QChar(u'A' + column))
                     .arg(column);
    lines << QStringLiteral("@");
    Feed(frame->GetGridView(), lines, QStringLiteral("a"));
    CDspGridView& view = frame->GetGridView();
    ASSERT_EQ(view.Model().rowCount(), 1);
    for (int column = 1; column < view.Model().columnCount(); ++column)
        view.setColumnWidth(column, 60);

    // The words of each printed line, left to right: none may run under
    // the next one, as a cut text without dots does.
    const QString boxes = QString::fromUtf8(PrintAs(*frame, QStringLiteral("-bbox")));
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"[\\d.]+\">([^<]*)</word>"));
    struct Word {
        double left;
        double right;
        QString text;
    };
    QMap<double, QList<Word>> printedLines;
    for (const QRegularExpressionMatch& match : word.globalMatch(boxes))
        printedLines[match.captured(2).toDouble()].append(
            { match.captured(1).toDouble(), match.captured(3).toDouble(), match.captured(4) });
    int dotted = 0;
    for (QList<Word>& printed : printedLines) {
        std::sort(printed.begin(), printed.end(), [](const Word& a, const Word& b) { return a.left < b.left; });
        for (qsizetype index = 0; index < printed.size(); ++index) {
            dotted += printed[index].text.endsWith(QStringLiteral("...")) ? 1 : 0;
            if (index + 1 < printed.size()) {
                EXPECT_LE(printed[index].right, printed[index + 1].left + 0.5)
                    << printed[index].text.toStdString() << " runs under " << printed[index + 1].text.toStdString();
            }
        }
    }
    EXPECT_GE(dotted, 20) << "every title and every value is cut with dots";
}

} // namespace display_print_test
} // namespace tw::display
