#pragma once
// CHtmlWriter: the console's one producer of HTML pages. A caller builds a
// writer as a local object for one document, feeds it typed lines
// (headings, text, preformatted code, table rows, raw HTML, rules, sections,
// whole HTML documents or the line mark-up) and then asks for the complete
// page as lines (WriteHead), for a page shown at once in the user's browser
// (Show, BuildPage) or for a book of four files (WriteBook, Render).
//
// Line mark-up: a line that starts with "{H1}" ... "{H6}", "{TX}", "{CO}",
// "{TB}", "{HT}" or "{HR}" (case-sensitive) carries that type and the rest
// of the line as its text; any other line is a code line taken whole.
//
// Texts, table cells, headings, section titles and imported HTML go into the
// page as they stand: callers escape what came from users or agents. Only
// the cover title is escaped here. Style lines keep a style sheet file's
// doubled percent signs as one; nothing else in them changes.
//
// Pages and books are written as UTF-8 with CR LF between lines (CTextFile,
// whose error box reports a file that cannot be written). Links to local
// files are file URLs. One thread; writers share nothing but the shown page
// "KOR Tmp.htm" of the private temporary folder, which each Show replaces.

#include "console/html/HtmlPageContext.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace tw::desktop {
class DesktopOpener;
}

namespace tw::html {

class CHtmlWriter {
public:
    // Line types; 10 stands only for section rows of the contents.
    enum LineType : unsigned {
        kHeading1 = 0, // to kHeading6 = 5
        kHeading6 = 5,
        kText = 6,
        kCode = 7,
        kTableRow = 8, // cells separated by tabs
        kHtml = 9,
        kRule = 11,
    };

    static constexpr const char* kDefaultStyleSheet = "Quenra Default.css";
    static constexpr const char* kHelpStyleSheet = "Quenra Help.css";
    static constexpr const char* kAlignLeft = "{{TABLE_ALIGN_LEFT}}";
    static constexpr const char* kAlignCenter = "{{TABLE_ALIGN_CENTER}}";
    static constexpr const char* kAlignRight = "{{TABLE_ALIGN_RIGHT}}";
    static constexpr const char* kReportTitle = "{{REPORT_TITLE}}";
    static constexpr const char* kReportDate = "{{REPORT_DATE}}";
    // The shown page's name in the private temporary folder, before its extension.
    static constexpr const char* kTempPageName = "KOR Tmp";
    // A book's files.
    static constexpr const char* kFrameSetPage = "QuenraReport.htm";
    static constexpr const char* kNavigatorPage = "Navigator.htm";
    static constexpr const char* kContentsPage = "Contents.htm";
    static constexpr const char* kBookLogo = "LogoMedium.gif";

    explicit CHtmlWriter(HtmlPageContext context);

    // Drops the lines, the sections and the footer choice; the style block stays.
    void Reset();

    // Adding lines, each at the end.
    // Levels 1-5 give headings of that level, any other level a level-6 heading.
    void AddHeading(int level, const QString& text);
    void AddHeadings(int level, const QStringList& lines);
    void AddText(const QString& text);
    void AddCode(const QStringList& lines);
    void AddTableRow(const QStringList& cells);
    // Rows whose cells are already separated by tabs.
    void AddTableRows(const QStringList& lines);
    // A table "Type", "Name", "Access" of access-control lines.
    void AddAclTable(const QStringList& entries);
    void AddHtml(const QStringList& lines);
    void AddBreak();
    void AddNumberedList(const QStringList& items);
    // A section paragraph with its anchor, listed in the contents and starting a printed page.
    void AddSection(const QString& title);
    // The lines between a document's "<body" and "</body" lines as raw
    // lines; without a body, each line as a text line (an empty one as an
    // empty raw line, which ends a paragraph).
    void AddHtmlBody(const QStringList& lines);
    // As AddHtmlBody, but the body's headings become the writer's own.
    void AddHtmlPage(const QStringList& lines);
    // Loads the style sheet file, then adds the mark-up lines.
    void AddMarkup(const QStringList& lines, const QString& styleSheetFile);

    // The style block: the built-in rules around the file's rules; an empty
    // path or a missing or empty file gives the built-in rules alone.
    void LoadStyleSheet(const QString& styleSheetFile);
    void GetDefaultStyleSheet();
    void GetHelpStyleSheet();
    // Pages composed from now on end with a paragraph naming the product's
    // support e-mail and web address.
    void EnableSupportFooter() { m_supportFooter = true; }

    // The whole page into `out`: head, style block, the cover page when
    // `title` is not empty (from `coverFile`, else the built-in one), the
    // contents with `contents`, the lines (headings numbered with `numbers`)
    // and the page divisions. Without a style sheet file read, the default
    // sheet is loaded first. The writer's lines stay, so it can compose again.
    void WriteHead(QStringList& out, bool contents, bool numbers, const QString& title, const QString& coverFile);
    // The cover template: the file's lines, or the built-in cover table.
    void AddCoverPage(const QString& coverFile, QStringList& out) const;
    // Stores the template lines at `index` (advancing it) with the branding
    // placeholders "{{PRODUCT}}", "{{RESELLER}}", "{{EMAIL}}" and "{{URL}}" filled in,
    // escaped for HTML.
    void InsertBranded(QStringList& out, qsizetype& index, const QStringList& templateLines) const;
    // Inserts "<div class=page>" before each section and each level-1
    // heading not directly after a section, and closes them before "</body".
    static void SplitPages(QStringList& lines);

    // Composes the page (contents and numbers as given, no cover), inserts
    // the other document's body after "</head>", writes it to the shown
    // page and hands that to the desktop's opener.
    void BuildPage(desktop::DesktopOpener& opener, bool contents, const QStringList& otherDocument = {});
    void Show(desktop::DesktopOpener& opener, bool contents) { BuildPage(opener, contents); }
    // Writes the lines to "KOR Tmp" plus the extension (".htm") in the
    // private temporary folder and opens it with the desktop's opener; a
    // page that could not be written is not opened (the error is shown).
    void SaveToTempFile(desktop::DesktopOpener& opener, const QStringList& lines, const QString& extension);

    // A book from mark-up lines in `folder` (empty: the private temporary
    // folder): the frame set page `frameSetName` (empty: "QuenraReport.htm"),
    // "Navigator.htm", "Contents.htm" and the logo. Expects a writer without
    // lines. Returns the frame set page's full path; empty, with nothing
    // written, when there is neither a folder nor a temporary folder, and
    // empty when a page could not be written (its error shown). A logo
    // that cannot be copied is left out.
    QString WriteBook(
        const QStringList& markup, const QString& styleSheetFile, const QString& folder, const QString& frameSetName);
    // The writer's lines as mark-up, emptied, then written as a book with
    // the default frame set name; sections stay.
    QString Render(const QString& styleSheetFile, const QString& folder);
    // Copies the file of that name from the program's "Various" folder into
    // the folder, replacing one there whole; false, without a message, on
    // failure, which leaves the one there as it was.
    bool CopyFile(const QString& fileName, const QString& destinationFolder) const;

    qsizetype GetLineCount() const { return m_texts.size(); }
    const QString& GetLineText(qsizetype i) const { return m_texts.at(i); }
    unsigned GetLineType(qsizetype i) const { return m_types.at(i); }
    const QStringList& GetStyleLines() const { return m_styleLines; }
    const QStringList& GetSectionTitles() const { return m_sectionTitles; }
    bool IsStyleFromFile() const { return m_styleFromFile; }

private:
    // Called before each heading line of a book is added (text, level 1-6).
    using HeadingSink = std::function<void(const QString& text, int level)>;

    void addLine(unsigned type, const QString& text);
    // With a sink every heading line is a group of its own.
    void addMarkupLines(const QStringList& lines, const HeadingSink& beforeHeading);
    void flushGroup(unsigned type, const QStringList& group);
    void addContents(QStringList& out) const;
    void addBodyLines(QStringList& out, bool numbers) const;
    void addTable(QStringList& out, qsizetype first, qsizetype end) const;
    QStringList supportFooter() const;
    QString tempFolder() const;
    // The docnumber date ("05-Mar-2024") or, `longForm`, the cover's date and time.
    QString dateText(bool longForm) const;

    HtmlPageContext m_context;
    bool m_styleFromFile = false;
    bool m_supportFooter = false;
    QStringList m_texts;
    QStringList m_styleLines;
    QStringList m_sectionTitles;
    QList<unsigned> m_types;
    int m_sectionCounter = 0;
};

} // namespace tw::html
