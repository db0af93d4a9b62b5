/*
 * Keeps the displays in one vector that loading fills, the editors change and the writers walk.
 * Both ways of loading shown here end in the same block parser, which scans just the header of
 * each display, so work that needs the whole display has to complete it first, as Edit does on its
 * copy. Lookups by title go through IndexOf, so a title shared by several entries leads to the
 * first of them. Pointers from Find point into the vector and must not be kept across adding,
 * removing, sorting or parsing.
 */
#include "console/customdisplay/CusDspList.h"

#include "common/text/BlockStringArray.h"
#include "console/connections/WireTexts.h"
#include "console/customdisplay/CustomDisplayWizard.h"
#include "console/definitions/DefinitionServices.h"
#include "console/scripts/IncludeResolver.h"

#include <QSet>

#include <algorithm>
#include <cstring>
#include <utility>

namespace tw::customdisplay {
namespace {

// The length of the folder's sort prefix: "{x}" or "{xyz}", else 0.
qsizetype prefixLength(const QString& folder)
{
    // "{a}Net" gives 3 and "{abc}Net" gives 5, but "{ab}Net" gives 0, as its closing brace is at
    // index 3.
    if (!folder.startsWith(QLatin1Char('{')))
        return 0;
    if (folder.size() >= 3 && folder[2] == QLatin1Char('}'))
        return 3;
    if (folder.size() >= 5 && folder[4] == QLatin1Char('}'))
        return 5;
    return 0;
}

} // namespace

CCusDspList::CCusDspList(definitions::CDefinitionServices& services, const scripts::CIncludeResolver& includes)
    : CDefinitionList(services, kKind)
    , m_includes(includes)
{
}

bool CCusDspList::LoadBuffered(definitions::DefinitionLoadProgress* progress, QString& error)
{
    text::CBlockStringArray buffer;
    // The read fills a local buffer and the entries are not cleared before ParseLines, so a
    // failure here leaves them alone.
    if (!LoadUserFileBuffer(buffer, Contents(), FileName(), error))
        return false;
    ParseLines(progress, buffer);
    return true;
}

bool CCusDspList::ParseLines(definitions::DefinitionLoadProgress* progress, const QStringList& lines)
{
    text::CBlockStringArray buffer;
    buffer.SetArray(connections::ToWireTexts(lines));
    ParseLines(progress, buffer);
    return true;
}

void CCusDspList::ParseLines(definitions::DefinitionLoadProgress* progress, const text::CBlockStringArray& lines)
{
    m_arrEntries.clear();
    QStringList titles;
    const std::size_t count = lines.GetCount();
    const auto isData = [&](std::size_t i) {
        const char* line = lines.GetChars(i);
        return line[0] != '\0' && line[0] != '#';
    };
    // The whole line must equal the marker, so a text line such as "101 @D@" does not end a
    // display.
    const auto isEnd = [&](std::size_t i) { return std::strcmp(lines.GetChars(i), Info().endMarker) == 0; };
    // One buffer sized for the whole file, reused for every display.
    text::CBlockStringArray entry;
    std::size_t first = 0;
    while (first < count) {
        // The block runs from first up to, but not including, the marker at end. For "#", "101 A",
        // "@D@" that is 0 to 2 with one data line, and the next block starts at 3.
        std::size_t end = first;
        std::size_t dataLines = 0;
        for (; end < count && !isEnd(end); ++end)
            dataLines += isData(end) ? 1 : 0;
        if (end == count)
            break; // a block without its "@D@" is dropped
        ReportLine(progress, qsizetype(end), qsizetype(count));
        if (dataLines > 0) {
            // dataLines is exactly the number of AddBlock calls below, since both loops use
            // isData; the character count of the whole file is an upper bound for the text of one
            // block.
            entry.Allocate(dataLines, lines.GetTotalChars());
            for (std::size_t i = first; i < end; ++i)
                if (isData(i))
                    entry.AddBlock(lines.GetChars(i));
            CCusDspDef& display = m_arrEntries.emplace_back();
            display.SetTextFromBuffer(entry);
            display.ScanHeader(entry);
            titles.append(display.GetTitle());
        }
        first = end + 1;
    }
    ReportLine(progress, qsizetype(count), qsizetype(count));
    m_bLoaded = true;
    LogLoaded(Contents(), titles);
}

void CCusDspList::WriteDefinitions(
    const QStringList& titles, QStringList& lines, const QString& contents, const QString& product) const
{
    const QSet<QString> selected(titles.begin(), titles.end());
    WriteFileLines(lines, contents, product, [&](qsizetype& index) {
        for (const CCusDspDef& display : m_arrEntries) {
            if (!selected.contains(display.GetTitle()))
                continue;
            // Checked once per display, ahead of its block: with a preSize of 1000, 499 free lines
            // make the list grow by 1000, while 500 do not.
            if (lines.size() - index < Info().preSize / 2)
                lines.resize(lines.size() + Info().preSize);
            display.WriteBlock(lines, index);
        }
        WriteSeparator(lines, index);
        WriteSeparator(lines, index);
    });
}

void CCusDspList::SerializeAll(QStringList& lines) const
{
    QStringList titles;
    GetTitles(titles);
    // Each entry is written once, even when several share a title, because the titles only serve
    // as a membership test.
    WriteDefinitions(titles, lines, Contents(), Contents());
}

void CCusDspList::DescribeEntries(QList<definitions::EntryFacts>& facts) const
{
    facts.clear();
    for (const CCusDspDef& display : m_arrEntries)
        facts.append({ display.GetTitle(), display.GetFolder(), display.GetAccess() });
}

CCusDspDef* CCusDspList::Find(const QString& title)
{
    const int index = IndexOf(title);
    return index < 0 ? nullptr : &m_arrEntries[std::size_t(index)];
}

int CCusDspList::IndexOf(const QString& title) const
{
    const auto found = std::find_if(m_arrEntries.begin(), m_arrEntries.end(),
        [&](const CCusDspDef& display) { return display.GetTitle() == title; });
    return found == m_arrEntries.end() ? -1 : int(found - m_arrEntries.begin());
}

void CCusDspList::Replace(const QString& title, const CCusDspDef& display)
{
    // The lookup uses the title passed in, not the one in display, so a renamed display keeps its
    // place in the list.
    if (CCusDspDef* stored = Find(title))
        stored->CopyFrom(display);
}

void CCusDspList::Remove(const QString& title)
{
    const int index = IndexOf(title);
    if (index >= 0)
        m_arrEntries.erase(m_arrEntries.begin() + index);
}

void CCusDspList::SortByTitle()
{
    std::stable_sort(m_arrEntries.begin(), m_arrEntries.end(),
        [](const CCusDspDef& a, const CCusDspDef& b) { return a.GetTitle() < b.GetTitle(); });
}

int CCusDspList::GetTitles(QStringList& titles) const
{
    titles.clear();
    for (const CCusDspDef& display : m_arrEntries)
        titles.append(display.GetTitle());
    return int(titles.size());
}

void CCusDspList::GetFolders(QStringList& folders) const
{
    folders.clear();
    for (const CCusDspDef& display : m_arrEntries)
        folders.append(display.GetFolder());
}

void CCusDspList::GetTitlesByFolder(QStringList& titles) const
{
    // Each key keeps its title: a title may itself begin like a prefix.
    QList<std::pair<QString, QString>> keys;
    // Folder "{b}Disks" and title "Alpha" give the key "{b}Alpha", which sorts after "{a}Zeta". A
    // plain "Memory" comes before both, since "{" follows the ASCII letters.
    for (const CCusDspDef& display : m_arrEntries)
        keys.append(
            { display.GetFolder().left(prefixLength(display.GetFolder())) + display.GetTitle(), display.GetTitle() });
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    titles.clear();
    for (const auto& key : std::as_const(keys))
        titles.append(key.second);
}

void CCusDspList::GetAllColumnTitles(QStringList& titles)
{
    titles.clear();
    QStringList columns;
    for (CCusDspDef& display : m_arrEntries) {
        display.GetColumnTitlesAll(columns);
        titles.append(columns);
    }
    std::stable_sort(titles.begin(), titles.end());
    titles.removeDuplicates();
}

void CCusDspList::ResetEntries()
{
    for (CCusDspDef& display : m_arrEntries)
        display.LoadFull();
}

bool CCusDspList::CheckAll(int source)
{
    bool resolved = true;
    // CheckDisplay stands left of the && so that it still runs for later displays after one has
    // failed; the other way round they would be skipped.
    for (CCusDspDef& display : m_arrEntries)
        resolved = CheckDisplay(display, source) && resolved;
    return resolved;
}

bool CCusDspList::CheckDisplay(CCusDspDef& display, int source) const
{
    // SetSource acts on a copy, which leaves the shared resolver with its own source.
    scripts::CIncludeResolver resolver = m_includes;
    resolver.SetSource(source);
    return display.ExpandIncludes(resolver);
}

CustomDisplayWizard* CCusDspList::Wizard() const
{
    return GetServices().EditorOrLog<CustomDisplayWizard>(kKind.kind, Contents(), kKind.editorName);
}

bool CCusDspList::New()
{
    CustomDisplayWizard* wizard = Wizard();
    if (!wizard)
        return false;
    QStringList titles;
    GetTitles(titles);
    // The wizard fills a separate display, so cancelling leaves the list as it was.
    CCusDspDef display;
    display.InitNew(GetServices().GetSessionUserName(), GetServices().Now());
    if (!wizard->Run(display, true, titles))
        return false;
    Add(display);
    return true;
}

bool CCusDspList::Edit(const QString& title)
{
    CustomDisplayWizard* wizard = Wizard();
    CCusDspDef* stored = Find(title);
    if (!wizard || !stored)
        return false;
    QStringList titles;
    GetTitles(titles);
    // The wizard works on a copy, so the stored entry stays untouched until the edit is accepted.
    // The copy is completed first because the stored one may have just its header scanned.
    CCusDspDef display(*stored);
    display.LoadFull();
    if (!wizard->Run(display, false, titles))
        return false;
    Replace(title, display);
    return true;
}

} // namespace tw::customdisplay
