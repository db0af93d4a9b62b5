// The export dialog offscreen over each kind of source. The desktop is the
// test's own (temporary XDG folders): its applications are recording
// scripts named by desktop entries, and "xdg-email" is a recording script
// on PATH. The temporary folder's path holds blanks and quotes.

#include "console/html/ui/CExportFormat.h"

#include "console/html/DisplayIconLookup.h"
#include "console/html/OpenCommandTable.h"
#include "console/html/tests/SpreadsheetRows.h"

#include "console/base/Clock.h"
#include "console/core/DiagnosticLog.h"
#include "console/core/ProgramFolders.h"
#include "console/core/ServiceRoot.h"
#include "console/core/TextFile.h"
#include "console/core/tests/LogCapture.h"
#include "console/core/tests/RecordedBoxes.h"
#include "console/guiservices/CLogfileFrame.h"
#include "console/settings/CPrefs.h"
#include "console/ui/tests/AccessibleAudit.h"
#include "console/ui/tests/MemorySettingsStore.h"

#include "platform/desktop/ProcessOpener.h"
#include "platform/desktop/tests/RecordedOpener.h"
#include "platform/filetypes/tests/TempDesktop.h"
#include "platform/mail/XdgEmailClient.h"
#include "testing/EnvironmentOverride.h"
#include "testing/RecordingProgram.h"
#include "testing/TempFolder.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace c_export_format_test {

using namespace tw;
using namespace tw::html;
using namespace Qt::StringLiterals;

// Reads each literal as UTF-8, so an expected list can be written as plain strings.
QStringList Texts(std::initializer_list<const char*> texts)
{
    QStringList list;
    for (const char* text : texts)
        list << QString::fromUtf8(text);
    return list;
}

// A file that can't be opened gives "<missing>" instead of empty bytes, so a failed comparison
// tells a file that isn't there from one that is empty.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A text as one argument of a desktop entry's Exec key: in double quotes,
// with '"', '`', '$' and '\' escaped for the quoting and that escape's
// backslash escaped for the entry's string rules.
QString DesktopQuoted(const QString& text)
{
    QString quoted = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += QStringLiteral("\\\\");
        quoted += c;
    }
    return quoted + u'"';
}

// The rows a spreadsheet reads from an exported file: its byte-order mark
// skipped and each CR LF read as one line end.
std::vector<QStringList> ReadAsSpreadsheet(const QByteArray& bytes)
{
    QString text = QString::fromUtf8(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // Works on the whole text, so a CR LF inside a quoted cell becomes a single line feed too.
    // Expected cells that hold a line end are therefore written with \n.
    return spreadsheet_rows::SpreadsheetRows(text.replace(u"\r\n"_s, u"\n"_s));
}

// The texts of the header and data cells of an HTML file, their character
// references read as an HTML reader reads them: a reference to a surrogate
// code unit is no character and reads as U+FFFD.
QStringList ReadHtmlCells(const QByteArray& bytes)
{
    static const QList<QPair<QString, QString>> kNamed { { u"&nbsp;"_s, QString(QChar(0x00A0)) },
        { u"&amp;"_s, u"&"_s }, { u"&lt;"_s, u"<"_s }, { u"&gt;"_s, u">"_s }, { u"&quot;"_s, u"\""_s } };
    const QString text = QString::fromUtf8(bytes);
    // The match is the shortest one and a dot doesn't match a line end, so a cell is found only if
    // its tags carry no attributes and it stands on one line.
    const QRegularExpression cell(u"<t[hd]>(.*?)</t[hd]>"_s);
    const QRegularExpression reference(u"&#([0-9]+);"_s);
    QStringList cells;
    for (const QRegularExpressionMatch& found : cell.globalMatch(text)) {
        QString raw = found.captured(1);
        QString decoded;
        qsizetype at = 0;
        // Copies the text between two numeric references as it stands and puts the decoded
        // character in place of each reference. The rest after the last one is added below the
        // loop, which also covers a cell without references.
        for (const QRegularExpressionMatch& number : reference.globalMatch(raw)) {
            decoded += raw.mid(at, number.capturedStart() - at);
            const char32_t code = number.captured(1).toUInt();
            // A writer that put U+1F600 out as its two halves, 55357 and 56832, gives two U+FFFD
            // here, so the comparison fails. The single reference 128512 gives the character back.
            decoded += QChar::isSurrogate(code) ? QString(QChar(0xFFFD)) : QString::fromUcs4(&code, 1);
            at = number.capturedEnd();
        }
        decoded += raw.mid(at);
        for (const auto& [entity, character] : kNamed)
            decoded.replace(entity, character);
        cells << decoded;
    }
    return cells;
}

// A table of the headers and rows, one item per text.
void FillRows(QStandardItemModel& model, const QStringList& headers, const QList<QStringList>& rows)
{
    // Set from the headers, so a table with no rows still has its columns.
    model.setColumnCount(int(headers.size()));
    model.setHorizontalHeaderLabels(headers);
    for (const QStringList& row : rows) {
        QList<QStandardItem*> items;
        for (const QString& cell : row)
            items << new QStandardItem(cell);
        // The model takes ownership of the items, so nothing here deletes them.
        model.appendRow(items);
    }
}

// The two-column table of the edge rows: the first column left-aligned
// with 6 characters at most, the second right-aligned with 5.
const QStringList kBorderLines = Texts({ "+----------------+", "| Name   | Count |", "+----------------+",
    "| abcdef |    12 |", "| x      | 34567 |", "+----------------+" });

void FillTwoColumns(QStandardItemModel& model)
{
    model.setColumnCount(2);
    model.setHorizontalHeaderLabels({ QStringLiteral("Name"), QStringLiteral("Count") });
    // The items carry no alignment of their own. The right-aligned numbers in kBorderLines, such
    // as "   12", are expected from this header setting alone.
    model.setHeaderData(1, Qt::Horizontal, int(Qt::AlignRight | Qt::AlignVCenter), Qt::TextAlignmentRole);
    model.appendRow({ new QStandardItem(QStringLiteral("abcdef")), new QStandardItem(QStringLiteral("12")) });
    model.appendRow({ new QStandardItem(QStringLiteral("x")), new QStandardItem(QStringLiteral("34567")) });
}

// Gives each test its own desktop, temporary folder, settings and log, and the services that a
// dialog needs. A usual test fills a model or texts, builds a dialog on m_services, calls Show,
// then Press, and reads back the file, the viewer's record or the settings.
class CExportFormatTest : public ::testing::Test {
protected:
    CExportFormatTest()
    {
        // m_folders already exists when this body runs, so it has to look TMPDIR up later for its
        // paths to lie in this folder. The quotes, the blank and the dollar sign in the name show
        // up any path that is passed on without proper quoting.
        m_environment.set("TMPDIR", m_folder.makeFolder("it's a \"temp\" $dir"));
        // The system folders stay on the path because the viewer's script calls mv.
        m_environment.set("PATH", m_folder.makeFolder("bin") + ":/usr/bin:/bin");
        // The started programs inherit this variable. The viewer's script takes the name of its
        // output file from it.
        m_environment.set("TW_RECORD", m_folder.file("record"));
        FillTwoColumns(m_model);
    }

    // A recording application in a folder with blanks and quotes, the
    // desktop's default for text/plain: it records its program, arguments
    // and working folder, one a line.
    QString InstallViewer()
    {
        const std::string script = m_folder.makeFolder("my \"apps\"") + "/show it's";
        // The lines are collected in a .tmp file and moved into place at the end. Recorded waits
        // just for the file to exist, so writing straight to the final name could let it read half
        // a record.
        WriteScript(script,
            "#!/bin/sh\nfor a in \"$0\" \"$@\" \"$(pwd)\"; do printf '%s\\n' \"$a\" >> \"$TW_RECORD.tmp\"; done\n"
            "mv \"$TW_RECORD.tmp\" \"$TW_RECORD\"\n");
        const QString program = QString::fromStdString(script);
        // "two words" is quoted in the entry and must arrive as one argument. The %f is where the
        // path of the displayed file goes in.
        m_desktop.AddApplication(QStringLiteral("viewer.desktop"), QStringLiteral("Viewer"),
            DesktopQuoted(program) + QStringLiteral(" --flag \"two words\" %f"));
        m_desktop.SetDefault(QStringLiteral("text/plain"), QStringLiteral("viewer.desktop"));
        return program;
    }
    // Returns nothing because ASSERT_TRUE needs a void function. When it fails it leaves this
    // helper only, and the caller goes on.
    static void WriteScript(const std::string& path, const std::string& body)
    {
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(body.c_str());
        // Closed before anyone starts the script, since Linux refuses to run a file that is still
        // open for writing.
        file.close();
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    }
    QStringList Recorded() const
    {
        const QString record = QString::fromStdString(m_folder.file("record"));
        // The viewer is a separate process, so its record may come some time after the click. Ten
        // seconds is the limit before the test fails.
        EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(record); }, 10000));
        QStringList lines = QString::fromUtf8(ReadAll(record)).split(u'\n');
        // Each line ends in a line feed, so the split leaves an empty last piece. If the record is
        // missing, the piece removed is "<missing>", and the caller gets an empty list.
        lines.removeLast();
        return lines;
    }

    // The file of the temporary file's name that Display wrote in a folder
    // of its own in the temporary folder: the only one there.
    QString DisplayedFile(const QString& temporaryFile)
    {
        // Display puts each file in a new folder named display-..., so this lookup works while
        // there is exactly one. A test that displays twice must take the first folder away with
        // TakeDisplayed or get the paths from the viewer's record. Any other count fails the test
        // and gives an empty path.
        QDir temporary(m_folders.GetTempFolder());
        const QStringList folders = temporary.entryList({ QStringLiteral("display-*") }, QDir::Dirs);
        EXPECT_EQ(folders.size(), 1) << folders.join(u' ').toStdString();
        const QString name = QFileInfo(temporaryFile).fileName();
        return folders.size() == 1 ? temporary.filePath(folders.first() + u'/' + name) : QString();
    }
    // The bytes of that file, its folder then removed for the next Display.
    QByteArray TakeDisplayed(const QString& temporaryFile)
    {
        const QString file = DisplayedFile(temporaryFile);
        const QByteArray bytes = ReadAll(file);
        // An empty path would make dir() the current folder, and removeRecursively would then
        // delete the folder the tests run in.
        if (!file.isEmpty())
            QFileInfo(file).dir().removeRecursively();
        return bytes;
    }

    // Shown without its own event loop, so the test goes on and can work the controls. Waiting
    // until the window is exposed lets later checks of visibility and mouse positions see a
    // laid-out window.
    void Show(CExportFormat& dialog) const
    {
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    }
    // Runs the dialog on a grid of the rows and presses Display in the layout.
    void DisplayRows(const QStringList& headers, const QList<QStringList>& rows, int layout)
    {
        // The model is declared before the dialog and so outlives it. Both are gone on return,
        // while the displayed file stays for the caller to take.
        QStandardItemModel model;
        FillRows(model, headers, rows);
        CExportFormat dialog(nullptr, model, nullptr, m_services);
        Show(dialog);
        Formats(dialog)->setCurrentIndex(layout);
        Press(dialog, CExportFormat::IDOK);
    }
    // Controls are found by object name, which is their control number as text. The number must
    // belong to a push button of the dialog, as the result of findChild is used without a check
    // for null.
    static void Press(CExportFormat& dialog, int id) { dialog.findChild<QPushButton*>(QString::number(id))->click(); }
    static QComboBox* Formats(CExportFormat& dialog)
    {
        return dialog.findChild<QComboBox*>(QString::number(CExportFormat::IDC_FORMAT));
    }
    static QListWidget* Applications(CExportFormat& dialog)
    {
        return dialog.findChild<QListWidget*>(QString::number(CExportFormat::IDC_APPLICATIONS));
    }

    // The order of these members matters. The registration and m_services keep pointers or
    // references to members above them, so those must be constructed earlier and destroyed later.
    // A new service belongs above m_services.
    testsupport::TempDesktop m_desktop;
    testsupport::TempFolder m_folder { "tw-export" };
    testsupport::EnvironmentOverride m_environment;
    CProgramFolders m_folders;
    tw::test::RecordedBoxes m_boxes;
    ServiceRootRegistration m_root { { .programFolders = &m_folders, .messageBoxes = &m_boxes } };
    tw::test::LogCapture m_log;
    tw::ui::test::MemorySettingsStore m_settings;
    OpenCommandTable m_applications;
    desktop::ProcessOpener m_opener;
    mail::XdgEmailClient m_mail { m_opener };
    NoDisplayIcons m_icons;
    QString m_savePath;
    // The save hook reads m_savePath when it is called, not now, so a test can set the path after
    // the services are built.
    ExportServices m_services { m_settings, m_folders, m_applications, m_mail, m_icons,
        { [this](QWidget*, const QString&, bool) { return m_savePath; }, {} }, m_opener };
    QStandardItemModel m_model;
};

TEST_F(CExportFormatTest, EverySourceKindGivesTheEdgeRows)
{
    // Nothing is selected in it, so the dialog has no range to offer, and the loop below expects
    // the All button to be hidden for each source.
    QItemSelectionModel selection(&m_model);
    QPlainTextEdit edit;
    edit.setPlainText(QStringLiteral("abcdef\n    12"));
    QTreeWidget tree;
    auto* root = new QTreeWidgetItem(&tree, { QStringLiteral("abcdef") });
    new QTreeWidgetItem(root, { QStringLiteral("12") });
    // This item is left closed, so its child "hidden" must be missing from the expected lines. The
    // child of the expanded item must appear, indented by three blanks.
    new QTreeWidgetItem(new QTreeWidgetItem(&tree, { QStringLiteral("collapsed") }), { QStringLiteral("hidden") });
    tree.expandItem(root);
    const QStringList textLines = Texts({ "|", "| Name   |", "|", "| abcdef |", "|     12 |", "|" });

    struct SourceCase {
        const char* name;
        std::function<std::unique_ptr<CExportFormat>()> make;
        // Sources with columns offer five layouts, and those of plain text lines two.
        int offered;
        QStringList expected; // layout 0, "|" standing for the border
    };
    const SourceCase cases[] = {
        { "grid", [&] { return std::make_unique<CExportFormat>(nullptr, m_model, &selection, m_services); }, 5,
            kBorderLines },
        { "list",
            [&] {
                return std::make_unique<CExportFormat>(nullptr, m_model, &selection, QStringLiteral("T"), m_services);
            },
            5, kBorderLines },
        { "column arrays",
            [&] {
                // The cells are one flat list, row after row: four texts under two headers make
                // two rows.
                return std::make_unique<CExportFormat>(nullptr, Texts({ "Name", "Count" }),
                    Texts({ "abcdef", "12", "x", "34567" }), QList<unsigned> { 0, 1 }, QStringLiteral("T"), m_services);
            },
            5, kBorderLines },
        { "edit", [&] { return std::make_unique<CExportFormat>(nullptr, edit, QStringLiteral("Name"), m_services); }, 2,
            textLines },
        { "tree", [&] { return std::make_unique<CExportFormat>(nullptr, tree, QStringLiteral("Name"), m_services); }, 2,
            Texts({ "|", "| Name      |", "|", "| abcdef    |", "|    12     |", "| collapsed |", "|" }) },
        { "text lines",
            [&] {
                return std::make_unique<CExportFormat>(
                    nullptr, Texts({ "abcdef", "    12" }), QStringLiteral("Name"), m_services);
            },
            2, textLines },
    };
    for (const SourceCase& test : cases) {
        const std::unique_ptr<CExportFormat> dialog = test.make();
        Show(*dialog);
        EXPECT_EQ(Formats(*dialog)->count(), test.offered) << test.name;
        EXPECT_FALSE(dialog->findChild<QRadioButton*>(QString::number(CExportFormat::IDC_ALL))->isVisible());
        QStringList expected = test.expected;
        // Replaces each lone "|" with a border as long as the dialog's first line. For "| Name
        // |", ten characters long, that is eight dashes between two plus signs. The lines of
        // kBorderLines hold no lone "|" and stay as they are.
        for (QString& line : expected)
            if (line == u"|")
                line = QStringLiteral("+") + QString(dialog->OutputLines().first().size() - 2, u'-') + u'+';
        EXPECT_EQ(dialog->OutputLines(), expected) << test.name;
        // The preview must show the same lines, joined by plain line feeds, as it is the preview's
        // text that is displayed, mailed and saved.
        EXPECT_EQ(dialog->Preview().toPlainText(), expected.join(u'\n')) << test.name;
    }
}

// The icon of bitmap 193, first in table order.
class EventIcons final : public DisplayIconLookup {
public:
    // An empty name means that the bitmap has no icon here. The cell then keeps its own text, as
    // "#BMP(7)" does in the test below.
    QString FindDisplayIconName(int bitmap) const override
    {
        return bitmap == 193 ? QStringLiteral("event_information") : QString();
    }
};

TEST_F(CExportFormatTest, TheEdgeRowsThroughTheDialog)
{
    const EventIcons icons;
    // ExportServices holds references, which can't be pointed elsewhere later, so a set with other
    // icons has to be built anew. The remaining services are the fixture's own.
    const ExportServices services { m_settings, m_folders, m_applications, m_mail, icons, m_services.saveHooks,
        m_opener };
    struct EdgeCase {
        const char* name;
        QStringList headers;
        QList<QStringList> rows;
        int layout;
        QStringList expected;
    };
    // With no rows, the header and both borders remain: "Name | Count" takes 12 columns, and a
    // blank on each side makes 14 dashes. In the spreadsheet layout a comma, a quote or a tab puts
    // a cell in quotes, and inner quotes are doubled. In the tab-spaced layout the empty cells at
    // the end leave no tabs behind.
    const EdgeCase cases[] = {
        { "no rows", Texts({ "Name", "Count" }), {}, kSingleColumnBorder,
            Texts({ "+--------------+", "| Name | Count |", "+--------------+", "+--------------+" }) },
        { "spreadsheet quotes", Texts({ "A", "B", "C" }), { Texts({ "1,5", "say \"hi\"", "a\tb" }) }, kSpreadsheet,
            Texts({ "A\tB\tC", "\"1,5\"\t\"say \"\"hi\"\"\"\t\"a\tb\"" }) },
        { "empty cells at the end", Texts({ "A", "B", "C" }), { Texts({ "a", "", "" }) }, kTabSpaced,
            Texts({ "A\tB\tC", "a" }) },
        { "icons by bitmap", Texts({ "Icon" }), { Texts({ "#BMP(193)" }), Texts({ "#BMP(7)" }) }, kSingleColumnNoBorder,
            Texts({ "Icon", "event_information", "#BMP(7)" }) },
    };
    for (const EdgeCase& test : cases) {
        QStandardItemModel model;
        FillRows(model, test.headers, test.rows);
        CExportFormat dialog(nullptr, model, nullptr, services);
        Show(dialog);
        Formats(dialog)->setCurrentIndex(test.layout);
        EXPECT_EQ(dialog.OutputLines(), test.expected) << test.name;
    }
}

// What Display writes is read back as a spreadsheet reads it: every cell
// whole, in its own column and row.
TEST_F(CExportFormatTest, DisplayWritesEveryCellAsTheGridHoldsIt)
{
    // The plain text of a Qt text document gives a no-break space back as an ordinary blank. The
    // first two cases fail if the file is written from such text without putting the no-break
    // spaces back.
    const QString nbsp(QChar(0x00A0));
    struct ReadBackCase {
        const char* name;
        int layout;
        QStringList cells;
        QStringList readBack;
    };
    const ReadBackCase cases[] = {
        { "no-break spaces, tab spaced", kTabSpaced, { u"Caf\u00e9"_s + nbsp + u"Rouge"_s, u"1"_s + nbsp + u"234"_s },
            { u"Caf\u00e9"_s + nbsp + u"Rouge"_s, u"1"_s + nbsp + u"234"_s } },
        { "no-break spaces, spreadsheet", kSpreadsheet, { u"1"_s + nbsp + u"234"_s, nbsp + u"x"_s },
            { u"1"_s + nbsp + u"234"_s, nbsp + u"x"_s } },
        // The preview shows a line or paragraph separator as a line end, and
        // the file holds one there: the spreadsheet reads it inside its cell.
        { "separators, spreadsheet", kSpreadsheet, { u"first\u2028second"_s, u"para\u2029graph"_s, u"end"_s },
            { u"first\nsecond"_s, u"para\ngraph"_s, u"end"_s } },
    };
    for (const ReadBackCase& test : cases) {
        QStringList headers;
        // Names the columns C0, C1 and so on, one for each cell, so the row and the header have
        // the same length.
        for (qsizetype column = 0; column < test.cells.size(); ++column)
            headers << QStringLiteral("C%1").arg(column);
        DisplayRows(headers, { test.cells }, test.layout);
        // Compares whole rows, so a cell split at a tab or a line end shows up as an extra column
        // or row. The file is read after the dialog is gone.
        EXPECT_EQ(ReadAsSpreadsheet(TakeDisplayed(m_folders.GetTempTextFile())),
            (std::vector<QStringList> { headers, test.readBack }))
            << test.name;
    }
}

// The HTML layout's file read back by an HTML reader gives every cell's
// characters, those beyond the basic plane included.
TEST_F(CExportFormatTest, TheHtmlLayoutReadsBackAsTheGridHoldsIt)
{
    // The cells hold characters that take two UTF-16 units, and the marks that HTML needs escaped.
    // One header has such a character too, so header cells and data cells are both covered.
    const QStringList cells { u"smile \U0001F600"_s, u"caf\u00e9 <b> & \"q\""_s, u"\U0001D11E clef"_s };
    DisplayRows({ u"A"_s, u"B \U0001F4C8"_s, u"C"_s }, { cells }, kHtmlTable);
    const QString nbsp(QChar(0x00A0));
    QStringList expected { u"A"_s, u"B \U0001F4C8"_s, u"C"_s };
    expected << cells;
    for (QString& text : expected)
        text.replace(u' ', nbsp); // blanks are written as no-break spaces
    EXPECT_EQ(ReadHtmlCells(TakeDisplayed(m_folders.GetTempHtmlFile())), expected);
}

TEST_F(CExportFormatTest, EachLayoutWritesItsFileWithItsByteOrderMarkAndNoApplicationMeansNoStart)
{
    CExportFormat dialog(nullptr, m_model, nullptr, m_services);
    Show(dialog);
    // No viewer is installed in this test, so the list is empty. Display still has to write the
    // file, but must start nothing.
    EXPECT_EQ(Applications(dialog)->count(), 0) << "no default application";
    for (int layout = 0; layout < kLayoutCount; ++layout) {
        Formats(dialog)->setCurrentIndex(layout);
        Press(dialog, CExportFormat::IDOK);
        const QString target = layout == kHtmlTable ? m_folders.GetTempHtmlFile() : m_folders.GetTempTextFile();
        // Taking the file also removes its folder. Without that the next layout's Display would
        // leave two folders, and the lookup would fail.
        const QByteArray written = TakeDisplayed(target);
        const QByteArray text = dialog.OutputLines().join(QStringLiteral("\r\n")).toUtf8();
        // The text layouts start with the three bytes of the UTF-8 byte-order mark and the HTML
        // layout doesn't. In both, lines are joined by CR LF, with none after the last line.
        EXPECT_EQ(written, layout == kHtmlTable ? text : "\xEF\xBB\xBF" + text) << layout;
        EXPECT_TRUE(dialog.isVisible());
    }
    EXPECT_EQ(m_settings.writes, 0) << "settings are written only once an application is chosen";
    // A start is logged under a title that begins with "Displaying ", so no such entry means that
    // no program was started.
    for (const auto& entry : m_log.Entries())
        EXPECT_FALSE(entry->GetTitle().startsWith(QStringLiteral("Displaying "))) << entry->GetTitle().toStdString();
}

TEST_F(CExportFormatTest, SelectedRowsKeepTheWidthsOfAllRows)
{
    QItemSelectionModel selection(&m_model);
    // Selects the second row, "x" and "34567", so the selected output has to leave out "abcdef".
    selection.select(m_model.index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);

    CExportFormat grid(nullptr, m_model, &selection, m_services);
    Show(grid);
    EXPECT_EQ(grid.RangeChoice(), CExportFormat::kSelected) << "a grid starts at Selected";
    EXPECT_TRUE(grid.findChild<QRadioButton*>(QString::number(CExportFormat::IDC_SELECTED))->isVisible());
    EXPECT_EQ(grid.OutputLines(),
        (QStringList { kBorderLines[0], kBorderLines[1], kBorderLines[2], kBorderLines[4], kBorderLines[5] }));
    grid.findChild<QRadioButton*>(QString::number(CExportFormat::IDC_ALL))->click();
    EXPECT_EQ(grid.OutputLines(), kBorderLines);

    CExportFormat list(nullptr, m_model, &selection, QStringLiteral("T"), m_services);
    Show(list);
    EXPECT_EQ(list.RangeChoice(), CExportFormat::kAll) << "a list starts at All";
    list.findChild<QRadioButton*>(QString::number(CExportFormat::IDC_SELECTED))->click();
    Formats(list)->setCurrentIndex(kSingleColumnNoBorder);
    // The width of six again comes from the unselected "abcdef": "x" is followed by five blanks of
    // padding and one between the columns.
    EXPECT_EQ(list.OutputLines(), Texts({ "Name   Count", "x      34567" }));
}

// The single-column layouts are read in a fixed-width font: a column is as
// wide as the columns its texts take there, so a wide character counts two,
// a combining accent none, and every "|" of a table stands in one column.
TEST_F(CExportFormatTest, SingleColumnLayoutsAlignTextsByTheColumnsTheyTake)
{
    // Holds eight characters but takes six columns, because the two combining accents take none.
    // That makes it the widest name in the table.
    const QString resume = u"Re\u0301sume\u0301"_s; // accents as combining marks
    QStandardItemModel model;
    FillRows(model, { u"Name"_s, u"Size"_s },
        { { u"Caf\u00e9"_s, u"1"_s }, { u"\u65e5\u672c"_s, u"22"_s }, { u"\U0001F600 ok"_s, u"333"_s },
            { resume, u"4444"_s } });
    model.setHeaderData(1, Qt::Horizontal, int(Qt::AlignRight | Qt::AlignVCenter), Qt::TextAlignmentRole);
    CExportFormat grid(nullptr, model, nullptr, m_services);
    Show(grid);
    // The first column is six wide. The two ideographs take four columns and get two blanks of
    // padding, and the emoji with " ok" takes five and gets one. Counting characters instead would
    // move the "|" after them.
    EXPECT_EQ(grid.OutputLines(),
        (QStringList { u"+---------------+"_s, u"| Name   | Size |"_s, u"+---------------+"_s,
            u"| Caf\u00e9   |    1 |"_s, u"| \u65e5\u672c   |   22 |"_s, u"| \U0001F600 ok  |  333 |"_s,
            u"| "_s + resume + u" | 4444 |"_s, u"+---------------+"_s }));

    // The same rule for plain text lines: the emoji alone takes two columns, so four blanks of
    // padding follow it, and then the blank before the "|".
    CExportFormat lines(nullptr, { u"\u65e5\u672c"_s, resume, u"\U0001F600"_s }, u"Name"_s, m_services);
    Show(lines);
    Formats(lines)->setCurrentIndex(kSingleColumnBorder);
    EXPECT_EQ(lines.OutputLines(),
        (QStringList { u"+--------+"_s, u"| Name   |"_s, u"+--------+"_s, u"| \u65e5\u672c   |"_s,
            u"| "_s + resume + u" |"_s, u"| \U0001F600     |"_s, u"+--------+"_s }));
}

TEST_F(CExportFormatTest, DisplayStartsTheDefaultApplicationWithItsArgumentsAndThePath)
{
    const QString program = InstallViewer();
    // Stored before the dialog is built, so that it opens with this layout. The check further down
    // shows that 3 is the tab-spaced one.
    m_settings.ints.insert(QLatin1StringView(CExportFormat::kFormatKey), 3);
    CExportFormat dialog(nullptr, m_model, nullptr, m_services);
    Show(dialog);
    // Text documents and HTML documents, which are text documents too.
    ASSERT_EQ(Applications(dialog)->count(), 2);
    EXPECT_EQ(Applications(dialog)->item(0)->text(), QStringLiteral("HTML document"));
    EXPECT_EQ(Applications(dialog)->item(1)->text(), QStringLiteral("plain text document"));
    EXPECT_EQ(Applications(dialog)->currentRow(), 0) << "no application stored: the first";
    // Picks the second entry, so the name found in the settings afterwards can't be just the
    // default choice.
    Applications(dialog)->setCurrentRow(1);
    EXPECT_EQ(Formats(dialog)->currentIndex(), kTabSpaced);

    Press(dialog, CExportFormat::IDOK);
    // Read right after the click, without waiting, so Display must have written the file before
    // the click returns.
    const QString target = DisplayedFile(m_folders.GetTempTextFile());
    EXPECT_TRUE(target.contains(QStringLiteral("it's a \"temp\" $dir")));
    // The record holds the program, its arguments and, last, the folder it ran in. "two words" and
    // the path with its blanks and quotes each take one line, which shows that neither was split
    // on the way.
    EXPECT_EQ(Recorded(),
        (QStringList {
            program, QStringLiteral("--flag"), QStringLiteral("two words"), target, m_folders.GetTempFolder() }));
    EXPECT_TRUE(dialog.isVisible()) << "the dialog stays open";
    EXPECT_EQ(
        m_settings.texts.value(QLatin1StringView(CExportFormat::kSelectionKey)), QStringLiteral("plain text document"));
    EXPECT_EQ(m_settings.ints.value(QLatin1StringView(CExportFormat::kFormatKey)), kTabSpaced);
    // The log entry's title names the file, and its lines hold the program and its arguments, one
    // each. The working folder isn't among them.
    const auto logged = m_log.WithTitle(QStringLiteral("Displaying %1...").arg(target));
    ASSERT_EQ(logged.size(), 1U);
    EXPECT_EQ(logged.front()->GetLines(),
        (QStringList { program, QStringLiteral("--flag"), QStringLiteral("two words"), target }));
}

// The application reads its file when it likes: the next Display, of this
// console or another of the user's, writes a file of its own.
TEST_F(CExportFormatTest, TwoDisplaysKeepTheirOwnFiles)
{
    InstallViewer();
    // With the application stored by name, each dialog opens with it chosen, and the test needn't
    // touch the list.
    m_settings.texts.insert(QLatin1StringView(CExportFormat::kSelectionKey), QStringLiteral("plain text document"));
    CExportFormat first(nullptr, Texts({ "first" }), QStringLiteral("T"), m_services);
    Show(first);
    // Differs from the source's text on purpose: the file must hold what the preview shows after
    // the edit.
    first.Preview().setPlainText(QStringLiteral("the first text"));
    Press(first, CExportFormat::IDOK);
    // The path is the fourth line, after the program, "--flag" and "two words". With a record that
    // is too short, value() gives an empty string instead of reading past the end.
    const QString firstFile = Recorded().value(3);
    // Without this the next wait would end at once and read the first viewer's record again.
    std::filesystem::remove(m_folder.file("record"));

    CExportFormat second(nullptr, Texts({ "second" }), QStringLiteral("T"), m_services);
    Show(second);
    second.Preview().setPlainText(QStringLiteral("the second text"));
    Press(second, CExportFormat::IDOK);
    const QString secondFile = Recorded().value(3);

    EXPECT_NE(firstFile, secondFile);
    // The file names are the same for both, so it is the folder that keeps the two apart.
    EXPECT_EQ(QFileInfo(firstFile).fileName(), QFileInfo(m_folders.GetTempTextFile()).fileName());
    EXPECT_EQ(QFileInfo(secondFile).fileName(), QFileInfo(m_folders.GetTempTextFile()).fileName());
    EXPECT_EQ(ReadAll(firstFile),
        QByteArray("\xEF\xBB\xBF"
                   "the first text"));
    EXPECT_EQ(ReadAll(secondFile),
        QByteArray("\xEF\xBB\xBF"
                   "the second text"));
    EXPECT_EQ(QFileInfo(QFileInfo(firstFile).path()).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0)
        << "the folder is the user's alone";
}

// Ctrl+click takes the selection off the application: Display then starts
// nothing, where the row still current is no choice the user can see.
TEST_F(CExportFormatTest, DisplayWithTheSelectionTakenOffStartsNothing)
{
    InstallViewer();
    // Keeps the calls in a list instead of starting a program, so "nothing started" can be checked
    // at once without waiting for a record.
    desktop::test::RecordedOpener opener;
    const ExportServices recorded { m_settings, m_folders, m_applications, m_mail, m_icons, m_services.saveHooks,
        opener };
    CExportFormat dialog(nullptr, m_model, nullptr, recorded);
    Show(dialog);
    QListWidget& list = *Applications(dialog);
    ASSERT_EQ(list.count(), 2);
    // Item views get mouse events through their viewport, and visualItemRect gives viewport
    // coordinates, so the clicks go there. The first one selects the row, and the second, with
    // Ctrl, takes the selection off but leaves the row current.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, list.visualItemRect(list.item(1)).center());
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ControlModifier, list.visualItemRect(list.item(1)).center());
    ASSERT_TRUE(list.selectedItems().isEmpty());
    // Display must therefore go by the selected items. Going by the current row would start the
    // second application here.
    ASSERT_EQ(list.currentRow(), 1);
    Press(dialog, CExportFormat::IDOK);
    EXPECT_TRUE(opener.calls().isEmpty());
    EXPECT_EQ(m_settings.writes, 0) << "no application chosen, nothing stored";

    // The counterpart: with a row selected again the same dialog starts one application and stores
    // its name. This shows that the missing selection was what stopped the first try.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, list.visualItemRect(list.item(0)).center());
    Press(dialog, CExportFormat::IDOK);
    ASSERT_EQ(opener.calls().size(), 1);
    EXPECT_EQ(m_settings.texts.value(QLatin1StringView(CExportFormat::kSelectionKey)), QStringLiteral("HTML document"));
}

TEST_F(CExportFormatTest, FixedSelectionOptionsKeepTheStoredLayout)
{
    InstallViewer();
    // Four texts and dialogs aside, 3 is a layout that a grid has and a source of plain lines,
    // with its two layouts, doesn't.
    m_settings.ints.insert(QLatin1StringView(CExportFormat::kFormatKey), 3);

    CExportFormat lines(nullptr, Texts({ "one" }), QStringLiteral("T"), m_services);
    Show(lines);
    EXPECT_EQ(Formats(lines)->currentIndex(), kSingleColumnNoBorder) << "3 modulo 2";

    m_settings.texts.insert(QLatin1StringView(CExportFormat::kSelectionKey), QStringLiteral("plain text document"));
    CExportFormat fixed(nullptr, m_model, nullptr, m_services);
    // Called before the dialog is shown. A grid could show the stored layout 3, but with these
    // options it opens without a border, whatever is stored.
    fixed.EnableSelectionOptions();
    Show(fixed);
    EXPECT_EQ(Formats(fixed)->currentIndex(), kSingleColumnNoBorder);
    EXPECT_EQ(Applications(fixed)->currentItem()->text(), QStringLiteral("plain text document"));
    Formats(fixed)->setCurrentIndex(kSingleColumnBorder);
    Press(fixed, CExportFormat::IDOK);
    // The lines aren't needed here. The call waits until the viewer is done, so it doesn't write
    // into the temporary folder while the test takes it down.
    Recorded();
    // The layout was changed and Display pressed, yet the stored number stays. The one write is
    // the application's name.
    EXPECT_EQ(m_settings.ints.value(QLatin1StringView(CExportFormat::kFormatKey)), 3);
    EXPECT_EQ(m_settings.writes, 1) << "the application only";
}

TEST_F(CExportFormatTest, MailSendsThePreviewAndSaveWritesItWithoutMark)
{
    const testsupport::RecordingProgram mailer(m_folder, m_environment, "xdg-email");
    // Declared before the dialog so that it is destroyed after it. The area owns the sub-window
    // and through it the frame, the dialog's parent. In the other order the parent would delete a
    // dialog that lives on the stack.
    QMdiArea area;
    auto* frame = new QWidget;
    QMdiSubWindow* sub = area.addSubWindow(frame);
    // The title is set on the sub-window and not on the frame, and it is expected as the mail's
    // subject. The dialog must find the window around its parent.
    sub->setWindowTitle(QStringLiteral("Display - Processes"));
    area.show();
    CExportFormat dialog(frame, Texts({ "first", "second" }), QStringLiteral("T"), m_services);
    Show(dialog);
    dialog.Preview().setPlainText(QStringLiteral("edited\nby hand"));

    Press(dialog, CExportFormat::IDC_EMAIL);
    ASSERT_TRUE(QTest::qWaitFor([&] { return mailer.recorded(); }, 10000));
    const QString attachment = QString::fromStdString(mailer.arguments().back());
    // The comparison covers the number and order of the arguments. The subject with its blanks
    // must come through as one argument.
    EXPECT_EQ(mailer.arguments(),
        (std::vector<std::string> {
            "--utf8", "--subject", "Display - Processes", "--attach", attachment.toStdString() }));
    EXPECT_EQ(QFileInfo(attachment).fileName(), QLatin1StringView(CTextFile::kTempFileName));
    // The literal is in two parts because a hexadecimal escape takes in each hexadecimal digit
    // that follows: the "ed" of "edited" would become part of the last byte. The line feed from
    // the preview is written as CR LF.
    EXPECT_EQ(ReadAll(attachment),
        QByteArray("\xEF\xBB\xBF"
                   "edited\r\nby hand"));

    m_savePath = QString::fromStdString(m_folder.file("saved.txt"));
    Press(dialog, CExportFormat::IDC_SAVE);
    // The saved file has the same CR LF line ends as the attachment but no byte-order mark.
    EXPECT_EQ(ReadAll(m_savePath), QByteArray("edited\r\nby hand"));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(m_settings.writes, 0);

    // The mail program reads the attachment only when the user sends: the
    // next mail, of this console or another of the user's, has its own.
    std::filesystem::remove(mailer.recordPath());
    dialog.Preview().setPlainText(QStringLiteral("the next mail"));
    Press(dialog, CExportFormat::IDC_EMAIL);
    ASSERT_TRUE(QTest::qWaitFor([&] { return mailer.recorded(); }, 10000));
    EXPECT_NE(QString::fromStdString(mailer.arguments().back()), attachment);
    // Read again after the second mail, to show that its text didn't go into the first attachment.
    EXPECT_EQ(ReadAll(attachment),
        QByteArray("\xEF\xBB\xBF"
                   "edited\r\nby hand"));
}

TEST_F(CExportFormatTest, ThePreviewAndTheApplicationsAreNamed)
{
    CExportFormat dialog(nullptr, Texts({ "first" }), QStringLiteral("T"), m_services);
    Show(dialog);
    // The audit gives its findings as text, and an empty text means that it found none.
    EXPECT_EQ(ui::test::AccessibleFaults(dialog), "");
    EXPECT_EQ(ui::test::accessible_audit::SpokenName(dialog.Preview()), QStringLiteral("Preview"));
}

TEST_F(CExportFormatTest, AMailWithoutMailerIsLoggedAsAnError)
{
    // An empty folder is the whole search path, so a mail program that the system may have isn't
    // found either.
    m_environment.set("PATH", m_folder.makeFolder("empty"));
    CExportFormat dialog(nullptr, Texts({ "first" }), QStringLiteral("T"), m_services);
    Show(dialog);
    Press(dialog, CExportFormat::IDC_EMAIL);
    // Looked up right after the click, so the failure must be logged before the click returns.
    EXPECT_EQ(m_log.WithTitle(QStringLiteral("E-Mail")).size(), 1U);
}

TEST_F(CExportFormatTest, TheLogWindowExportsItsTreeWithFixedSelectionOptions)
{
    settings::CPrefs prefs;
    // With the prefix set to 0 the entry is expected in the tree as the bare text "entry".
    prefs.SetValue(settings::kLogfilePrefix, 0);
    CDiagnosticLog log { [] { return QDateTime::currentDateTime(); }, QString() };
    ui::CLogfileFrame frame(log, prefs, systemClock(), nullptr, nullptr, {});
    frame.show();
    // The log window gets its export as a callback, so the test can run the real export dialog on
    // its own services. The callback returns once the dialog is closed.
    frame.View().SetTreeExport([this](QWidget* parent, const QTreeView& tree, const QString& title) {
        CExportFormat::RunWithSelectionOptions(parent, tree, title, m_services);
    });
    frame.View().OnLogEntry(std::make_unique<CLogEntry>(
        kLogGeneral, kStatusInformation, QStringLiteral("entry"), QStringList(), QList<std::uint32_t>()));
    frame.View().ShowPendingEntries();
    // Layout 0 has a border. The dialog is still expected to open without one, because of the
    // fixed selection options.
    m_settings.ints.insert(QLatin1StringView(CExportFormat::kFormatKey), 0);

    QStringList shown;
    // Queued before the command is triggered, because the trigger doesn't return while the modal
    // dialog is open. The timer fires in the dialog's own event loop, notes the lines while the
    // dialog still exists, and closes it.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<CExportFormat*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(Formats(*dialog)->currentIndex(), kSingleColumnNoBorder);
        shown = dialog->OutputLines();
        dialog->reject();
    });
    frame.View().Commands().Action(ui::CLogfileView::ID_LOG_EXPORT)->trigger();
    // The header is the title handed to the callback, and the log entry follows as the one row,
    // without borders.
    EXPECT_EQ(shown, Texts({ "Logfile", "entry" }));
    // The dialog was rejected without Display, so no setting is written.
    EXPECT_EQ(m_settings.writes, 0);
}

} // namespace c_export_format_test
