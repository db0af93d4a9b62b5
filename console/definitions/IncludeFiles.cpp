/*
 * Holds include files in file order and turns them into lines and back through one field table, so
 * reading and writing agree on the codes. Parsing fills a scratch record until the end marker
 * closes it; both serialising calls end in SerializeSome. New and Edit let the dialog work on a
 * separate record and change the store only after OK.
 */
#include "console/definitions/IncludeFiles.h"

#include "console/definitions/DefinitionServices.h"
#include "console/definitions/IncludeFileEditor.h"

#include <QSet>

#include <algorithm>

namespace tw::definitions {
namespace include_files {

// Row order is the order of the written lines. On reading, a repeated 101 replaces the title, but
// each 102 and 103 appends, so a record must be cleared before it is reused for the next block.
FieldTable<CIncludeFile> fields()
{
    FieldTable<CIncludeFile> table;
    table.Text(101, &CIncludeFile::GetTitle, &CIncludeFile::SetTitle)
        .Lines(102, &CIncludeFile::GetLines, &CIncludeFile::AddLine)
        .Lines(103, &CIncludeFile::GetAccess, &CIncludeFile::AddAccess);
    return table;
}

} // namespace include_files

CIncludeFiles::CIncludeFiles(CDefinitionServices& services)
    : CDefinitionList(services, kKind)
    , m_fields(include_files::fields())
{
}

bool CIncludeFiles::ParseLines(DefinitionLoadProgress* progress, const QStringList& lines)
{
    m_entries.clear();
    CIncludeFile current;
    ForEachContentLine(progress, lines, CommentLines::Any, [&](const QString& line) {
        // "101 A", "102 x", "@" give one entry A with the line x. A text line "@" is stored as
        // "102 @" and cannot end the block. Clearing also after an untitled block keeps its lines
        // out of the next entry.
        if (line == QLatin1String("@")) {
            if (!current.GetTitle().isEmpty())
                m_entries.push_back(current);
            current.Clear();
            return;
        }
        QString value;
        const int code = ReadField(line, value);
        m_fields.Read(current, code, value);
    });
    // Set whatever the lines held, so a file without entries counts as loaded too.
    m_loaded = true;
    QStringList titles;
    GetTitles(titles);
    return LogLoaded(Contents(), titles);
}

// Selecting by title loses no duplicates: the loop in SerializeSome runs over the entries, so two
// with the same title are each written once.
void CIncludeFiles::SerializeAll(QStringList& lines) const
{
    QStringList titles;
    GetTitles(titles);
    SerializeSome(titles, lines, Contents());
}

void CIncludeFiles::DescribeEntries(QList<EntryFacts>& facts) const
{
    facts.clear();
    for (const CIncludeFile& file : m_entries)
        facts.append({ file.GetTitle(), QString(), file.GetAccess() });
}

void CIncludeFiles::SerializeSome(const QStringList& titles, QStringList& lines, const QString& product) const
{
    const QSet<QString> selected(titles.begin(), titles.end());
    WriteFileLines(lines, Contents(), product, [&](qsizetype& index) {
        for (const CIncludeFile& file : m_entries) {
            if (!selected.contains(file.GetTitle()))
                continue;
            m_fields.Write(file, lines, index);
            WriteRawLine(QLatin1StringView(Info().endMarker), lines, index);
        }
        WriteSeparator(lines, index);
        WriteSeparator(lines, index);
    });
}

// The pointer goes into the vector, so adding, removing or parsing entries can leave it dangling.
const CIncludeFile* CIncludeFiles::Find(const QString& title) const
{
    const auto it = std::find_if(m_entries.begin(), m_entries.end(),
        [&title](const CIncludeFile& file) { return SameTitle(kKind, file.GetTitle(), title); });
    return it == m_entries.end() ? nullptr : &*it;
}

CIncludeFile* CIncludeFiles::FindEntry(const QString& title)
{
    return const_cast<CIncludeFile*>(std::as_const(*this).Find(title));
}

// The entry keeps its place but takes the title inside `file`, which may differ from `title`.
void CIncludeFiles::Update(const QString& title, const CIncludeFile& file)
{
    if (CIncludeFile* entry = FindEntry(title))
        *entry = file;
}

// The returned store only signals success; the removed entries are not handed back.
CIncludeFiles* CIncludeFiles::Remove(const QString& title)
{
    if (!TitleExists(title))
        return nullptr;
    std::erase_if(m_entries, [&title](const CIncludeFile& file) { return SameTitle(kKind, file.GetTitle(), title); });
    return this;
}

int CIncludeFiles::GetTitles(QStringList& titles) const
{
    titles.clear();
    titles.reserve(qsizetype(m_entries.size()));
    for (const CIncludeFile& file : m_entries)
        titles.append(file.GetTitle());
    return int(titles.size());
}

bool CIncludeFiles::New()
{
    auto* editor = GetServices().EditorOrLog<IncludeFileEditor>(kKind.kind, Contents(), kKind.editorName);
    if (!editor)
        return false;
    QStringList titles;
    GetTitles(titles);
    CIncludeFile file;
    if (!editor->Run(file, true, titles))
        return false;
    // Add does not look for duplicates, so unique titles rest on the editor heeding the list it
    // was given.
    Add(file);
    return true;
}

bool CIncludeFiles::Edit(const QString& title)
{
    auto* editor = GetServices().EditorOrLog<IncludeFileEditor>(kKind.kind, Contents(), kKind.editorName);
    const CIncludeFile* entry = Find(title);
    if (!editor || !entry)
        return false;
    QStringList titles;
    GetTitles(titles);
    // A copy, so cancelling leaves the entry as it was.
    CIncludeFile file = *entry;
    if (!editor->Run(file, false, titles))
        return false;
    // Looked up by the old title: after renaming "a" to "b" the store still knows the entry as
    // "a".
    Update(title, file);
    return true;
}

} // namespace tw::definitions
