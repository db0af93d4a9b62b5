/*
 * Copies, compares, fills and searches one custom display, whose state is in two parts: the text
 * held by the base entry and the parsed members in Data. The lookups that fill the caller's lists
 * clear them first, and lists filled together match by position. GetColumnTitlesAll is the one
 * lookup here that also reads the entry's text. Flags and tags derived from other members are not
 * kept up by every setter, so the code that changes a source must see to them.
 */
#include "console/customdisplay/CusDspDef.h"

#include "console/scripts/IncludeResolver.h"
#include "console/scripts/InputFieldTypes.h"
#include "console/scripts/LineValues.h"

#include <algorithm>

namespace tw::customdisplay {
namespace {

// Guards every popup accessor before the cast to an unsigned index, where -1 would become a huge
// number.
bool validPopup(int index)
{
    return index >= 0 && index < CCusDspDef::kPopupCount;
}

template <class T> bool pairwiseEqual(const std::vector<T>& left, const std::vector<T>& right)
{
    // With both ends given, lists of different length are unequal and neither is read past its
    // end. The order counts: the same columns in another order differ.
    return std::equal(
        left.begin(), left.end(), right.begin(), right.end(), [](const T& a, const T& b) { return a.IsEqual(b); });
}

} // namespace

CCusDspDef::CCusDspDef() = default;

void CCusDspDef::CopyFrom(const CCusDspDef& other)
{
    if (this == &other)
        return;
    // The text lives in the base entry, outside Data, and needs its own copy step. Data is copied
    // whole, so a new member there is taken along without a change here.
    CopyText(other);
    m_d = other.m_d;
}

bool CCusDspDef::IsEqual(const CCusDspDef& other) const
{
    const Data& a = m_d;
    const Data& b = other.m_d;
    using scripts::LinesEqualNoCase;
    // Unlike the copy, this list is kept by hand: a new stored member in Data must be added here
    // or a change to it goes unnoticed.
    if (!(a.font == b.font) || a.customAppearance != b.customAppearance || a.alternateBars != b.alternateBars
        || a.fillBackground != b.fillBackground || a.gridLines != b.gridLines || a.extraRowHeight != b.extraRowHeight
        || a.rowsPerBar != b.rowsPerBar || a.backgroundColour != b.backgroundColour || a.textColour != b.textColour
        || a.gridLineColour != b.gridLineColour || a.cacheEnabled != b.cacheEnabled || a.cacheDays != b.cacheDays
        || a.cacheFields != b.cacheFields || a.dataSource != b.dataSource || a.dropTarget != b.dropTarget
        || a.editable != b.editable || a.customCodeFile != b.customCodeFile || a.folder != b.folder
        || a.title != b.title || a.refreshInterval != b.refreshInterval || a.serviceDisplay != b.serviceDisplay
        || a.allowMultipleCopies != b.allowMultipleCopies || a.popupTitles != b.popupTitles
        || a.popupAccess != b.popupAccess)
        return false;
    if (!LinesEqualNoCase(a.dropDisplays, b.dropDisplays) || !LinesEqualNoCase(a.access, b.access)
        || !LinesEqualNoCase(a.description, b.description) || !LinesEqualNoCase(a.startupHelp, b.startupHelp)
        || !LinesEqualNoCase(a.serviceHelp, b.serviceHelp) || !LinesEqualNoCase(a.autostartTitles, b.autostartTitles))
        return false;
    // All fifteen scripts are compared line by line without case, so a change of case alone leaves
    // the displays equal.
    for (std::size_t i = 0; i < a.scripts.size(); ++i)
        if (!LinesEqualNoCase(a.scripts[i], b.scripts[i]))
            return false;
    return pairwiseEqual(a.columns, b.columns) && pairwiseEqual(a.layouts, b.layouts) && pairwiseEqual(a.menus, b.menus)
        && pairwiseEqual(a.fields, b.fields);
}

void CCusDspDef::InitNew(const QString& userName, const QDateTime& now)
{
    m_d.title = QStringLiteral("<New Custom Display>");
    m_d.description = QStringList { QStringLiteral("<body>"),
        QStringLiteral("<p>Created %1 by %2</p>").arg(now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), userName),
        QStringLiteral("</body>") };
    m_d.columns.clear();
    // Counts from 1 because InitNumbered makes the letter from the number: the codes run from AA
    // to AE.
    for (int n = 1; n <= 5; ++n) {
        CColumnDefn column;
        column.InitNumbered(n);
        m_d.columns.push_back(column);
    }
    m_d.scripts = DisplayTemplates();
    m_d.menus.clear();
    m_d.layouts.clear();
}

int CCusDspDef::FindDefaultMenu() const
{
    // Several options may carry the flag, and the first wins: flags 0, 1, 1 give index 1.
    const auto found = std::find_if(
        m_d.menus.begin(), m_d.menus.end(), [](const CMenuDefn& menu) { return menu.GetDefault() != 0; });
    return found == m_d.menus.end() ? -1 : int(found - m_d.menus.begin());
}

QString CCusDspDef::GetMenuPopupTitle(int index) const
{
    return validPopup(index) ? m_d.popupTitles[std::size_t(index)] : QString();
}

QStringList CCusDspDef::GetMenuPopupAccess(int index) const
{
    return validPopup(index) ? m_d.popupAccess[std::size_t(index)] : QStringList();
}

void CCusDspDef::SetMenuPopupTitle(int index, const QString& title)
{
    if (validPopup(index))
        m_d.popupTitles[std::size_t(index)] = title;
}

void CCusDspDef::SetMenuPopupAccess(int index, const QStringList& lines)
{
    if (validPopup(index))
        m_d.popupAccess[std::size_t(index)] = lines;
}

void CCusDspDef::AddMenuPopupAccessLine(int index, const QString& line)
{
    if (validPopup(index))
        m_d.popupAccess[std::size_t(index)].append(line);
}

void CCusDspDef::SetPreScript(const QStringList& lines)
{
    m_d.scripts[PreScript] = lines;
    // The autostart titles and window tags come from these lines; without this step they would
    // still describe the previous script.
    DeriveStartTags(lines);
}

void CCusDspDef::GetColumnTags(QStringList& tags, QStringList& codes) const
{
    tags.clear();
    codes.clear();
    for (const CColumnDefn& column : m_d.columns) {
        // A column without a tag is left out of both lists, so tags[i] and codes[i] stay a pair,
        // but i is not the column's index.
        if (column.GetTag().isEmpty())
            continue;
        tags.append(column.GetTag());
        codes.append(column.GetFieldCode());
    }
}

void CCusDspDef::GetFieldTags(QStringList& tags, QStringList& codes) const
{
    tags.clear();
    codes.clear();
    for (const scripts::CInputField& field : m_d.fields) {
        if (field.GetTag().isEmpty())
            continue;
        tags.append(field.GetTag());
        codes.append(field.GetCode());
    }
}

bool CCusDspDef::GetLayoutColumnTitles(const QString& name, QStringList& titles) const
{
    titles.clear();
    const auto layout = std::find_if(m_d.layouts.begin(), m_d.layouts.end(),
        [&](const CCusDspLayout& candidate) { return candidate.GetName() == name; });
    if (layout == m_d.layouts.end())
        return true;
    bool all = true;
    // For "SV,AA,ZZ" with a column AA and none for ZZ, the titles are "Agent" and AA's title, and
    // the result is false. A missing column adds no title, so after false the titles no longer
    // match the codes by position.
    for (const QString& code : layout->GetCodes().split(QLatin1Char(','))) {
        if (code == QLatin1String(CCusDspLayout::kAgentCode)) {
            titles.append(QStringLiteral("Agent"));
            continue;
        }
        const auto column = std::find_if(m_d.columns.begin(), m_d.columns.end(),
            [&](const CColumnDefn& candidate) { return candidate.GetFieldCode() == code; });
        if (column == m_d.columns.end())
            all = false;
        else
            titles.append(column->GetTitle());
    }
    return all;
}

void CCusDspDef::GetColumnTitlesAll(QStringList& titles)
{
    titles.clear();
    // Must come before GetLines below, which needs the text as lines. It changes the entry, so
    // this lookup is not const.
    ExpandText();
    for (const CColumnDefn& column : m_d.columns)
        titles.append(column.GetTitle());
    // LoadFull releases the text, so a display loaded only by its header gives its titles here and
    // a fully loaded one through its columns. "201 " is four characters: "201 Host" gives "Host".
    for (const QString& line : GetLines())
        if (line.startsWith(QStringLiteral("201 ")))
            titles.append(line.mid(4));
}

void CCusDspDef::GetStartupFieldTexts(QStringList& codes, QStringList& titles, QStringList& values) const
{
    codes.clear();
    titles.clear();
    values.clear();
    for (const scripts::CInputField& field : m_d.fields) {
        // Skips the field before any of the three appends, so code, title and value keep the same
        // position.
        if (field.GetType() == scripts::CInputFieldTypes::kNone)
            continue;
        codes.append(field.GetCode());
        titles.append(field.GetTitle());
        values.append(field.GetValue());
    }
}

// The flags are stored, and SetDescription and AddDescriptionLine don't touch the display's own,
// so this has to run after the descriptions change.
void CCusDspDef::UpdateHelpFlags()
{
    m_d.hasDescription = !m_d.description.isEmpty();
    for (CMenuDefn& menu : m_d.menus)
        menu.SetHasHelp(!menu.GetDescription().isEmpty());
}

bool CCusDspDef::ExpandIncludes(const scripts::CIncludeResolver& resolver)
{
    const QString category = QString::fromLatin1(kCategory);
    bool resolved = resolver.Expand(category, m_d.title, m_d.startupHelp);
    // The call stands left of && so that it runs even after a failure; with the operands swapped,
    // one unresolved include would leave all later texts unexpanded.
    resolved = resolver.Expand(category, m_d.title, m_d.description) && resolved;
    for (DisplayScript kind : kDisplayScriptOrder)
        resolved = resolver.Expand(category, m_d.title, m_d.scripts[kind]) && resolved;
    for (CMenuDefn& menu : m_d.menus)
        resolved = menu.ExpandIncludes(resolver, category) && resolved;
    return resolved;
}

} // namespace tw::customdisplay
