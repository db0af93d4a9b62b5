#pragma once
// CDspGenericFormat: the format of every custom display. It reads the lines
// that a display's script prints on each agent:
//
//   "@..."               closes the entry being built (when a value was set)
//   "XX : value"         sets the column of field code XX ("XX :value" too)
//   "XX : &B : r g b"    the cell's background ("&T :" its text colour)
//   "&B : r g b"         the row's background ("&T :" its text colour)
//   "$$ : key"           the entry key
//   "@{{TREE_DATA_ON"    the following lines, up to "@{{TREE_DATA_OFF",
//                        are tree data (GetTreeData)
//
// Empty lines and every other line are ignored. Codes of reply lines are
// upper-cased; colour numbers keep their low 8 bits. A value "#icon <name>"
// (or "#ICON <name>") of a name in the display icon table becomes
// "#BMP(<bitmap>)". Each reply replaces its agent's entries; the entries of
// other agents stay.
//
// The format also applies the update lists of menu options (UpdateEntries),
// cached display data (LoadCachedLines) and recorded tables
// (LoadRecordedTable). Nothing is reported: what fits no rule is passed over.
//
// Cell 0 of every entry holds the agent name; the definition's columns
// follow from GetFirstMappedCell. UI thread only; the caller holds the
// cell-pool lock while a reply is parsed.

#include "console/display/DspBaseFormat.h"
#include "console/display/DspReplyContext.h"
#include "console/display/DspUpdateLists.h"

#include <memory>

namespace tw::customdisplay {
class CCusDspDef;
}

namespace tw::display {

// One agent's reply: its index in the view's agent list and its
// script-output lines.
struct DspReply {
    std::uint32_t agent = 0;
    QStringList lines;
};

class CDspGenericFormat final : public CDspBaseFormat {
public:
    static constexpr std::uint32_t kNoColumn = 0xFFFFFFFF;

    CDspGenericFormat();

    // The format's own column: code "SV", title "Agent".
    static QStringList GetFixedColumnCodes() { return { QStringLiteral("SV") }; }
    static QStringList GetFixedColumnTitles() { return { QStringLiteral("Agent") }; }

    // Maps each two-letter field code of the definition (upper-cased) to its
    // column position; a later column with the same code wins.
    void BuildFieldCodeMap(const customdisplay::CCusDspDef& definition);
    // The definition column of a field code as written; kNoColumn when none.
    std::uint32_t GetColumnOfCode(QStringView code) const;

    // Parses one agent's reply; without a reply only the index is rebuilt.
    // A reply whose agent is not below the view's agent count is refused.
    // Each new entry is checked by an alarm of mode 0, the agent's entries
    // by one of an agent mode at the end (DisplayAlarmRules.h).
    void NewData(const DspReplyContext& context, const DspReply* reply);
    // Applies the update lists: deletes, changes by number, changes by
    // match, new entries. Entries that an update changes or adds are not
    // filtered and get no colours or key.
    void UpdateEntries(std::unique_ptr<CDspUpdateLists> lists, const QStringList& agentNames);
    // The text of the row's cell for that code (two units, as written);
    // false, and `text` unchanged, when the code names no column.
    bool GetCellTextByCode(int row, QStringView code, QString& text) const;
    // Cached lines ("XX value" and "@") as entries of the agent, after its
    // earlier entries when `replace` is false.
    void LoadCachedLines(const QStringList& lines, std::uint32_t agent, bool replace);
    // A recorded table: a count C, C field codes, then rows of C values, as
    // entries of agent 0 in place of its earlier ones. An incomplete last row
    // is dropped.
    void LoadRecordedTable(const QStringList& lines);

private:
    struct Field {
        QStringView code;
        QStringView value;
    };

    void readLine(QStringView line, const DspReply& reply, const DspReplyContext& context);
    void readField(QStringView line);
    void closeEntry(const DspReply& reply, const DspReplyContext& context);
    void resetParse();
    QStringView applyIconRule(QStringView value, QString& storage) const;
    void setFields(CDspEntry& entry, const std::vector<Field>& fields);
    CDspEntry* newPlainEntry(std::uint32_t agent);
    void applyDeletes(const QStringList& lines);
    void applyChangesByNumber(const QStringList& lines);
    void applyChangesByMatch(const QStringList& lines);
    void applyNewEntries(const QStringList& lines, const QStringList& agentNames);

    std::unique_ptr<std::uint32_t[]> m_fieldCodeMap;

    // The state of one reply's parse, kept between calls only so that a
    // refresh does not allocate it again.
    bool m_treeMode = false;
    std::vector<QStringView> m_values;
    std::vector<QString> m_iconValues;
    std::vector<std::uint32_t> m_cellBack; // bit 31: set
    std::vector<std::uint32_t> m_cellText;
    std::size_t m_touched = 0; // positions that hold a value or a colour
    std::size_t m_highest = 0;
    std::int32_t m_rowBack = -1;
    std::int32_t m_rowText = -1;
    QStringView m_key;
};

} // namespace tw::display
