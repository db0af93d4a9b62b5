/*
 * Turns text lines into display entries by way of a map from two-letter field codes to column
 * positions. For a live reply, NewData drops the agent's old entries and hands each line to
 * readLine; readField gathers values and colours by position until closeEntry writes them into a
 * new entry and resetParse clears the gathered state. That state holds views into the reply's
 * lines, so it must not outlive them. The cached and recorded loaders bypass it and fill entries
 * directly. BuildFieldCodeMap has to run first, since until then every code maps to kNoColumn.
 */
#include "console/display/DspGenericFormat.h"

#include "console/customdisplay/CusDspDef.h"
#include "console/display/DisplayAlarmRules.h"
#include "console/display/DspReplyText.h"
#include "console/display/IconNameTable.h"

#include <algorithm>

namespace tw::display {
namespace dsp_generic_format {

// Marks a gathered colour as present, so that black, whose value is 0, differs from no colour at
// all. closeEntry masks the bit off again.
constexpr std::uint32_t kColourSet = 0x80000000u;
constexpr std::size_t kValueBlock = 100;

bool startsWith(QStringView line, QStringView prefix)
{
    return line.startsWith(prefix, Qt::CaseSensitive);
}

} // namespace dsp_generic_format

CDspGenericFormat::CDspGenericFormat()
    : m_fieldCodeMap(std::make_unique<std::uint32_t[]>(kFieldKeyCount))
    , m_values(dsp_generic_format::kValueBlock)
    , m_iconValues(dsp_generic_format::kValueBlock)
    , m_cellBack(dsp_generic_format::kValueBlock)
    , m_cellText(dsp_generic_format::kValueBlock)
{
    std::fill_n(m_fieldCodeMap.get(), kFieldKeyCount, kNoColumn);
    SetFixedColumns(GenericColumnTable());
}

void CDspGenericFormat::BuildFieldCodeMap(const customdisplay::CCusDspDef& definition)
{
    // Wiped before filling, or codes of an earlier definition would still lead to columns.
    std::fill_n(m_fieldCodeMap.get(), kFieldKeyCount, kNoColumn);
    for (int i = 0; i < definition.GetColumnCount(); ++i) {
        const QString& code = definition.GetColumn(i).GetFieldCode();
        if (code.size() == 2)
            m_fieldCodeMap[FieldKey(UpperCode(code[0]), UpperCode(code[1]))] = std::uint32_t(i);
    }
}

std::uint32_t CDspGenericFormat::GetColumnOfCode(QStringView code) const
{
    if (code.size() != 2)
        return kNoColumn;
    const std::uint32_t position = m_fieldCodeMap[FieldKey(code[0], code[1])];
    // The map can hold positions from a definition with more columns than are mapped now, so each
    // one is checked against the current count. kNoColumn is the largest 32-bit value and fails
    // the same test.
    return position < std::uint32_t(GetMappedColumnCount()) ? position : kNoColumn;
}

void CDspGenericFormat::NewData(const DspReplyContext& context, const DspReply* reply)
{
    if (reply != nullptr && (context.agentCount <= 0 || reply->agent >= std::uint32_t(context.agentCount)))
        return;
    m_treeData.clear();
    if (reply == nullptr) {
        EndReply(context, 0, false);
        return;
    }
    RemoveAgentEntries(reply->agent);
    // The mark here and the purge after the loop must enclose the parse, because closeEntry
    // records history for this agent in between.
    MarkAgentHistory(reply->agent, 0);
    resetParse();
    m_treeMode = false;
    for (const QString& line : reply->lines)
        readLine(line, *reply, context);
    // Drops the views into the reply's lines. An entry that no closing "@" line ended is discarded
    // here too.
    resetParse();
    PurgeAgentHistory(reply->agent, 0);
    EndReply(context, reply->agent, true);
}

void CDspGenericFormat::readLine(QStringView line, const DspReply& reply, const DspReplyContext& context)
{
    using dsp_generic_format::startsWith;
    if (line.isEmpty())
        return;
    // Both tree markers are tested before the plain '@' case, which would otherwise take them as
    // the end of an entry. While tree mode is on, even "@" lines are stored as tree data.
    if (startsWith(line, u"@{{TREE_DATA_ON")) {
        m_treeMode = true;
    } else if (startsWith(line, u"@{{TREE_DATA_OFF")) {
        m_treeMode = false;
    } else if (m_treeMode) {
        m_treeData.append(line.toString());
    } else if (line[0] == u'@') {
        // m_highest counts values only, so a key or colours alone do not make an entry.
        if (m_highest > 0)
            closeEntry(reply, context);
    } else if (startsWith(line, u"&B :")) {
        m_rowBack = std::int32_t(ParseColourValue(line.sliced(4)));
    } else if (startsWith(line, u"&T :")) {
        // The length test must stay ahead of the field test, which reads line[3], and of
        // readField, which slices at 4.
        m_rowText = std::int32_t(ParseColourValue(line.sliced(4)));
    } else if (line.size() < 4) {
        return;
    } else if (startsWith(line, u"$$ : ")) {
        m_key = line.sliced(5);
    } else if (IsCodeLetter(line[0]) && IsCodeLetter(line[1]) && line[2] == u' ' && line[3] == u':') {
        readField(line);
    }
}

void CDspGenericFormat::readField(QStringView line)
{
    using dsp_generic_format::kColourSet;
    using dsp_generic_format::startsWith;
    const std::uint32_t position = m_fieldCodeMap[FieldKey(UpperCode(line[0]), UpperCode(line[1]))];
    if (position == kNoColumn || position >= std::uint32_t(GetMappedColumnCount()))
        return;
    const std::size_t at = position;
    // The four vectors share one index and grow together in whole blocks: position 100 gives (100
    // / 100 + 1) * 100 = 200 slots. Views into m_iconValues survive the resize, because moving a
    // QString keeps its heap buffer.
    if (at >= m_values.size()) {
        const std::size_t size = (at / dsp_generic_format::kValueBlock + 1) * dsp_generic_format::kValueBlock;
        m_values.resize(size);
        m_iconValues.resize(size);
        m_cellBack.resize(size);
        m_cellText.resize(size);
    }
    // Raised for colours as well as text, so resetParse clears both. With text at position 1 and a
    // colour at position 4, m_touched is 5 and m_highest is 2.
    m_touched = std::max(m_touched, at + 1);
    // "AB : x" and "AB :x" both give "x". A bare "AB :" gives an empty value, which still counts
    // as set.
    QStringView value = line.size() > 4 && line[4] == u' ' ? line.sliced(5) : line.sliced(4);
    value = applyIconRule(value, m_iconValues[at]);
    // A colour line leaves the text alone, so one column can take its text from one line and its
    // colours from others.
    if (startsWith(value, u"&B :")) {
        m_cellBack[at] = kColourSet | ParseColourValue(value.sliced(4));
    } else if (startsWith(value, u"&T :")) {
        m_cellText[at] = kColourSet | ParseColourValue(value.sliced(4));
    } else {
        m_values[at] = value;
        m_highest = std::max(m_highest, at + 1);
    }
}

// The result may be a view into `storage`, which must therefore live as long as the view;
// readField passes a separate string for each column for this reason. A known icon with bitmap 12
// gives "#BMP(12)", and an unknown name leaves the value as it was.
QStringView CDspGenericFormat::applyIconRule(QStringView value, QString& storage) const
{
    using dsp_generic_format::startsWith;
    if (!startsWith(value, u"#icon ") && !startsWith(value, u"#ICON "))
        return value;
    const std::uint32_t bitmap = GetDisplayIconTable().GetBitmapId(value.sliced(6));
    if (bitmap == 0)
        return value;
    storage = QStringLiteral("#BMP(%1)").arg(bitmap);
    return storage;
}

void CDspGenericFormat::closeEntry(const DspReply& reply, const DspReplyContext& context)
{
    using dsp_generic_format::kColourSet;
    CDspEntry* entry = NewEntry(reply.agent);
    entry->SetCellText(0, context.agentName);
    const std::size_t filled = std::min(std::size_t(GetMappedColumnCount()), m_highest);
    const int first = GetFirstMappedCell();
    // Positions count from the definition's first column, so each is shifted by GetFirstMappedCell
    // to reach its cell. Cell 0 has already received the agent name.
    for (std::size_t c = 0; c < filled; ++c) {
        const int cell = first + int(c);
        entry->SetCellText(cell, m_values[c]);
        if ((m_cellBack[c] & kColourSet) != 0)
            entry->SetCellBackColour(cell, std::int32_t(m_cellBack[c] & ~kColourSet));
        if ((m_cellText[c] & kColourSet) != 0)
            entry->SetCellTextColour(cell, std::int32_t(m_cellText[c] & ~kColourSet));
    }
    if (HasHistory()) {
        // The values by cell index: a definition column's id is its cell.
        QStringList values;
        for (int cell = 0; cell < entry->GetCellCount(); ++cell)
            values.append(entry->GetCellText(cell).toString());
        // Must follow the loop above, since the recorded values are read back from the finished
        // cells.
        RecordHistory(values, *entry, reply.agent);
    }
    entry->SetBackColour(m_rowBack);
    entry->SetTextColour(m_rowText);
    entry->SetKey(m_key);
    NotifyChart(entry, false);
    AddEntry(entry);
    // CheckFilter stands first in the condition so that it runs for each entry, with or without an
    // alarm. A hidden entry raises no alarm here.
    if (entry->CheckFilter(GetFilter()) && context.alarm != nullptr && context.raiser != nullptr)
        CheckEntryAlarm(*this, *entry, *context.alarm, *context.raiser);
    resetParse();
}

void CDspGenericFormat::resetParse()
{
    // Clearing just the touched positions ties the cost of an entry to the columns it used, not to
    // the size of the vectors. m_iconValues can keep its old strings, because no view refers to
    // them any more.
    std::fill_n(m_values.begin(), m_touched, QStringView());
    std::fill_n(m_cellBack.begin(), m_touched, 0u);
    std::fill_n(m_cellText.begin(), m_touched, 0u);
    m_touched = 0;
    m_highest = 0;
    m_rowBack = -1;
    m_rowText = -1;
    m_key = QStringView();
}

bool CDspGenericFormat::GetCellTextByCode(int row, QStringView code, QString& text) const
{
    const std::uint32_t position = GetColumnOfCode(code);
    if (position == kNoColumn)
        return false;
    text = GetCellText(row, GetFirstMappedCell() + int(position)).toString();
    return true;
}

CDspEntry* CDspGenericFormat::newPlainEntry(std::uint32_t agent)
{
    // An entry may be a reused one, so the hidden state and key are cleared here. closeEntry does
    // without this, as it sets the key and runs the filter itself.
    CDspEntry* entry = NewEntry(agent);
    entry->SetHidden(false);
    entry->SetKey(QString());
    return entry;
}

void CDspGenericFormat::LoadCachedLines(const QStringList& lines, std::uint32_t agent, bool replace)
{
    if (replace)
        RemoveAgentEntries(agent);
    // One entry is always held open. Each "@" adds it and opens another, so the last one, with any
    // fields after the final "@", is released unadded.
    CDspEntry* entry = newPlainEntry(agent);
    for (const QString& line : lines) {
        if (line == u"@") {
            AddEntry(entry);
            entry = newPlainEntry(agent);
        } else if (line.size() >= 3 && IsCodeLetter(line[0]) && IsCodeLetter(line[1]) && IsBlank(line[2])) {
            const QStringView code = QStringView(line).first(2);
            if (code == u"SV") {
                entry->SetCellText(0, QStringView(line).sliced(3));
            } else if (const std::uint32_t position = GetColumnOfCode(code); position != kNoColumn) {
                entry->SetCellText(GetFirstMappedCell() + int(position), QStringView(line).sliced(3));
            }
        }
    }
    ReleaseEntry(entry);
    RebuildIndex();
}

void CDspGenericFormat::LoadRecordedTable(const QStringList& lines)
{
    if (lines.isEmpty())
        return;
    RemoveAgentEntries(0);
    const int count = ReadDecimal(lines[0]);
    // A count of 0 or less has no rows: there is nothing to step through.
    if (count > 0 && lines.size() >= qsizetype(count) + 1) {
        std::vector<int> cells;
        cells.reserve(std::size_t(count));
        for (int k = 0; k < count; ++k) {
            const QString& code = lines[k + 1];
            // Stays -1 for an unknown code. SetCellText ignores that index, so the value is
            // skipped while the row still advances by its full width.
            int cell = -1;
            if (code == u"SV") {
                cell = 0;
            } else {
                const auto& columns = GetColumns();
                const auto found = std::find_if(
                    columns.begin(), columns.end(), [&](const CDspColumn& c) { return c.GetCodeText() == code; });
                if (found != columns.end())
                    cell = found->GetCellIndex();
            }
            cells.push_back(cell);
        }
        // For the eight lines "2", "SV", "AB", "web1", "5", "web2", "7", "web3", rows start at 3
        // and 5. A row at 7 would need 9 lines, so "web3" is dropped.
        for (qsizetype row = qsizetype(count) + 1; row + count <= lines.size(); row += count) {
            CDspEntry* entry = newPlainEntry(0);
            for (int k = 0; k < count; ++k)
                entry->SetCellText(cells[std::size_t(k)], lines[row + k]);
            AddEntry(entry);
        }
    }
    RebuildIndex();
}

} // namespace tw::display
