// The preparation of a menu option before it runs: script analysis, the
// generated field codes and the controls script.
#include "console/customdisplay/MenuDefn.h"

#include "console/scripts/InputFieldTypes.h"
#include "console/scripts/ReferenceCollector.h"

namespace tw::customdisplay {
namespace MenuDefnPrepare {

// Only a line's first character decides, so an indented "  # note" or a line of blanks counts as
// code, while a "#!" shell line counts as a comment. An empty list has no code.
bool hasCodeHash(const QStringList& lines)
{
    for (const QString& line : lines)
        if (!line.isEmpty() && !line.startsWith(QLatin1Char('#')))
            return true;
    return false;
}

bool hasCodeVms(const QStringList& lines)
{
    for (const QString& line : lines)
        if (!line.isEmpty() && !line.startsWith(QStringLiteral("$!")))
            return true;
    return false;
}

// Everything outside "/*" ... "*/" comments, the lines joined; an unclosed
// comment takes the rest.
bool hasCodeAs400(const QStringList& lines)
{
    const QString joined = lines.join(QString());
    QString code;
    qsizetype at = 0;
    while (at < joined.size()) {
        const qsizetype open = joined.indexOf(QStringLiteral("/*"), at);
        if (open < 0) {
            code += joined.mid(at);
            break;
        }
        code += joined.mid(at, open - at);
        const qsizetype close = joined.indexOf(QStringLiteral("*/"), open + 2);
        if (close < 0)
            break;
        at = close + 2;
    }
    return !code.trimmed().isEmpty();
}

bool hasCodeMvs(const QStringList& lines)
{
    // Unlike hasCodeAs400 this keeps no state between lines, so a line inside a block comment must
    // itself begin with one of the three marks to be passed over.
    for (const QString& line : lines)
        if (!line.isEmpty() && !line.startsWith(QStringLiteral("/*")) && !line.startsWith(QStringLiteral("**"))
            && !line.startsWith(QStringLiteral("*/")))
            return true;
    return false;
}

// The text after the first blank, trimmed; none without a blank.
bool argumentOf(const QString& line, QString& argument)
{
    // "REMOVE_PAGE Disk space" gives "Disk space", as later blanks belong to the argument. A line
    // that ends in its first blank gives an empty argument and still returns true.
    const qsizetype blank = line.indexOf(QLatin1Char(' '));
    if (blank < 0)
        return false;
    argument = line.mid(blank + 1).trimmed();
    return true;
}

} // namespace MenuDefnPrepare

using namespace MenuDefnPrepare;

// Works on the fields present at the time of the call, so fields that ApplyControls adds
// afterwards are not covered by it.
void CMenuDefn::AnalyseScripts()
{
    // Kinds that none of the tests below looks at stay false.
    m_hasCode.fill(false);
    for (MenuScript kind :
        { MenuFields, MenuPost, MenuPre, MenuInitPost, MenuInitPre, MenuInitNT, MenuInitUNIX, MenuInitTandem })
        m_hasCode[kind] = hasCodeHash(m_scripts[kind]);
    m_hasCode[MenuInitVMS] = hasCodeVms(m_scripts[MenuInitVMS]);
    m_hasCode[MenuInitAS400] = hasCodeAs400(m_scripts[MenuInitAS400]);
    m_hasCode[MenuInitMVS] = hasCodeMvs(m_scripts[MenuInitMVS]);
    // Only the initialization kinds count here; code in MenuFields, MenuPost or MenuPre leaves the
    // flag false.
    m_bHasInitScripts = false;
    for (MenuScript kind : { MenuInitPost, MenuInitPre, MenuInitNT, MenuInitUNIX, MenuInitTandem, MenuInitVMS,
             MenuInitAS400, MenuInitMVS })
        m_bHasInitScripts = m_bHasInitScripts || m_hasCode[kind];

    const QString generated = QStringLiteral("**");
    // The fixed codes are gathered before any code is generated, so that one further down the list
    // is avoided too.
    QStringList used;
    for (const scripts::CInputField& field : m_arrFields)
        if (field.GetCode() != generated)
            used.append(field.GetCode());
    // The comma keeps a candidate from matching across two neighbouring codes: "XA" and "BY" do
    // not block "AB". Within one longer code it does match, so "XAAB" blocks "AA".
    const QString joined = used.join(QLatin1Char(','));
    int n = 0;
    for (scripts::CInputField& field : m_arrFields) {
        if (field.GetCode() != generated)
            continue;
        QString candidate;
        // The counter runs on from field to field, so generated codes need not be added to the
        // joined text. With "AA" fixed, two "**" fields get "AB" and "AC"; a count of 27 gives
        // "BB".
        do {
            candidate = QString(QChar(u'A' + n / 26)) + QChar(u'A' + n % 26);
            ++n;
        } while (joined.contains(candidate));
        field.SetCode(candidate);
    }

    // Has to follow the loop above, or the list would hold "**" instead of the generated codes.
    m_arrEditableListCodes.clear();
    for (const scripts::CInputField& field : m_arrFields)
        if (field.GetType() == scripts::CInputFieldTypes::kEditableList
            || field.GetType() == scripts::CInputFieldTypes::kEditableListNoWrap)
            m_arrEditableListCodes.append(field.GetCode());
}

// Reads the controls script line by line. Removals and FIELD_AFTER++ fields act on m_arrFields at
// once, while the other two kinds of block wait until the script ends. A REMOVE_ALL therefore
// drops an earlier "after" field but not an earlier "before" field.
void CMenuDefn::ApplyControls()
{
    enum Block { None, After, Before, Replace };
    Block block = None;
    QStringList blockLines;
    std::vector<scripts::CInputField> front;
    std::vector<scripts::CInputField> replacements;
    for (const QString& line : m_scripts[MenuControls]) {
        // Inside a block, "#" lines and REMOVE_ lines are field text too. Only a "FIELD--" line
        // stores the field, so a block still open at the end of the script adds nothing.
        if (block != None) {
            if (!line.startsWith(QStringLiteral("FIELD--"))) {
                blockLines.append(line);
                continue;
            }
            scripts::CInputField field;
            field.Read(blockLines);
            if (block == After)
                m_arrFields.push_back(field);
            else if (block == Before)
                front.push_back(field);
            else
                replacements.push_back(field);
            block = None;
            blockLines.clear();
            continue;
        }
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        QString argument;
        if (line.startsWith(QStringLiteral("REMOVE_ALL"))) {
            m_arrFields.clear();
        } else if (line.startsWith(QStringLiteral("REMOVE_PAGE"))) {
            if (argumentOf(line, argument))
                std::erase_if(m_arrFields, [&](const scripts::CInputField& f) { return f.GetPage() == argument; });
        } else if (line.startsWith(QStringLiteral("REMOVE_CONTROL"))) {
            if (argumentOf(line, argument))
                RemoveControl(argument);
        } else if (line.startsWith(QStringLiteral("FIELD_AFTER++"))) {
            block = After;
        } else if (line.startsWith(QStringLiteral("FIELD_BEFORE++"))) {
            block = Before;
        } else if (line.startsWith(QStringLiteral("FIELD_REPLACE++"))) {
            block = Replace;
        }
    }
    // Inserted in one go, so the "before" fields keep their script order ahead of the existing
    // ones.
    m_arrFields.insert(m_arrFields.begin(), front.begin(), front.end());
    // Runs from the last replacement to the first. Those for which ReplaceField returns false are
    // appended, hence in reverse script order.
    for (auto field = replacements.rbegin(); field != replacements.rend(); ++field)
        if (!ReplaceField(*field, field->GetCode()))
            m_arrFields.push_back(*field);
}

void CMenuDefn::CollectReferences(scripts::CReferenceCollector& collector) const
{
    for (MenuScript kind : kMenuScriptOrder)
        collector.Collect(m_scripts[kind]);
    for (const scripts::CInputField& field : m_arrFields)
        collector.Collect(field.GetScript());
}

} // namespace tw::customdisplay
