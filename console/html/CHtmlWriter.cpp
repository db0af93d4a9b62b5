/*
 * Builds HTML pages from two parallel lists, one of texts and one of types. The Add methods append
 * to the lists, either directly or by reading tagged markup lines, and WriteHead turns them into a
 * whole page: head, style rules, optional cover and contents, body, and page divisions. From there
 * a page goes to the temporary folder and the browser, or WriteBook stores it with a navigator and
 * a frame set around it. Heading anchors are not stored but counted again in each pass, so the
 * passes over headings must count alike.
 */
#include "console/html/CHtmlWriter.h"

#include "console/html/HtmlBookPages.h"
#include "console/html/HtmlCoverPage.h"
#include "console/html/HtmlDocumentLines.h"
#include "console/html/HtmlStyleRules.h"
#include "console/html/OutlineNumbers.h"
#include "console/html/TemplateMarkers.h"

#include "console/access/AccessControlEntry.h"
#include "console/base/Clock.h"
#include "console/core/EnglishDates.h"
#include "console/core/ExternalBrowsing.h"
#include "console/core/TextFile.h"

#include "common/text/Escaping.h"

#include <QFile>
#include <QSaveFile>

#include <optional>

namespace tw::html {
namespace {

using namespace Qt::StringLiterals;

constexpr qsizetype kTagLength = 4;
constexpr qint64 kCopyBlock = 65536;

struct MarkupTag {
    const char* tag;
    unsigned type;
};

// Each tag is four characters long, which addMarkupLines relies on when it cuts kTagLength
// characters off. The table is read both ways: tagOf must give a tag that tagType turns back into
// the same type, since Render sends its lines through markup again.
constexpr MarkupTag kTags[] = { { "{H1}", 0 }, { "{H2}", 1 }, { "{H3}", 2 }, { "{H4}", 3 }, { "{H5}", 4 },
    { "{H6}", 5 }, { "{TX}", CHtmlWriter::kText }, { "{CO}", CHtmlWriter::kCode }, { "{TB}", CHtmlWriter::kTableRow },
    { "{HT}", CHtmlWriter::kHtml }, { "{HR}", CHtmlWriter::kRule } };

std::optional<unsigned> tagType(const QString& line)
{
    for (const MarkupTag& tag : kTags) {
        if (line.startsWith(QLatin1String(tag.tag)))
            return tag.type;
    }
    return std::nullopt;
}

QString tagOf(unsigned type)
{
    for (const MarkupTag& tag : kTags) {
        if (tag.type == type)
            return QLatin1String(tag.tag);
    }
    return QStringLiteral("{HT}");
}

bool isHeading(unsigned type)
{
    // The heading types are the lowest numbers, from 0 up, so one comparison is enough and type +
    // 1 is the heading level.
    return type <= CHtmlWriter::kHeading6;
}

QString escaped(const QString& text)
{
    std::string bytes = text.toStdString();
    text::EscapeHtml(bytes);
    return QString::fromStdString(bytes);
}

// For attribute values the writer fills in itself: the markup characters
// only, so that blanks read as blanks.
QString attributeText(const QString& text)
{
    std::string bytes = text.toStdString();
    text::EscapeHtmlMarkup(bytes);
    return QString::fromStdString(bytes);
}

const QStringList& headTemplate()
{
    static const QStringList lines { u"<html>"_s, QString(), u"<head>"_s,
        u"<meta http-equiv=\"Content-Language\" content=\"en-us\">"_s,
        u"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"_s,
        u"<meta name=\"GENERATOR\" content=\"{{PRODUCT}}\">"_s, u"<title>{{RESELLER}}</title>"_s, QString() };
    return lines;
}

// A table cell with its alignment marker taken off; the marker's attribute
// stays in force for the following cells of the row.
QString tableCell(QString cell, QString& attribute)
{
    // An empty cell passes this test too, as 0 equals 0. A blank cell is left before the markers
    // are looked at, so the attribute in force stays as it was.
    if (cell.count(QLatin1Char(' ')) == cell.size())
        return u"&nbsp;"_s;
    static const std::pair<const char*, const char*> kMarkers[] = {
        { CHtmlWriter::kAlignLeft, " align=\"left\"" },
        { CHtmlWriter::kAlignCenter, " align=\"center\"" },
        { CHtmlWriter::kAlignRight, " align=\"right\"" },
    };
    for (const auto& [marker, value] : kMarkers) {
        if (cell.startsWith(QLatin1String(marker))) {
            cell.remove(0, qsizetype(qstrlen(marker)));
            attribute = QLatin1String(value);
            break;
        }
    }
    return cell;
}

// The lines of a chosen file (a style sheet, a cover page); none from a
// folder, device or named pipe.
void readChosenFile(const QString& path, QStringList& lines)
{
    // The list stays empty when nothing is read, and the callers take that as the sign to fall
    // back to their defaults.
    if (!path.isEmpty() && !CTextFile::IsOtherThanPlainFile(path))
        CTextFile(path).ReadWithoutMark(lines, false);
}

} // namespace

CHtmlWriter::CHtmlWriter(HtmlPageContext context)
    : m_context(std::move(context))
{
    Reset();
}

void CHtmlWriter::Reset()
{
    // The old style lines stay, but with the flag off WriteHead loads the default sheet before it
    // uses them.
    m_styleFromFile = false;
    m_supportFooter = false;
    m_texts.clear();
    m_types.clear();
    m_sectionTitles.clear();
    m_sectionCounter = 0;
}

void CHtmlWriter::addLine(unsigned type, const QString& text)
{
    // The two lists are read by the same index, so they must grow and shrink together.
    m_texts.append(text);
    m_types.append(type);
}

void CHtmlWriter::AddHeading(int level, const QString& text)
{
    // Levels 1 to 5 become types 0 to 4; any other level, 0 and negative ones included, ends up as
    // kHeading6.
    addLine(level >= 1 && level <= 5 ? unsigned(level - 1) : kHeading6, text);
}

void CHtmlWriter::AddHeadings(int level, const QStringList& lines)
{
    for (const QString& line : lines)
        AddHeading(level, line);
}

void CHtmlWriter::AddText(const QString& text)
{
    addLine(kText, text);
}

void CHtmlWriter::AddCode(const QStringList& lines)
{
    for (const QString& line : lines)
        addLine(kCode, line);
}

void CHtmlWriter::AddTableRow(const QStringList& cells)
{
    addLine(kTableRow, cells.join(QLatin1Char('\t')));
}

void CHtmlWriter::AddTableRows(const QStringList& lines)
{
    for (const QString& line : lines)
        addLine(kTableRow, line);
}

void CHtmlWriter::AddAclTable(const QStringList& entries)
{
    // addTable turns the first row of a run into headings. Rows that follow each other form one
    // run, so this row is a heading only if the line added before it was not a table row.
    AddTableRow({ u"Type"_s, u"Name"_s, u"Access"_s });
    for (const QString& line : entries) {
        const access::CAccessControlEntry entry(line);
        AddTableRow({ entry.GetKind() == access::CAccessControlEntry::kUser ? u"User"_s : u"Token"_s, entry.GetName(),
            entry.GetLevelText() });
    }
}

void CHtmlWriter::AddHtml(const QStringList& lines)
{
    for (const QString& line : lines)
        addLine(kHtml, line);
}

void CHtmlWriter::AddBreak()
{
    addLine(kRule, QString());
}

void CHtmlWriter::AddNumberedList(const QStringList& items)
{
    addLine(kHtml, u"<ol>"_s);
    for (const QString& item : items)
        addLine(kHtml, u"  <li>"_s + item + u"</li>"_s);
    addLine(kHtml, u"</ol>"_s);
}

void CHtmlWriter::AddSection(const QString& title)
{
    // SplitPages looks for this comment to start a page, so it has to come before the title line.
    addLine(kHtml, u"<!-- New Section -->"_s);
    addLine(kHtml,
        u"<p class=\"section\"><a name=\"Link_tag_section_%1\">"_s.arg(m_sectionCounter) + title + u"</a></p>"_s);
    // Titles are kept in the order of their anchors: addContents counts the section lines and
    // takes the title of the same number.
    m_sectionTitles.append(title);
    ++m_sectionCounter;
}

void CHtmlWriter::AddHtmlBody(const QStringList& lines)
{
    if (const auto body = BodyLines(lines, false)) {
        AddHtml(*body);
        return;
    }
    // Without a body the lines are plain text. An empty line goes in as HTML and so ends the
    // paragraph: "a", "", "b" become two paragraphs with an empty line between them.
    for (const QString& line : lines) {
        if (line.isEmpty())
            addLine(kHtml, QString());
        else
            AddText(line);
    }
}

void CHtmlWriter::AddHtmlPage(const QStringList& lines)
{
    const auto body = BodyLines(lines, false);
    if (!body) {
        AddHtmlBody(lines);
        return;
    }
    // Headings are taken out of the imported page so that they get numbers, anchors and contents
    // rows. What stood before one is added first, and what followed it on its line opens the next
    // stretch, which keeps the order of the page.
    QStringList pending;
    for (const QString& line : *body) {
        const auto heading = FindImportedHeading(line);
        if (!heading) {
            pending.append(line);
            continue;
        }
        if (!heading->prefix.isEmpty())
            pending.append(heading->prefix);
        AddHtml(pending);
        pending.clear();
        AddHeading(heading->level, heading->text);
        if (!heading->suffix.isEmpty())
            pending.append(heading->suffix);
    }
    AddHtml(pending);
}

void CHtmlWriter::AddMarkup(const QStringList& lines, const QString& styleSheetFile)
{
    LoadStyleSheet(styleSheetFile);
    addMarkupLines(lines, {});
}

// Collects neighbouring lines of one type and hands them on as a group; a line without a tag is
// code. With a sink, each heading is its own group, because the sink is told only the first text
// of a group. For {H1}A, {H1}B that gives two calls with level 1, each just before its heading is
// added.
void CHtmlWriter::addMarkupLines(const QStringList& lines, const HeadingSink& beforeHeading)
{
    std::optional<unsigned> pending;
    QStringList group;
    const auto flush = [&] {
        if (pending && !group.isEmpty()) {
            if (beforeHeading && isHeading(*pending))
                beforeHeading(group.first(), int(*pending) + 1);
            flushGroup(*pending, group);
        }
        group.clear();
    };
    for (const QString& line : lines) {
        if (const auto type = tagType(line)) {
            if (pending != type || (beforeHeading && isHeading(*type)))
                flush();
            pending = type;
            group.append(line.mid(kTagLength));
        } else {
            if (pending != kCode)
                flush();
            pending = kCode;
            group.append(line);
        }
    }
    flush();
}

// A run of {HR} lines comes in as one group and gives a single rule, and any text after the tag is
// dropped.
void CHtmlWriter::flushGroup(unsigned type, const QStringList& group)
{
    if (isHeading(type))
        AddHeadings(int(type) + 1, group);
    else if (type == kText)
        AddHtmlBody(group);
    else if (type == kCode)
        AddCode(group);
    else if (type == kTableRow)
        AddTableRows(group);
    else if (type == kHtml)
        AddHtml(group);
    else if (type == kRule)
        AddBreak();
}

void CHtmlWriter::LoadStyleSheet(const QString& styleSheetFile)
{
    QStringList fileLines;
    readChosenFile(styleSheetFile, fileLines);
    m_styleFromFile = !fileLines.isEmpty();
    // Later rules win in CSS where two weigh the same, so this order lets the file override the
    // built-in block, and the trailing blocks override both.
    m_styleLines = QStringList { u"<style type=\"text/css\">"_s } + DefaultStyleBlock() + fileLines
        + TrailingStyleBlocks() + QStringList { u"</style>"_s };
}

void CHtmlWriter::GetDefaultStyleSheet()
{
    LoadStyleSheet(m_context.styleSheetsFolder + QLatin1String(kDefaultStyleSheet));
}

void CHtmlWriter::GetHelpStyleSheet()
{
    LoadStyleSheet(m_context.styleSheetsFolder + QLatin1String(kHelpStyleSheet));
}

QString CHtmlWriter::dateText(bool longForm) const
{
    const QDateTime now = (m_context.clock ? *m_context.clock : systemClock()).now();
    return longForm ? FormatLongDateTime(now) : FormatDayMonthYear(now.date());
}

void CHtmlWriter::WriteHead(
    QStringList& out, bool contents, bool numbers, const QString& title, const QString& coverFile)
{
    out.clear();
    qsizetype index = 0;
    InsertBranded(out, index, headTemplate());
    out << u"<meta name=\"author\" content=\"Created by: %1\">"_s.arg(attributeText(m_context.author))
        << u"<meta name=\"copyright\" content=\"%1\">"_s.arg(attributeText(m_context.copyright))
        << u"<meta name=\"docnumber\" content=\"%1\">"_s.arg(dateText(false))
        << u"<meta name=\"generator\" content=\"%1\">"_s.arg(attributeText(m_context.product))
        << u"<meta name=\"keywords\" content=\"Quenra, KOR\">"_s << QString();
    // No sheet has been read from a file, so the default one is tried. If that gives no lines
    // either, the built-in rules are still written.
    if (!m_styleFromFile)
        GetDefaultStyleSheet();
    for (const QString& line : std::as_const(m_styleLines))
        out << StyleLineText(line);
    out << u"</head>"_s << u"<body>"_s << QString();
    if (!title.isEmpty()) {
        QStringList cover;
        AddCoverPage(coverFile, cover);
        const QString safeTitle = escaped(title);
        const QString date = dateText(true);
        for (QString& line : cover)
            line = FillMarkers(
                line, { { QLatin1StringView(kReportTitle), safeTitle }, { QLatin1StringView(kReportDate), date } });
        out << cover;
    }
    if (contents)
        addContents(out);
    addBodyLines(out, numbers);
    if (m_supportFooter)
        out << supportFooter();
    out << QString() << u"</body>"_s << QString() << u"</html>"_s;
    SplitPages(out);
}

void CHtmlWriter::AddCoverPage(const QString& coverFile, QStringList& out) const
{
    out.clear();
    readChosenFile(coverFile, out);
    if (out.isEmpty())
        out = BuiltInCoverLines(FileAddress(m_context.variousFolder + u"Logo.gif"_s));
}

void CHtmlWriter::InsertBranded(QStringList& out, qsizetype& index, const QStringList& templateLines) const
{
    for (const QString& templateLine : templateLines) {
        const QString line = FillMarkers(templateLine,
            { { "{{PRODUCT}}"_L1, m_context.product.toHtmlEscaped() },
                { "{{RESELLER}}"_L1, m_context.reseller.toHtmlEscaped() },
                { "{{EMAIL}}"_L1, m_context.email.toHtmlEscaped() }, { "{{URL}}"_L1, m_context.url.toHtmlEscaped() } });
        // Lines from index on are replaced while there are any and appended after that; index
        // moves along, so a further call would continue where this one stopped. On the empty list
        // of WriteHead every line is appended.
        if (index < out.size())
            out[index] = line;
        else
            out.append(line);
        ++index;
    }
}

void CHtmlWriter::addContents(QStringList& out) const
{
    out << u"<h1>Contents</h1>"_s << u"<table border=\"0\" cellspacing=\"0\" class=\"contents\">"_s;
    OutlineNumbers numbers;
    int anchor = 0;
    int section = 0;
    const QString indent = u"&nbsp;&nbsp;&nbsp; "_s;
    for (qsizetype i = 0; i < m_texts.size(); ++i) {
        const unsigned type = m_types.at(i);
        QString row;
        QString link;
        QString text;
        int depth = 1;
        // Only levels 1 to 3 get a row, but the anchor count below rises for each heading, as in
        // addBodyLines. With levels 1, 4 and 2 in turn, the last one is linked to Link_tag_2.
        if (type <= 2) {
            depth = int(type) + 1;
            row = type == 0 ? u"<tr style=\"line-height: 200%\">"_s : u"<tr>"_s;
            link = u"<a href=\"#Link_tag_%1\">%2</a>"_s.arg(anchor).arg(numbers.Next(depth));
            text = m_texts.at(i);
        } else if (!isHeading(type) && m_texts.at(i).contains(u"class=\"section\""_s)) {
            row = u"<tr style=\"line-height: 300%\">"_s;
            link = u"<a href=\"#Link_tag_section_%1\">Section</a>"_s.arg(section);
            text = m_sectionTitles.value(section);
            ++section;
        }
        if (isHeading(type))
            ++anchor;
        if (row.isEmpty())
            continue;
        out << row << u"<td class=\"contents\">"_s + link + u"</td>"_s
            << u"<td class=\"contents\">"_s + indent.repeated(depth) + text + u"</td>"_s << u"</tr>"_s;
    }
    out << u"</table>"_s << u"<p><br></p>"_s;
}

void CHtmlWriter::addBodyLines(QStringList& out, bool numbers) const
{
    OutlineNumbers outline;
    int anchor = 0;
    for (qsizetype i = 0; i < m_texts.size(); ++i) {
        const unsigned type = m_types.at(i);
        const QString& text = m_texts.at(i);
        if (isHeading(type)) {
            const QString tag = u"h"_s + QString::number(type + 1);
            const QString number = numbers ? outline.Next(int(type) + 1) + QLatin1Char(' ') : QString();
            out << u"<%1><a name=\"Link_tag_%2\">"_s.arg(tag).arg(anchor++) + number + text + u"</a></%1>"_s.arg(tag);
        } else if (type == kText || type == kCode) {
            // A run of the same type shares one element: the first line opens it and the last one
            // closes it. Three code lines thus sit in one pre block, and a run of one line does
            // both.
            const bool joinsBefore = i > 0 && m_types.at(i - 1) == type;
            const bool joinsAfter = i + 1 < m_texts.size() && m_types.at(i + 1) == type;
            QString line = joinsBefore ? text : (type == kText ? u"<p>"_s : u"<pre>"_s) + text;
            if (!joinsAfter)
                line += type == kText ? u"</p>"_s : u"</pre>"_s;
            out << line;
        } else if (type == kTableRow) {
            qsizetype end = i + 1;
            while (end < m_texts.size() && m_types.at(end) == kTableRow)
                ++end;
            addTable(out, i, end);
            // The loop adds one again, so it goes on with the first line after the table.
            i = end - 1;
        } else if (type == kRule) {
            out << u"<hr />"_s;
        } else {
            out << text;
        }
    }
}

void CHtmlWriter::addTable(QStringList& out, qsizetype first, qsizetype end) const
{
    out << u"<table border=\"1\">"_s;
    for (qsizetype row = first; row < end; ++row) {
        out << u"  <tr>"_s;
        const QString open = row == first ? u"<th"_s : u"<td"_s;
        const QString close = row == first ? u"</th>"_s : u"</td>"_s;
        // Starts empty in each row, so an alignment marker lasts to the end of its row and no
        // further.
        QString attribute;
        for (const QString& cell : m_texts.at(row).split(QLatin1Char('\t'))) {
            const QString text = tableCell(cell, attribute);
            out << open + attribute + QLatin1Char('>') + text + close;
        }
        out << u"  </tr>"_s;
    }
    out << u"</table>"_s;
}

QStringList CHtmlWriter::supportFooter() const
{
    const QString product = m_context.product.isEmpty() ? u"Product"_s : m_context.product;
    return { u"<p class=\"support\">"_s + escaped(product + u" support: "_s) + escaped(m_context.email) + u" - "_s
        + escaped(m_context.url) + u"</p>"_s };
}

// Puts a page division before each section comment and each line with a level 1 heading, except
// the first such heading after a section, which shares the section's page. The divisions nest:
// none is closed before the closing body line, where as many end tags are written as were opened.
// For a section, heading A and heading B that makes two.
void CHtmlWriter::SplitPages(QStringList& lines)
{
    QStringList result;
    result.reserve(lines.size() + 16);
    int opened = 0;
    bool afterSection = false;
    bool inBody = false;
    bool closed = false;
    for (const QString& line : std::as_const(lines)) {
        if (line.contains(u"<!-- New Section -->"_s)) {
            result << u"<div class=page>"_s;
            ++opened;
            afterSection = true;
        } else if (line.contains(u"<h1"_s) || line.contains(u"<H1"_s)) {
            if (!afterSection) {
                result << u"<div class=page>"_s;
                ++opened;
            }
            afterSection = false;
        }
        if (!inBody && OpensBody(line)) {
            inBody = true;
        } else if (inBody && !closed && ClosesBody(line)) {
            closed = true;
            for (int i = 0; i < opened; ++i)
                result << u"</div>"_s;
        }
        result << line;
    }
    lines = result;
}

QString CHtmlWriter::tempFolder() const
{
    QString folder = m_context.tempFolder;
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

void CHtmlWriter::BuildPage(desktop::DesktopOpener& opener, bool contents, const QStringList& otherDocument)
{
    QStringList page;
    WriteHead(page, contents, contents, QString(), QString());
    if (const auto body = BodyLines(otherDocument, true)) {
        const qsizetype headEnd = page.indexOf(u"</head>"_s);
        for (qsizetype i = 0; i < body->size(); ++i)
            page.insert(headEnd + 1 + i, body->at(i));
    }
    SaveToTempFile(opener, page, u".htm"_s);
}

void CHtmlWriter::SaveToTempFile(desktop::DesktopOpener& opener, const QStringList& lines, const QString& extension)
{
    const QString folder = tempFolder();
    if (folder.isEmpty())
        return;
    const QString path = folder + QLatin1Char('/') + QLatin1String(kTempPageName) + extension;
    // A page that could not be written is not opened: the file there is an
    // earlier page, or none.
    if (CTextFile(path).Write(lines, true))
        BrowseHtmlFile(opener, path);
}

// Writes three pages: a navigator with one entry for each heading, a frame set, and the contents
// page with the text. Gives the path of the frame set, or an empty string when there is no folder
// or a write fails. The markup is added to what the writer already holds, and the navigator counts
// its anchors from 0, so no headings may be there beforehand; Render clears the lists first.
QString CHtmlWriter::WriteBook(
    const QStringList& markup, const QString& styleSheetFile, const QString& folder, const QString& frameSetName)
{
    const QString name = frameSetName.isEmpty() ? QLatin1String(kFrameSetPage) : frameSetName;
    LoadStyleSheet(styleSheetFile);
    if (!m_styleFromFile)
        GetDefaultStyleSheet();
    QString bookFolder = folder.isEmpty() ? tempFolder() : folder;
    while (bookFolder.size() > 1 && bookFolder.endsWith(QLatin1Char('/')))
        bookFolder.chop(1);
    if (bookFolder.isEmpty())
        return QString();
    const QString navigator = bookFolder + QLatin1Char('/') + QLatin1String(kNavigatorPage);
    const QString contents = bookFolder + QLatin1Char('/') + QLatin1String(kContentsPage);
    const QString frameSet = bookFolder + QLatin1Char('/') + name;

    QList<BookNavigationEntry> entries;
    OutlineNumbers numbers;
    int anchor = 0;
    // Runs once for each heading in the order of the markup, the same order in which addBodyLines
    // counts, so anchor and outline number match those on the page.
    addMarkupLines(markup, [&](const QString& text, int level) {
        entries.append(
            { numbers.Next(level) + u"  "_s, text, FileAddress(contents, u"Link_tag_"_s + QString::number(anchor++)) });
    });
    QStringList page;
    WriteHead(page, false, true, QString(), QString());
    // Each write shows its own error; a book with a page left unwritten
    // would show the pages of an earlier book in its place.
    const bool written = CTextFile(navigator).Write(
                             BookNavigatorLines(entries,
                                 FileAddress(bookFolder + QLatin1Char('/') + QLatin1String(kBookLogo)), m_context.url),
                             true)
        && CTextFile(frameSet).Write(
            BookFrameSetLines(m_context.reseller, FileAddress(navigator), FileAddress(contents)), true)
        && CTextFile(contents).Write(page, true);
    if (!written)
        return QString();
    // The logo is decoration: a book without it still reads.
    (void)CopyFile(QLatin1String(kBookLogo), bookFolder);
    return frameSet;
}

// Turns the collected lines back into tagged markup, so that type 1 with "Scope" becomes
// "{H2}Scope", because WriteBook learns of headings from markup only. The lists are emptied before
// that call, or each line would be in the book twice.
QString CHtmlWriter::Render(const QString& styleSheetFile, const QString& folder)
{
    QStringList markup;
    markup.reserve(m_texts.size());
    for (qsizetype i = 0; i < m_texts.size(); ++i)
        markup.append(tagOf(m_types.at(i)) + m_texts.at(i));
    m_texts.clear();
    m_types.clear();
    return WriteBook(markup, styleSheetFile, folder, QString());
}

// The copy is made through QSaveFile, which writes beside the target and renames on commit, so a
// failure on the way leaves an existing file as it was.
bool CHtmlWriter::CopyFile(const QString& fileName, const QString& destinationFolder) const
{
    QFile source(m_context.variousFolder + fileName);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    QSaveFile destination(destinationFolder + QLatin1Char('/') + fileName);
    if (!destination.open(QIODevice::WriteOnly))
        return false;
    QByteArray block;
    do {
        block = source.read(kCopyBlock);
        if (destination.write(block) != block.size()) {
            destination.cancelWriting();
            return false;
        }
    } while (!block.isEmpty());
    // read() gives an empty block at the end of the file and on an error alike, so the error is
    // looked at to tell them apart.
    if (source.error() != QFileDevice::NoError) {
        destination.cancelWriting();
        return false;
    }
    // commit() passes over a failure of its last flush and renames the cut
    // copy into place, so the flush is made and looked at first.
    return destination.flush() && destination.commit();
}

} // namespace tw::html
