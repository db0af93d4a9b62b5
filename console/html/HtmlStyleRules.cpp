/*
 * Supplies the fixed CSS of a report page as lists of lines. Rules with a common shape are
 * assembled by addRules from a selector and shared fragments, while block takes rules already
 * spaced by hand. Neither list is passed through StyleLineText here, so a caller still has to do
 * that before the text goes into a page.
 */
#include "console/html/HtmlStyleRules.h"

namespace tw::html {
namespace {

// Gives three lines more than there are rules: an empty one, the comment and a closing empty one.
// The four cover rules thus make 7 lines.
QStringList block(const char* comment, std::initializer_list<const char*> rules)
{
    QStringList lines { QString(), QLatin1String(comment) };
    for (const char* rule : rules)
        lines << QLatin1String(rule);
    lines << QString();
    return lines;
}

// One line per declaration group, the selector padded to six characters.
void addRules(QStringList& lines, const char* selector, std::initializer_list<const char*> groups)
{
    // The negative width pads on the right, so "h1" gives "h1    { ... }". The selector goes in
    // first and holds no percent sign; the group goes in last, so a "%%" in it is not searched for
    // markers.
    for (const char* group : groups)
        lines << QStringLiteral("%1{ %2 }").arg(QLatin1String(selector), -6).arg(QLatin1String(group));
}

// Shared by many of the default rules, so a change to one of these fragments reaches each rule
// that names it.
constexpr const char* kPlainColours = "background-color : White; color : Black;";
constexpr const char* kVerdana = "font-family : Verdana, Arial, sans-serif;";
constexpr const char* kArial = "font-family : Arial, sans-serif;";

} // namespace

QStringList DefaultStyleBlock()
{
    // Two lines here, 39 rule lines and the closing empty line make the 42. Another group in any
    // rule adds a line, and one for the h3 to h6 loop adds four.
    QStringList lines { QString(), QStringLiteral("<!-- Default styles -->") };
    addRules(lines, "body", { kPlainColours, kVerdana });
    addRules(lines, "h1", { kPlainColours, kArial, "font-size : 14pt;" });
    addRules(lines, "h2", { kPlainColours, kArial, "font-size : 12pt;" });
    for (const char* heading : { "h3", "h4", "h5", "h6" })
        addRules(lines, heading, { kPlainColours, kArial, "font-size : 10pt;" });
    addRules(lines, "ol", { kPlainColours, kVerdana, "font-size : 8pt;" });
    addRules(lines, "p", { kPlainColours, kVerdana, "font-size : 8pt;" });
    addRules(lines, "pre", { "font-family : Courier;", "font-size : 8pt;" });
    addRules(lines, "table", { "border : 0;" });
    addRules(lines, "td", { "background : #F0F0F0; border : 0; font-size : 8pt;", kPlainColours, kVerdana });
    addRules(lines, "th",
        { "background : Silver; border : 2; border-style : solid; font-size : 8pt; text-align : left; white-space : "
          "nowrap;",
            kPlainColours, kVerdana });
    addRules(lines, "ul", { kPlainColours, kVerdana, "font-size : 8pt;" });
    // Kept with a doubled percent sign; StyleLineText turns it into "50%".
    addRules(lines, "hr", { "width : 50%%; color : Silver;" });
    lines << QString();
    return lines;
}

QStringList TrailingStyleBlocks()
{
    QStringList lines;
    // These class names have to match the class attributes of the cells in BuiltInCoverLines. A
    // selector with a class outranks the plain "td" rule in CSS, so the cover cells keep this
    // background wherever the blocks stand.
    lines << block("<!-- Cover Page styles -->",
        { "td.cover        { background : #FFFFFF; }",
            "td.cover_top    { background : #FFFFFF; vertical-align : top;    }",
            "td.cover_middle { background : #FFFFFF; vertical-align : middle; }",
            "td.cover_bottom { background : #FFFFFF; vertical-align : bottom; }" });
    lines << block("<!-- Table of Contents styles -->", { "td.contents { background : #FFFFFF; }" });
    lines << block("<!-- Original table styles -->", { "td.original { background : #FFFFFF; }" });
    // Several rules repeat a selector. CSS adds their declarations together, and where two set the
    // same property the later one wins, so the order matters.
    lines << block("<!-- Release Notes styles -->",
        { "ol.release_notes { background-color : #F0F0F0; color : Black; font-family : Verdana, Arial, sans-serif; }",
            "p.release_notes  { background-color : #F0F0F0; color : Black; font-family : Verdana, Arial, sans-serif; }",
            "p.release_notes  { background : #F0F0F0; }", "td.release_notes { background : #F0F0F0; }",
            "td.release_notes { color : Black; font-family : Verdana, Arial, sans-serif; }",
            "td.release_notes { padding : 2; }",
            "th.release_notes { background : Silver; border : 2; border-style : solid; font-size : 8pt; text-align : "
            "left; white-space : nowrap; }",
            "th.release_notes { color : Black; font-family : Verdana, Arial, sans-serif; }",
            "th.release_notes { padding : 2; }",
            "ul.release_notes { background-color : #F0F0F0; color : Black; font-family : Verdana, Arial, sans-serif; "
            "}" });
    // Makes each such div start a new page when printed.
    lines << block("<!-- Page Breaks styles -->", { "div.page { page-break-before: always }" });
    lines << block("<!-- New Section paragraph styles -->",
        { "p.section { font-family : Arial, sans-serif; }", "p.section { font-size : 14pt;   }",
            "p.section { font-weight: bold;  }", "p.section { margin-bottom: 100; }" });
    return lines;
}

QString StyleLineText(const QString& line)
{
    QString text = line;
    // Replaced text is not searched again, so "%%%" becomes "%%". A second call on the same line
    // would shorten it once more, so each line should pass through here just once.
    text.replace(QStringLiteral("%%"), QStringLiteral("%"));
    return text;
}

} // namespace tw::html
