/*
 * Holds access profiles in memory and moves them between definition-file lines and the profile
 * editor. Parsing swaps in a whole new list, or leaves the old one when digests are unavailable;
 * writing computes each checksum afresh. The kind given at construction reaches the base class and
 * decides whether lines are parsed as the master's. New and Edit let the editor work on a local
 * copy, so the list changes only after OK.
 */
#include "console/access/AccessProfiles.h"

#include "console/access/AccessEntries.h"
#include "console/access/AccessFileLines.h"
#include "console/access/AccessProfileEditor.h"
#include "console/access/AccountDigest.h"
#include "console/definitions/DefinitionServices.h"

#include "common/net/Md5Digest.h"

#include <algorithm>

namespace tw::access {
namespace {

// The checksum is taken from the title and privilege string being written, so an edited profile
// needs no separate step to bring it up to date.
void writeProfile(const CAccessProfile& p, QStringList& lines, qsizetype& index)
{
    WriteFieldLine(100, p.GetTitle(), lines, index);
    WriteFieldLine(101, p.GetPrivilegeString(), lines, index);
    WriteFieldLine(102, EntryChecksum(p.GetTitle(), p.GetPrivilegeString()), lines, index);
    WriteFieldLine(104, std::uint32_t(p.IsEnabled()), lines, index);
    for (const QString& token : p.GetTokens())
        WriteFieldLine(103, token, lines, index);
    definitions::CDefinitionList::AppendLine(QLatin1StringView(CAccessProfiles::kKind.endMarker), lines, index);
}

} // namespace

CAccessProfiles::CAccessProfiles(definitions::CDefinitionServices& services, std::uint32_t kind)
    : CDefinitionList(services, kind == definitions::kMasterProfiles ? kMasterKind : kKind)
{
}

bool CAccessProfiles::ParseLines(definitions::DefinitionLoadProgress*, const QStringList& lines)
{
    try {
        // The assignment happens only once the parser has returned a complete list, so a throw
        // leaves m_profiles untouched.
        m_profiles = ParseAccessProfiles(lines, Info().kind == definitions::kMasterProfiles, Contents(), FileName());
    } catch (const net::DigestUnavailable& unavailable) {
        // The profiles stay as they were: none of the lines can be checked.
        LogUncheckedEntries(Contents(), FileName(), QString::fromStdString(unavailable.what()));
        SetValid(false);
        return false;
    }
    // Titles are read back from the stored list, so the log is given the profiles that were kept
    // rather than those in the file.
    QStringList accepted;
    GetTitles(accepted);
    return LogLoaded(Contents(), accepted);
}

void CAccessProfiles::Serialize(const QStringList& titles, QStringList& lines) const
{
    WriteFileLines(lines, Contents(), QString(), [&](qsizetype& index) {
        // Walking the list rather than the selection keeps the list's order on output and passes
        // over selected titles that match no profile.
        for (const CAccessProfile& profile : m_profiles)
            if (titles.contains(profile.GetTitle()))
                writeProfile(profile, lines, index);
    });
}

void CAccessProfiles::SerializeAll(QStringList& lines) const
{
    QStringList titles;
    GetTitles(titles);
    Serialize(titles, lines);
}

void CAccessProfiles::DescribeEntries(QList<definitions::EntryFacts>& facts) const
{
    facts.clear();
    for (const CAccessProfile& profile : m_profiles)
        facts.append({ profile.GetTitle(), QString(), {} });
}

// The pointer refers into the vector, so it must not be kept across Add, Remove or a reload.
const CAccessProfile* CAccessProfiles::Find(const QString& title) const
{
    const int index = IndexOf(title);
    return index < 0 ? nullptr : &m_profiles[std::size_t(index)];
}

int CAccessProfiles::IndexOf(const QString& title) const
{
    for (std::size_t i = 0; i < m_profiles.size(); ++i)
        if (definitions::SameTitle(kKind, m_profiles[i].GetTitle(), title))
            return int(i);
    return -1;
}

void CAccessProfiles::Replace(const QString& title, const CAccessProfile& profile)
{
    const int index = IndexOf(title);
    if (index >= 0)
        m_profiles[std::size_t(index)] = profile;
}

// Removes each profile whose title matches, whereas Replace changes the first match and keeps its
// position.
void CAccessProfiles::Remove(const QString& title)
{
    std::erase_if(
        m_profiles, [&](const CAccessProfile& p) { return definitions::SameTitle(kKind, p.GetTitle(), title); });
}

int CAccessProfiles::GetTitles(QStringList& titles) const
{
    titles.clear();
    for (const CAccessProfile& profile : m_profiles)
        titles.append(profile.GetTitle());
    return int(titles.size());
}

AccessProfileEditor* CAccessProfiles::Editor() const
{
    // The look-up uses kKind even for a list of the master kind, as the editor is registered under
    // kUserProfiles.
    return GetServices().EditorOrLog<AccessProfileEditor>(kKind.kind, Contents(), kKind.editorName);
}

bool CAccessProfiles::New()
{
    AccessProfileEditor* editor = Editor();
    if (!editor)
        return false;
    QStringList titles;
    GetTitles(titles);
    CAccessProfile profile;
    profile.InitNew();
    if (!editor->Run(profile, true, titles))
        return false;
    Add(profile);
    return true;
}

bool CAccessProfiles::Edit(const QString& title)
{
    AccessProfileEditor* editor = Editor();
    const CAccessProfile* stored = Find(title);
    if (!editor || !stored)
        return false;
    QStringList titles;
    GetTitles(titles);
    CAccessProfile profile = *stored;
    if (!editor->Run(profile, false, titles))
        return false;
    // The old title locates the entry, because the editor may have changed the title in the copy.
    Replace(title, profile);
    return true;
}

} // namespace tw::access
