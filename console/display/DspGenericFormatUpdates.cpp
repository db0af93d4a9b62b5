// The update lists of menu options on a custom display.

#include "console/display/DspGenericFormat.h"

#include "console/display/DspReplyText.h"

namespace tw::display {
namespace dsp_generic_format_updates {

// The third character separates the two line forms: "AB=5" selects entries by a cell's text, while
// "AB 5" supplies a value.
bool codeThen(QStringView line, bool (*third)(QChar))
{
    return line.size() >= 3 && IsCodeLetter(line[0]) && IsCodeLetter(line[1]) && third(line[2]);
}

bool isEquals(QChar c)
{
    return c == u'=';
}

} // namespace dsp_generic_format_updates

void CDspGenericFormat::UpdateEntries(std::unique_ptr<CDspUpdateLists> lists, const QStringList& agentNames)
{
    if (!lists)
        return;
    // The order matters: deletes go first, so the changes find only surviving entries, and new
    // entries come last, so nothing in the same set of lists can delete or change them.
    applyDeletes(lists->deletes);
    applyChangesByNumber(lists->changesByNumber);
    applyChangesByMatch(lists->changesByMatch);
    applyNewEntries(lists->newEntries, agentNames);
    // Deleted entries leave the index too, not only when entries were added.
    RebuildIndex();
}

void CDspGenericFormat::setFields(CDspEntry& entry, const std::vector<Field>& fields)
{
    QString icon;
    for (const Field& field : fields) {
        // "SV" gets no special treatment here, so it leaves cell 0 alone and has an effect only if
        // the definition maps that code.
        const std::uint32_t position = GetColumnOfCode(field.code);
        if (position != kNoColumn)
            entry.SetCellText(GetFirstMappedCell() + int(position), applyIconRule(field.value, icon));
    }
}

void CDspGenericFormat::applyDeletes(const QStringList& lines)
{
    using namespace dsp_generic_format_updates;
    for (const QString& line : lines) {
        if (codeThen(line, isEquals)) {
            const std::uint32_t position = GetColumnOfCode(QStringView(line).first(2));
            if (position == kNoColumn)
                continue;
            // The matching numbers are collected before the first removal, so the search never
            // runs over a list that is being changed.
            QList<std::uint32_t> numbers;
            FindEntriesByCellText(int(position), QStringView(line).sliced(3), numbers);
            for (const std::uint32_t number : numbers)
                RemoveEntryByNumber(number);
        } else {
            // Any line not in the "XX=" form is read as an entry number, so "17" removes entry 17.
            RemoveEntryByNumber(std::uint32_t(ReadDecimal(line)));
        }
    }
}

void CDspGenericFormat::applyChangesByNumber(const QStringList& lines)
{
    using namespace dsp_generic_format_updates;
    bool numbered = false;
    std::uint32_t number = 0;
    std::vector<Field> fields;
    for (const QString& line : lines) {
        if (line.size() < 3)
            continue;
        // The whole list describes one change. Fields before and after the "99 " line all go to
        // that entry, and if several such lines occur the last number wins.
        if (line.startsWith(u"99 ")) {
            numbered = true;
            number = std::uint32_t(ReadDecimal(QStringView(line).sliced(3)));
        } else if (codeThen(line, IsBlank)) {
            fields.push_back({ QStringView(line).first(2), QStringView(line).sliced(3) });
        }
    }
    if (!numbered)
        return;
    if (CDspEntry* entry = FindEntryByNumber(number))
        setFields(*entry, fields);
}

void CDspGenericFormat::applyChangesByMatch(const QStringList& lines)
{
    using namespace dsp_generic_format_updates;
    const QString* match = nullptr;
    std::vector<Field> fields;
    for (const QString& line : lines) {
        if (codeThen(line, isEquals))
            match = &line;
        else if (codeThen(line, IsBlank))
            fields.push_back({ QStringView(line).first(2), QStringView(line).sliced(3) });
    }
    if (match == nullptr)
        return;
    const std::uint32_t position = GetColumnOfCode(QStringView(*match).first(2));
    if (position == kNoColumn)
        return;
    QList<std::uint32_t> numbers;
    FindEntriesByCellText(int(position), QStringView(*match).sliced(3), numbers);
    // Works from numbers found beforehand, because a change may overwrite the very text that was
    // matched, as with "AB=1" followed by "AB 2". The lookup is repeated for each number and a
    // missing entry is passed over.
    for (const std::uint32_t number : numbers)
        if (CDspEntry* entry = FindEntryByNumber(number))
            setFields(*entry, fields);
}

void CDspGenericFormat::applyNewEntries(const QStringList& lines, const QStringList& agentNames)
{
    using namespace dsp_generic_format_updates;
    qsizetype agent = -1;
    QStringView agentName;
    std::vector<Field> fields;
    for (const QString& line : lines) {
        if (line == u"@") {
            // "SV web1", "AB 5", "@" adds one entry if web1 is in agentNames. An unknown or absent
            // agent leaves -1 and the block is dropped, as are lines after the last "@".
            if (agent >= 0) {
                CDspEntry* entry = newPlainEntry(std::uint32_t(agent));
                entry->SetCellText(0, agentName);
                setFields(*entry, fields);
                AddEntry(entry);
            }
            // Cleared after a dropped block too, or its fields would leak into the next entry.
            agent = -1;
            agentName = QStringView();
            fields.clear();
        } else if (codeThen(line, IsBlank)) {
            if (QStringView(line).first(2) == u"SV") {
                agentName = QStringView(line).sliced(3);
                agent = agentNames.indexOf(agentName.toString());
            } else {
                fields.push_back({ QStringView(line).first(2), QStringView(line).sliced(3) });
            }
        }
    }
}

} // namespace tw::display
