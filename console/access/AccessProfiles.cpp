#include "console/access/AccessProfiles.h"

#include "console/access/AccessEntries.h"
#include "console/access/AccessFileLines.h"
#include "console/access/AccessProfileEditor.h"
#include "console/access/AccountDigest.h"
#include "console/definitions/DefinitionServices.h"

#include <algorithm>

namespace tw::access {
namespace {

bool sameTitle(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

void writeProfile(const CAccessProfile& p, QStringList& lines, qsizetype& index)
{
    WriteFieldLine(100, p.GetTitle(), lines, index);
    WriteFieldLine(101, p.GetPrivilegeString(), lines, index);
    WriteFieldLine(102, EntryChecksum(p.GetTitle(), p.GetPrivilegeString()), lines, index);
    WriteFieldLine(104, std::uint32_t(p.IsEnabled()), lines, index);
    for (const QString& token : p.GetTokens())
        WriteFieldLine(103, token, lines, index);
    definitions::CDefinitionList::AppendLine(QStringLiteral("@"), lines, index);
}

} // namespace

CAccessProfiles::CAccessProfiles(definitions::CDefinitionServices& services, std::uint32_t kind)
    : CDefinitionList(services)
    , m_kind(kind)
{
}

QString CAccessProfiles::ListTitle() const
{
    return QString::fromLatin1(kTitle);
}

QString CAccessProfiles::FileName() const
{
    return GetServices().Files().GetFileName(m_kind);
}

bool CAccessProfiles::Load(QString& error)
{
    QStringList lines;
    if (!LoadSystemFile(lines, ListTitle(), FileName(), error))
        return false;
    Parse(lines, m_kind == definitions::kMasterProfiles);
    return true;
}

bool CAccessProfiles::Save(QString& error)
{
    QStringList lines;
    SerializeAll(lines);
    return SaveSystemFile(lines, ListTitle(), FileName(), error);
}

void CAccessProfiles::Parse(const QStringList& lines, bool master)
{
    m_profiles = ParseAccessProfiles(lines, master, ListTitle(), FileName());
    QStringList accepted;
    GetTitles(accepted);
    LogLoaded(ListTitle(), accepted);
}

void CAccessProfiles::Serialize(const QStringList& titles, QStringList& lines) const
{
    qsizetype index = 0;
    WriteFileHeader(lines, index, ListTitle());
    for (const CAccessProfile& profile : m_profiles)
        if (titles.contains(profile.GetTitle()))
            writeProfile(profile, lines, index);
    WriteFileTrailer(lines, index, QString());
    lines.resize(index);
}

void CAccessProfiles::SerializeAll(QStringList& lines) const
{
    QStringList titles;
    GetTitles(titles);
    Serialize(titles, lines);
}

const CAccessProfile* CAccessProfiles::Find(const QString& title) const
{
    const int index = IndexOf(title);
    return index < 0 ? nullptr : &m_profiles[std::size_t(index)];
}

int CAccessProfiles::IndexOf(const QString& title) const
{
    for (std::size_t i = 0; i < m_profiles.size(); ++i)
        if (sameTitle(m_profiles[i].GetTitle(), title))
            return int(i);
    return -1;
}

void CAccessProfiles::Replace(const QString& title, const CAccessProfile& profile)
{
    const int index = IndexOf(title);
    if (index >= 0)
        m_profiles[std::size_t(index)] = profile;
}

void CAccessProfiles::Remove(const QString& title)
{
    std::erase_if(m_profiles, [&](const CAccessProfile& p) { return sameTitle(p.GetTitle(), title); });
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
    return GetServices().EditorOrLog<AccessProfileEditor>(definitions::kUserProfiles, ListTitle(), "access profile");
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
    Replace(title, profile);
    return true;
}

} // namespace tw::access
