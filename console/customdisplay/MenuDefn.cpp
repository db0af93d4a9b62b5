/*
 * Implements the parts of a menu option that work on its whole content: comparison, clearing, the
 * field list and include expansion. The scripts sit in one array indexed by MenuScript, which lets
 * loops treat them alike. Fields are looked up by their code, and codes need not be unique, so the
 * lookups go through the entire list.
 */
#include "console/customdisplay/MenuDefn.h"

#include "console/scripts/IncludeResolver.h"
#include "console/scripts/InputFieldTypes.h"
#include "console/scripts/LineValues.h"

#include <algorithm>

namespace tw::customdisplay {

CMenuDefn::CMenuDefn()
    : m_scripts(MenuTemplates())
{
}

// The results of script analysis (has-code flags, editable list codes) are not compared. The field
// counts are checked first, which keeps the pairwise loop at the end within both lists.
bool CMenuDefn::IsEqual(const CMenuDefn& other) const
{
    if (m_nPopup != other.m_nPopup || m_nPosition != other.m_nPosition || m_nEnableMode != other.m_nEnableMode
        || m_bConfirm != other.m_bConfirm || m_bDefault != other.m_bDefault || m_bDropEntry != other.m_bDropEntry
        || m_bHasHelp != other.m_bHasHelp || m_bPreserveMenu != other.m_bPreserveMenu
        || m_strEnableCondition != other.m_strEnableCondition || m_strIcon != other.m_strIcon
        || m_strTitle != other.m_strTitle || m_seals != other.m_seals || m_initSeals != other.m_initSeals
        || !scripts::LinesEqualNoCase(m_arrAccess, other.m_arrAccess) || m_arrFields.size() != other.m_arrFields.size())
        return false;
    for (int i = 0; i < MenuScriptCount; ++i)
        if (!scripts::LinesEqualNoCase(m_scripts[std::size_t(i)], other.m_scripts[std::size_t(i)]))
            return false;
    for (std::size_t i = 0; i < m_arrFields.size(); ++i)
        if (!m_arrFields[i].IsEqual(other.m_arrFields[i]))
            return false;
    return true;
}

// Fields, seals and flags stay as they are; the preserve flag keeps its old value until
// UpdatePreserveFlag runs.
void CMenuDefn::ClearTexts()
{
    m_arrAccess.clear();
    for (QStringList& lines : m_scripts)
        lines.clear();
}

// Setting the pre-processing script does not update the flag, so this has to be called after a
// change. It also clears the flag when no line matches.
void CMenuDefn::UpdatePreserveFlag()
{
    const QStringList& pre = m_scripts[MenuPre];
    m_bPreserveMenu = std::any_of(
        pre.begin(), pre.end(), [](const QString& line) { return line.contains(QStringLiteral("{{PRESERVE_MENU")); });
}

void CMenuDefn::AddField(const scripts::CInputField& field, bool atStart)
{
    // Inserting can move the stored fields, so references from GetField do not outlast this call.
    m_arrFields.insert(atStart ? m_arrFields.begin() : m_arrFields.end(), field);
}

void CMenuDefn::GetFieldTags(QStringList& tags, QStringList& codes) const
{
    tags.clear();
    codes.clear();
    for (const scripts::CInputField& field : m_arrFields) {
        if (field.GetTag().isEmpty())
            continue;
        tags.append(field.GetTag());
        codes.append(field.GetCode());
    }
}

void CMenuDefn::GetFieldPages(QStringList& pages) const
{
    pages.clear();
    for (const scripts::CInputField& field : m_arrFields)
        if (!pages.contains(field.GetPage()))
            pages.append(field.GetPage());
    if (pages.isEmpty())
        pages.append(QString());
}

void CMenuDefn::RemoveControl(const QString& code)
{
    std::erase_if(m_arrFields, [&](const scripts::CInputField& field) { return field.GetCode() == code; });
}

bool CMenuDefn::ReplaceField(const scripts::CInputField& field, const QString& code)
{
    bool replaced = false;
    for (scripts::CInputField& own : m_arrFields) {
        if (own.GetCode() != code)
            continue;
        own.CopyFrom(field);
        replaced = true;
    }
    return replaced;
}

void CMenuDefn::ApplyLabelTexts(QStringList& codes, QStringList& texts)
{
    for (scripts::CInputField& field : m_arrFields) {
        if (field.GetType() != scripts::CInputFieldTypes::kNone)
            continue;
        // Taking the last match and removing it lets fields with equal codes use up the entries
        // from the back: with codes AA, BB, AA and texts x, y, z the first AA label gets z, the
        // next one x.
        const qsizetype index = codes.lastIndexOf(field.GetCode());
        if (index < 0 || index >= texts.size())
            continue;
        field.SetTitle(texts[index]);
        codes.removeAt(index);
        texts.removeAt(index);
    }
}

bool CMenuDefn::ExpandIncludes(const scripts::CIncludeResolver& resolver, const QString& category)
{
    bool resolved = true;
    // Expand stands left of the && so that it still runs after an earlier failure; the other way
    // round the remaining scripts would be skipped.
    for (MenuScript kind : kMenuScriptOrder)
        resolved = resolver.Expand(category, m_strTitle, m_scripts[kind]) && resolved;
    for (scripts::CInputField& field : m_arrFields)
        resolved = resolver.Expand(category, field.GetTitle(), field.GetScript()) && resolved;
    return resolved;
}

} // namespace tw::customdisplay
