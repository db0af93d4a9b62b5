/*
 * Holds one display's chart settings and moves them between the object, the settings store and a
 * text form. One table, Fields(), describes the persisted fields, and copying, saving, loading,
 * writing and reading are loops over it, so a field added there joins all five. The text form
 * follows the table's own order, the store a second order kept in each entry. The cell texts lie
 * apart from the table; AddKeyValue fills them and GetSetLabel reads them by position.
 */
#include "console/charts/CChartDefn.h"

#include "console/base/SettingsStore.h"
#include "console/scripts/LineValues.h"

#include <algorithm>

namespace tw::charts {

// One persisted field: its text key, its member name (the last word of its
// settings-store name), its place in the settings order, and either its
// text or its number.
struct CChartDefn::Field {
    const char* key;
    const char* member;
    // The values must be 0 to 47, each used once: SaveSettings and LoadSettings index an array by
    // them, and a gap would leave a null pointer there to be followed.
    int settingsOrder;
    // Null for a number, whose get and set are then filled; the loops test this pointer alone to
    // tell the two kinds apart.
    QString CChartDefn::*text;
    quint32 (*get)(const CChartDefn&);
    void (*set)(CChartDefn&, quint32);
};

namespace chart_defn {

// Red sits in the lowest byte: Rgb(0xAA, 0xBB, 0xCC) gives 0x00CCBBAA.
constexpr quint32 Rgb(quint32 red, quint32 green, quint32 blue)
{
    return red | (green << 8) | (blue << 16);
}

} // namespace chart_defn

// The member's name also becomes part of the settings-store name, so renaming a member cuts it off
// from values already saved.
#define TW_CHART_TEXT(key, member, order)                                                                              \
    Field                                                                                                              \
    {                                                                                                                  \
        key, #member, order, &CChartDefn::member, nullptr, nullptr                                                     \
    }
// Numbers pass through quint32 both ways, whatever the member's sign: a legend width of -1 goes
// out as 4294967295, and the cast to the member's own type brings back -1.
#define TW_CHART_NUMBER(key, member, order)                                                                            \
    Field                                                                                                              \
    {                                                                                                                  \
        key, #member, order, nullptr, [](const CChartDefn& d) { return quint32(d.member); },                           \
            [](CChartDefn& d, quint32 v) { d.member = decltype(d.member)(v); }                                         \
    }

// Built on the first call and shared by all objects, since entries point to members and hold no
// values. The two time-frame entries are written out because an array element has no member name
// for the macros to use. A new field also needs the 48 raised here and in the two ordering arrays.
const std::array<CChartDefn::Field, 48>& CChartDefn::Fields()
{
    // In the order of the text form; the third column is the settings order.
    static const std::array<Field, 48> fields { TW_CHART_TEXT("StgAnd2", m_strAnd2, 0),
        TW_CHART_TEXT("StgAnd3", m_strAnd3, 1), TW_CHART_TEXT("StgAxisFont", m_strAxisFont, 2),
        TW_CHART_TEXT("StgColumn1", m_strColumn1, 3), TW_CHART_TEXT("StgColumn1Code", m_strColumn1Code, 4),
        TW_CHART_TEXT("StgColumn2", m_strColumn2, 5), TW_CHART_TEXT("StgColumn2Code", m_strColumn2Code, 6),
        TW_CHART_TEXT("StgColumn3", m_strColumn3, 7), TW_CHART_TEXT("StgColumn3Code", m_strColumn3Code, 8),
        TW_CHART_TEXT("StgDataColumn", m_strDataColumn, 9), TW_CHART_TEXT("StgDataColumnCode", m_strDataColumnCode, 10),
        TW_CHART_TEXT("StgDisplayTitle", m_strDisplayTitle, 11), TW_CHART_TEXT("StgFooterFont", m_strFooterFont, 12),
        TW_CHART_TEXT("StgLegendFont", m_strLegendFont, 13), TW_CHART_TEXT("StgTemplate", m_strTemplate, 14),
        TW_CHART_TEXT("StgHeaderFont", m_strHeaderFont, 15), TW_CHART_NUMBER("IntAdd2", m_bAdd2, 16),
        TW_CHART_NUMBER("IntAdd3", m_bAdd3, 17), TW_CHART_NUMBER("IntAdvanced", m_bAdvanced, 18),
        TW_CHART_NUMBER("IntAll", m_bAll, 19), TW_CHART_NUMBER("IntFooterVisible", m_bFooterVisible, 20),
        TW_CHART_NUMBER("IntLegendVisible", m_bLegendVisible, 22),
        TW_CHART_NUMBER("IntHeaderVisible", m_bHeaderVisible, 21),
        TW_CHART_NUMBER("IntColBackground", m_colBackground, 23), TW_CHART_NUMBER("IntColDataArea", m_colDataArea, 24),
        TW_CHART_NUMBER("IntColFooter", m_colFooter, 25), TW_CHART_NUMBER("IntColLegend", m_colLegend, 26),
        TW_CHART_NUMBER("IntColGraph", m_colGraph, 27), TW_CHART_NUMBER("IntColHeader", m_colHeader, 28),
        TW_CHART_NUMBER("IntFooterBorder", m_dwFooterBorder, 29),
        TW_CHART_NUMBER("IntFooterBorderWidth", m_dwFooterBorderWidth, 30),
        TW_CHART_NUMBER("IntGraphBorder", m_dwGraphBorder, 31),
        TW_CHART_NUMBER("IntGraphBorderWidth", m_dwGraphBorderWidth, 32),
        TW_CHART_NUMBER("IntLegendBorder", m_dwLegendBorder, 36),
        TW_CHART_NUMBER("IntLegendBorderWidth", m_dwLegendBorderWidth, 37),
        TW_CHART_NUMBER("IntLegendHeight", m_dwLegendHeight, 38),
        TW_CHART_NUMBER("IntLegendPosition", m_dwLegendPosition, 39),
        TW_CHART_NUMBER("IntLegendWidth", m_dwLegendWidth, 40), TW_CHART_NUMBER("IntMaxPoints", m_dwMaxPoints, 41),
        TW_CHART_NUMBER("IntPlotType", m_dwPlotType, 42), TW_CHART_NUMBER("IntStyleData", m_dwStyleData, 43),
        TW_CHART_NUMBER("IntThickness", m_dwThickness, 44), TW_CHART_NUMBER("IntHeaderBorder", m_dwHeaderBorder, 33),
        TW_CHART_NUMBER("IntHeaderBorderWidth", m_dwHeaderBorderWidth, 34),
        TW_CHART_NUMBER("IntHeaderType", m_dwHeaderType, 35), TW_CHART_NUMBER("IntYMax", m_dwYMax, 45),
        Field { "IntTimeFrame_0", "m_nTimeFrame_0", 46, nullptr,
            [](const CChartDefn& d) { return quint32(d.m_nTimeFrame[0]); },
            [](CChartDefn& d, quint32 v) { d.m_nTimeFrame[0] = qint32(v); } },
        Field { "IntTimeFrame_1", "m_nTimeFrame_1", 47, nullptr,
            [](const CChartDefn& d) { return quint32(d.m_nTimeFrame[1]); },
            [](CChartDefn& d, quint32 v) { d.m_nTimeFrame[1] = qint32(v); } } };
    return fields;
}

#undef TW_CHART_TEXT
#undef TW_CHART_NUMBER

CChartDefn::CChartDefn(SettingsStore& store)
    : m_store(store)
{
    SetDefaults();
}

void CChartDefn::SetDefaults()
{
    using chart_defn::Rgb;
    // Drops the cell texts too, so the data-set count goes back to 0 along with the fields.
    ClearKeyValues();
    m_bAdvanced = 0;
    m_bAll = 1;
    m_bAdd2 = 0;
    m_bAdd3 = 0;
    m_bLegendVisible = 1;
    m_bHeaderVisible = 1;
    m_bFooterVisible = 1;
    m_colBackground = Rgb(0xAA, 0xBB, 0xCC);
    m_colDataArea = Rgb(0xFF, 0xFF, 0xFF);
    m_colGraph = Rgb(0xBB, 0xCC, 0xDD);
    m_colHeader = Rgb(0xF0, 0xF0, 0xF0);
    m_colFooter = Rgb(0xF0, 0xF0, 0xF0);
    m_colLegend = Rgb(0xF0, 0xF0, 0xF0);
    m_strAnd2 = QStringLiteral(": ");
    m_strAnd3 = QStringLiteral(", ");
    for (QString* text : { &m_strColumn1, &m_strColumn1Code, &m_strColumn2, &m_strColumn2Code, &m_strColumn3,
             &m_strColumn3Code, &m_strDataColumn, &m_strDataColumnCode, &m_strDisplayTitle, &m_strTemplate })
        text->clear();
    m_strAxisFont = QStringLiteral("MS Sans Serif,8");
    m_strLegendFont = QStringLiteral("MS Sans Serif,8");
    m_strHeaderFont = QStringLiteral("Arial,14,Bold");
    m_strFooterFont = QStringLiteral("MS Sans Serif,8");
    m_dwGraphBorder = 2;
    m_dwGraphBorderWidth = 3;
    m_dwHeaderType = 2;
    m_dwLegendBorder = 6;
    m_dwLegendBorderWidth = 2;
    m_dwLegendPosition = 33;
    // Bit 0 alone: lines are shown, points are not.
    m_dwStyleData = 1;
    m_dwThickness = 2;
    m_dwHeaderBorder = 6;
    m_dwHeaderBorderWidth = 3;
    m_dwFooterBorder = 6;
    m_dwFooterBorderWidth = 3;
    m_dwLegendHeight = -1;
    m_dwLegendWidth = -1;
    m_dwPlotType = 1;
    m_dwMaxPoints = 25000;
    m_dwYMax = 0;
    // Unit 0 with count 30, that is 30 minutes or 1800 seconds.
    m_nTimeFrame = { 0, 30 };
}

void CChartDefn::Copy(const CChartDefn& other)
{
    for (const Field& field : Fields()) {
        if (field.text != nullptr)
            this->*field.text = other.*field.text;
        else
            field.set(*this, field.get(other));
    }
    m_nDataSets = other.m_nDataSets;
}

QString CChartDefn::SettingsName(const char* member) const
{
    // Taken anew for every value, so a title read on the way names the rest.
    return QStringLiteral("Chart-Defn ") + m_strDisplayTitle + u' ' + QLatin1StringView(member);
}

void CChartDefn::SaveSettings()
{
    // Turns the table round so that slot n holds the field whose settings order is n;
    // IntLegendVisible comes before IntHeaderVisible in the table but takes slot 22 against 21.
    std::array<const Field*, 48> order {};
    for (const Field& field : Fields())
        order[std::size_t(field.settingsOrder)] = &field;
    for (const Field* field : order) {
        if (field->text != nullptr)
            m_store.SetString(SettingsName(field->member), this->*field->text);
        else
            m_store.SetInt(SettingsName(field->member), qint32(field->get(*this)));
    }
}

void CChartDefn::LoadSettings()
{
    std::array<const Field*, 48> order {};
    for (const Field& field : Fields())
        order[std::size_t(field.settingsOrder)] = &field;
    // The order decides the names. Slots 0 to 11 are read under the title the object had at the
    // call; slot 11 is the display title itself, so slots 12 to 47 are looked up under the title
    // just read.
    for (const Field* field : order) {
        if (field->text != nullptr) {
            QString& text = this->*field->text;
            // The current value is passed as the default, which is how a name not in the store
            // leaves its field alone.
            text = m_store.GetString(SettingsName(field->member), text);
        } else {
            field->set(*this, quint32(m_store.GetInt(SettingsName(field->member), qint32(field->get(*this)))));
        }
    }
}

void CChartDefn::WriteText(QStringList& lines) const
{
    for (const Field& field : Fields()) {
        const QString key = QLatin1StringView(field.key) + u'=';
        lines.append(field.text != nullptr ? key + this->*field.text : key + QString::number(field.get(*this)));
    }
}

void CChartDefn::ReadText(const QStringList& lines)
{
    for (const Field& field : Fields()) {
        // The equals sign is part of the search, so StgColumn1 does not match the line of
        // StgColumn1Code.
        const QString prefix = QLatin1StringView(field.key) + u'=';
        // The key's own line begins with the key, so a text value holding
        // another key's "key=" cannot stand for that key; a line holding the
        // key further on is read only where no line begins with it.
        const auto own = std::find_if(
            lines.begin(), lines.end(), [&prefix](const QString& line) { return line.startsWith(prefix); });
        // When the key has its own line the loop sees that line alone, otherwise it goes through
        // all of them. If none holds the key, the field keeps its value.
        for (const QString& line : own != lines.end() ? QStringList { *own } : lines) {
            const qsizetype at = line.indexOf(prefix);
            if (at < 0)
                continue;
            // For the line "x IntAll=1" the prefix is found at 2 and is 7 long, so the rest starts
            // at 9 and is "1".
            const QString rest = line.mid(at + prefix.size());
            if (field.text != nullptr)
                this->*field.text = rest;
            else
                field.set(*this, scripts::LeadingDecimal(rest));
            break;
        }
    }
}

// Returns a pointer into m_mapKeyValues, null when the column is not held; it must not be kept
// across a change to that list. Titles must match exactly, case included.
QStringList* CChartDefn::FindKeyColumn(const QString& column)
{
    for (auto& entry : m_mapKeyValues)
        if (entry.first == column)
            return &entry.second;
    return nullptr;
}

const QStringList* CChartDefn::FindKeyColumn(const QString& column) const
{
    for (const auto& entry : m_mapKeyValues)
        if (entry.first == column)
            return &entry.second;
    return nullptr;
}

void CChartDefn::AddKeyValue(const QString& column, const QString& text)
{
    QStringList* values = FindKeyColumn(column);
    if (values == nullptr) {
        m_mapKeyValues.append({ column, {} });
        values = &m_mapKeyValues.last().second;
    }
    values->append(text);
    // The count is that of the column just added to, so it is settled once each column has its
    // text for the row. With two columns and two rows filled row by row it goes 1, 1, 2, 2.
    m_nDataSets = qint32(values->size());
}

void CChartDefn::ClearKeyValues()
{
    m_mapKeyValues.clear();
    m_nDataSets = 0;
}

void CChartDefn::GetKeyColumns(QStringList& columns) const
{
    columns.clear();
    for (const auto& entry : m_mapKeyValues)
        columns.append(entry.first);
}

void CChartDefn::GetKeyValues(const QString& column, QStringList& values) const
{
    values.clear();
    if (const QStringList* held = FindKeyColumn(column))
        values = *held;
}

QString CChartDefn::GetSetLabel(int set) const
{
    const auto piece = [&](const QString& column) {
        const QStringList* values = FindKeyColumn(column);
        // value() gives an empty string for an index outside the list, negative ones included, so
        // no range check is needed.
        return values != nullptr ? values->value(set) : QString();
    };
    // With the texts web, cpu and disk, the default separators and both additions on, the label
    // becomes "web: cpu, disk". A separator is added even when its piece is empty.
    QString label = piece(m_strColumn1);
    if (m_bAdd2 != 0)
        label += m_strAnd2 + piece(m_strColumn2);
    if (m_bAdd3 != 0)
        label += m_strAnd3 + piece(m_strColumn3);
    return label;
}

qint64 CChartDefn::GetTimeFrameSeconds() const
{
    static constexpr qint64 kUnits[] { 60, 3600, 86400 };
    const qint32 unit = m_nTimeFrame[0];
    // Widened before multiplying because days can overflow 32 bits: 30000 * 86400 is 2592000000.
    // The range test also guards the index into kUnits.
    return unit >= 0 && unit < 3 ? qint64(m_nTimeFrame[1]) * kUnits[unit] : 0;
}

qint32 CChartDefn::GetTimeFrame(int index) const
{
    return index == 0 || index == 1 ? m_nTimeFrame[std::size_t(index)] : 0;
}

void CChartDefn::SetTimeFrame(int index, qint32 value)
{
    if (index == 0 || index == 1)
        m_nTimeFrame[std::size_t(index)] = value;
}

} // namespace tw::charts
