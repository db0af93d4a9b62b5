#pragma once
// CChartDefn: the chart settings of one display. Which display column
// supplies the values, which key columns make a data set's label, how the
// chart looks, how many points a set keeps, a fixed Y maximum and the time
// frame shown: 48 persisted fields. Beside them it holds, per titled
// display column, the cell texts of the charted rows (one per data set),
// from which the set labels are built.
//
// The settings persist three ways:
//  - in the settings store, one value per field named "Chart-Defn <display
//    title> <member name>" (SaveSettings, LoadSettings); a value never
//    stored leaves its field as it was;
//  - as 48 "key=value" lines (WriteText, ReadText): texts unescaped,
//    numbers unsigned decimal (-1 is 4294967295); reading takes, per key,
//    the first line that begins with "key=", or where none does the first
//    line that contains it, and numbers read as the C library's strtol with
//    32-bit wrap-around;
//  - by Copy, which leaves the key values behind.
// Colours are COLORREF values (0x00BBGGRR). Not thread-safe.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <array>

namespace tw {
class SettingsStore;
}

namespace tw::charts {

class CChartDefn {
public:
    // `store` keeps the settings and must outlive the object.
    explicit CChartDefn(SettingsStore& store);

    void SetDefaults();
    // The 48 persisted fields and the data-set count, not the key values.
    void Copy(const CChartDefn& other);
    void SaveSettings();
    void LoadSettings();
    void WriteText(QStringList& lines) const;
    void ReadText(const QStringList& lines);

    void AddKeyValue(const QString& column, const QString& text);
    void ClearKeyValues();
    void GetKeyColumns(QStringList& columns) const;
    void GetKeyValues(const QString& column, QStringList& values) const;
    // The first key column's text of the set, with the second and third
    // (after their separators) when they are added. A column not held, or
    // one with fewer texts, gives an empty piece.
    QString GetSetLabel(int set) const;
    // Minutes, hours or days by unit 0, 1 or 2; any other unit gives 0.
    qint64 GetTimeFrameSeconds() const;
    bool ShowLines() const { return (m_dwStyleData & 1u) != 0; }
    bool ShowPoints() const { return (m_dwStyleData & 2u) != 0; }
    int GetDataSetCount() const { return m_nDataSets; }

    bool GetAdvanced() const { return m_bAdvanced != 0; }
    void SetAdvanced(bool on) { m_bAdvanced = on ? 1 : 0; }
    bool GetAll() const { return m_bAll != 0; }
    void SetAll(bool on) { m_bAll = on ? 1 : 0; }
    bool GetAdd2() const { return m_bAdd2 != 0; }
    void SetAdd2(bool on) { m_bAdd2 = on ? 1 : 0; }
    bool GetAdd3() const { return m_bAdd3 != 0; }
    void SetAdd3(bool on) { m_bAdd3 = on ? 1 : 0; }
    bool GetLegendVisible() const { return m_bLegendVisible != 0; }
    void SetLegendVisible(bool on) { m_bLegendVisible = on ? 1 : 0; }
    bool GetHeaderVisible() const { return m_bHeaderVisible != 0; }
    void SetHeaderVisible(bool on) { m_bHeaderVisible = on ? 1 : 0; }
    bool GetFooterVisible() const { return m_bFooterVisible != 0; }
    void SetFooterVisible(bool on) { m_bFooterVisible = on ? 1 : 0; }

    quint32 GetColBackground() const { return m_colBackground; }
    void SetColBackground(quint32 colour) { m_colBackground = colour; }
    quint32 GetColDataArea() const { return m_colDataArea; }
    void SetColDataArea(quint32 colour) { m_colDataArea = colour; }
    quint32 GetColGraph() const { return m_colGraph; }
    void SetColGraph(quint32 colour) { m_colGraph = colour; }
    quint32 GetColHeader() const { return m_colHeader; }
    void SetColHeader(quint32 colour) { m_colHeader = colour; }
    quint32 GetColFooter() const { return m_colFooter; }
    void SetColFooter(quint32 colour) { m_colFooter = colour; }
    quint32 GetColLegend() const { return m_colLegend; }
    void SetColLegend(quint32 colour) { m_colLegend = colour; }

    const QString& GetAnd2() const { return m_strAnd2; }
    void SetAnd2(const QString& text) { m_strAnd2 = text; }
    const QString& GetAnd3() const { return m_strAnd3; }
    void SetAnd3(const QString& text) { m_strAnd3 = text; }
    const QString& GetColumn1() const { return m_strColumn1; }
    void SetColumn1(const QString& text) { m_strColumn1 = text; }
    const QString& GetColumn1Code() const { return m_strColumn1Code; }
    void SetColumn1Code(const QString& text) { m_strColumn1Code = text; }
    const QString& GetColumn2() const { return m_strColumn2; }
    void SetColumn2(const QString& text) { m_strColumn2 = text; }
    const QString& GetColumn2Code() const { return m_strColumn2Code; }
    void SetColumn2Code(const QString& text) { m_strColumn2Code = text; }
    const QString& GetColumn3() const { return m_strColumn3; }
    void SetColumn3(const QString& text) { m_strColumn3 = text; }
    const QString& GetColumn3Code() const { return m_strColumn3Code; }
    void SetColumn3Code(const QString& text) { m_strColumn3Code = text; }
    const QString& GetDataColumn() const { return m_strDataColumn; }
    void SetDataColumn(const QString& text) { m_strDataColumn = text; }
    const QString& GetDataColumnCode() const { return m_strDataColumnCode; }
    void SetDataColumnCode(const QString& text) { m_strDataColumnCode = text; }
    const QString& GetDisplayTitle() const { return m_strDisplayTitle; }
    void SetDisplayTitle(const QString& text) { m_strDisplayTitle = text; }
    const QString& GetTemplate() const { return m_strTemplate; }
    void SetTemplate(const QString& text) { m_strTemplate = text; }
    const QString& GetAxisFont() const { return m_strAxisFont; }
    void SetAxisFont(const QString& text) { m_strAxisFont = text; }
    const QString& GetLegendFont() const { return m_strLegendFont; }
    void SetLegendFont(const QString& text) { m_strLegendFont = text; }
    const QString& GetHeaderFont() const { return m_strHeaderFont; }
    void SetHeaderFont(const QString& text) { m_strHeaderFont = text; }
    const QString& GetFooterFont() const { return m_strFooterFont; }
    void SetFooterFont(const QString& text) { m_strFooterFont = text; }

    quint32 GetGraphBorder() const { return m_dwGraphBorder; }
    void SetGraphBorder(quint32 value) { m_dwGraphBorder = value; }
    quint32 GetGraphBorderWidth() const { return m_dwGraphBorderWidth; }
    void SetGraphBorderWidth(quint32 value) { m_dwGraphBorderWidth = value; }
    quint32 GetHeaderType() const { return m_dwHeaderType; }
    void SetHeaderType(quint32 value) { m_dwHeaderType = value; }
    quint32 GetLegendBorder() const { return m_dwLegendBorder; }
    void SetLegendBorder(quint32 value) { m_dwLegendBorder = value; }
    quint32 GetLegendBorderWidth() const { return m_dwLegendBorderWidth; }
    void SetLegendBorderWidth(quint32 value) { m_dwLegendBorderWidth = value; }
    quint32 GetLegendPosition() const { return m_dwLegendPosition; }
    void SetLegendPosition(quint32 value) { m_dwLegendPosition = value; }
    quint32 GetStyleData() const { return m_dwStyleData; }
    void SetStyleData(quint32 value) { m_dwStyleData = value; }
    quint32 GetThickness() const { return m_dwThickness; }
    void SetThickness(quint32 value) { m_dwThickness = value; }
    quint32 GetHeaderBorder() const { return m_dwHeaderBorder; }
    void SetHeaderBorder(quint32 value) { m_dwHeaderBorder = value; }
    quint32 GetHeaderBorderWidth() const { return m_dwHeaderBorderWidth; }
    void SetHeaderBorderWidth(quint32 value) { m_dwHeaderBorderWidth = value; }
    quint32 GetFooterBorder() const { return m_dwFooterBorder; }
    void SetFooterBorder(quint32 value) { m_dwFooterBorder = value; }
    quint32 GetFooterBorderWidth() const { return m_dwFooterBorderWidth; }
    void SetFooterBorderWidth(quint32 value) { m_dwFooterBorderWidth = value; }
    qint32 GetLegendHeight() const { return m_dwLegendHeight; }
    void SetLegendHeight(qint32 value) { m_dwLegendHeight = value; }
    qint32 GetLegendWidth() const { return m_dwLegendWidth; }
    void SetLegendWidth(qint32 value) { m_dwLegendWidth = value; }
    quint32 GetPlotType() const { return m_dwPlotType; }
    void SetPlotType(quint32 value) { m_dwPlotType = value; }
    quint32 GetMaxPoints() const { return m_dwMaxPoints; }
    void SetMaxPoints(quint32 value) { m_dwMaxPoints = value; }
    quint32 GetYMax() const { return m_dwYMax; }
    void SetYMax(quint32 value) { m_dwYMax = value; }
    // Element 0 the unit (0 minutes, 1 hours, 2 days), element 1 the count;
    // other indexes read 0 and are not set.
    qint32 GetTimeFrame(int index) const;
    void SetTimeFrame(int index, qint32 value);

private:
    struct Field;
    static const std::array<Field, 48>& Fields();
    QString SettingsName(const char* member) const;
    QStringList* FindKeyColumn(const QString& column);
    const QStringList* FindKeyColumn(const QString& column) const;

    SettingsStore& m_store;
    // Display column title -> its cell texts, in the order columns came.
    QList<QPair<QString, QStringList>> m_mapKeyValues;
    qint32 m_bAdvanced = 0;
    qint32 m_bAll = 1;
    qint32 m_bAdd2 = 0;
    qint32 m_bAdd3 = 0;
    qint32 m_bLegendVisible = 1;
    qint32 m_bHeaderVisible = 1;
    qint32 m_bFooterVisible = 1;
    quint32 m_colBackground = 0;
    quint32 m_colDataArea = 0;
    quint32 m_colGraph = 0;
    quint32 m_colHeader = 0;
    quint32 m_colFooter = 0;
    quint32 m_colLegend = 0;
    QString m_strAnd2;
    QString m_strAnd3;
    QString m_strColumn1;
    QString m_strColumn1Code;
    QString m_strColumn2;
    QString m_strColumn2Code;
    QString m_strColumn3;
    QString m_strColumn3Code;
    QString m_strDataColumn;
    QString m_strDataColumnCode;
    QString m_strDisplayTitle;
    QString m_strTemplate;
    QString m_strAxisFont;
    QString m_strLegendFont;
    QString m_strHeaderFont;
    QString m_strFooterFont;
    quint32 m_dwGraphBorder = 0;
    quint32 m_dwGraphBorderWidth = 0;
    quint32 m_dwHeaderType = 0;
    quint32 m_dwLegendBorder = 0;
    quint32 m_dwLegendBorderWidth = 0;
    quint32 m_dwLegendPosition = 0;
    quint32 m_dwStyleData = 0;
    quint32 m_dwThickness = 0;
    quint32 m_dwHeaderBorder = 0;
    quint32 m_dwHeaderBorderWidth = 0;
    quint32 m_dwFooterBorder = 0;
    quint32 m_dwFooterBorderWidth = 0;
    qint32 m_dwLegendHeight = -1;
    qint32 m_dwLegendWidth = -1;
    quint32 m_dwPlotType = 0;
    quint32 m_dwMaxPoints = 0;
    qint32 m_nDataSets = 0;
    quint32 m_dwYMax = 0;
    std::array<qint32, 2> m_nTimeFrame {};
};

} // namespace tw::charts
