/*
 * Replaces include lines in place by the contents of named include files. Expansion asks Find for
 * each name, and Find relies on Lookup and adds the error entry when that fails. SourceFiles and
 * SourceText make the same choice from m_source, one giving the store and the other its label for
 * the log, so a new kind of source has to be added to both.
 */
#include "console/scripts/IncludeResolver.h"

#include "console/scripts/IncludeSources.h"

#include "console/core/LogFunctions.h"
#include "console/definitions/IncludeFiles.h"

namespace tw::scripts {
namespace {

// A null store counts as one without the name, so Lookup can chain stores that may be absent.
// `lines` is written only on a hit, and an empty file is still a hit.
bool findIn(const definitions::CIncludeFiles* files, const QString& name, QStringList& lines)
{
    const definitions::CIncludeFile* file = files ? files->Find(name) : nullptr;
    if (file)
        lines = file->GetLines();
    return file != nullptr;
}

} // namespace

CIncludeResolver::CIncludeResolver(
    const definitions::CIncludeFiles& ownFiles, const IncludeLibraries* libraries, const FavouriteIncludes* favourites)
    : m_ownFiles(ownFiles)
    , m_libraries(libraries)
    , m_favourites(favourites)
{
}

CIncludeResolver& CIncludeResolver::SetSource(int source)
{
    m_source = source;
    return *this;
}

bool CIncludeResolver::Expand(const QString& category, const QString& title, QStringList& lines) const
{
    return ExpandPrefix(QStringLiteral("#include "), category, title, lines);
}

bool CIncludeResolver::ExpandPrefix(
    const QString& prefix, const QString& category, const QString& title, QStringList& lines) const
{
    bool resolved = true;
    // The size is read again on each pass because the list grows while it is being walked.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!lines.at(i).startsWith(prefix))
            continue;
        QStringList included;
        if (!Find(lines.at(i).mid(prefix.size()).trimmed(), category, title, included)) {
            // A miss does not end the loop: the remaining lines are still expanded, and each
            // missing name gets its own error entry.
            resolved = false;
            continue;
        }
        if (included.isEmpty())
            continue;
        lines.removeAt(i);
        for (qsizetype j = 0; j < included.size(); ++j)
            lines.insert(i + j, included.at(j));
        // Steps over the inserted lines. With i = 4 and three lines inserted at 4 to 6, i becomes
        // 6 and the loop goes on at 7. Without this a file that includes itself would expand
        // forever.
        i += included.size() - 1;
    }
    return resolved;
}

const definitions::CIncludeFiles* CIncludeResolver::SourceFiles() const
{
    if (m_source == kOwnFiles)
        return &m_ownFiles;
    if (m_source == kFavourites)
        return m_favourites ? m_favourites->GetCachedIncludeFiles() : nullptr;
    return m_libraries && m_source < m_libraries->GetCount() ? m_libraries->GetIncludeFiles(m_source) : nullptr;
}

QString CIncludeResolver::SourceText() const
{
    if (m_source == kOwnFiles)
        return QStringLiteral("Own definitions");
    if (m_source == kFavourites)
        return QStringLiteral("Cached favorites");
    return m_libraries && m_source < m_libraries->GetCount() ? m_libraries->Describe(m_source) : QString();
}

bool CIncludeResolver::Lookup(const QString& name, QStringList& lines) const
{
    // The first hit wins, so the chosen source hides files of the same name elsewhere. When the
    // source is the user's own files, a miss searches them twice, which changes nothing.
    if (findIn(SourceFiles(), name, lines) || findIn(&m_ownFiles, name, lines))
        return true;
    for (int i = 0; m_libraries && i < m_libraries->GetCount(); ++i)
        if (findIn(m_libraries->GetIncludeFiles(i), name, lines))
            return true;
    lines.clear();
    return false;
}

bool CIncludeResolver::Find(
    const QString& name, const QString& category, const QString& title, QStringList& lines) const
{
    if (Lookup(name, lines))
        return true;
    LogError(QStringLiteral("Unable to find include file"),
        QStringList { QStringLiteral("Looking in .......: ") + SourceText(),
            QStringLiteral("Also looked in ...: All users + libraries"), QStringLiteral("For file .........: ") + name,
            QStringLiteral("Source category ..: ") + category, QStringLiteral("Source Title .....: ") + title });
    return false;
}

} // namespace tw::scripts
