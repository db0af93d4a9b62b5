#pragma once
// CChartPreview: the small live chart beside the controls of a chart
// preferences page. It draws three made-up data sets (set i: offset i x 3 +
// r x amplitude, r from the injected random source over 32767) with the
// settings being edited, spanning 600 seconds or the settings' time frame.
// Also the pages' shared border controls and their colour picker.
//
// The clock, the random source and the settings store (which keeps the
// colour dialog's custom colours) must outlive the preview; the chart
// control handed to Create must outlive it too, as the chart draws the
// preview's data. UI thread only.

#include "platform/chart/ChartData.h"

#include <QtGlobal>

#include <functional>
#include <memory>

class QComboBox;
class QSpinBox;
class QWidget;

namespace tw {
class Clock;
class SettingsStore;
} // namespace tw

namespace tw::charts {

class CChart2D;
class CChartDefn;

class CChartPreview {
public:
    static constexpr int kSets = 3;
    static constexpr int kPoints = 1000;
    static constexpr qint64 kStartSpan = 600;

    // `random` gives integers from 0 to 32767.
    CChartPreview(const Clock& clock, std::function<int()> random, SettingsStore& store);
    ~CChartPreview();

    // The chart where the placeholder was (the placeholder hidden), with its
    // start-up look and the sample history.
    void Create(QWidget* page, QWidget* placeholder, CChart2D& chart);
    // The settings onto the chart; nothing while the chart has no parent.
    void Apply(const CChartDefn& defn, CChart2D& chart);
    // One point per set at `age` seconds ago; with age 0 the X range ends
    // there.
    void AddSamplePoints(CChart2D& chart, qint64 age);
    // Points from the span ago to now, at most about fifty steps of whole
    // minutes.
    void FillHistory(CChart2D& chart);

    // The ten border styles in code order, the code as item data, the first
    // selected.
    static void FillBorderCombo(QComboBox* combo);
    // Widths 1 to 10.
    static void InitBorderWidthSpin(QSpinBox* spin);
    // Selects the first item whose data is the value; nothing when none is.
    static void SelectComboItemData(QComboBox* combo, int value);
    static int GetComboItemData(const QComboBox* combo);
    // The console's colour dialog over the page, under the busy cursor. On
    // OK: the colour (COLORREF) stored, "RegisteredMessage::NewData" posted
    // to the page's parent, and the page marked modified when `apply` is
    // set. True on OK.
    bool PickColour(QWidget* page, bool apply, quint32& colour);

    qint64 StartTime() const { return m_start; }
    qint64 Span() const { return m_span; }
    const chart::ChartData* Data() const { return m_data.get(); }

private:
    void CreateData(CChart2D& chart);
    qint64 Now() const;

    const Clock& m_clock;
    std::function<int()> m_random;
    SettingsStore& m_store;
    qint64 m_start;
    qint64 m_span = kStartSpan;
    std::unique_ptr<chart::ChartData> m_data;
};

} // namespace tw::charts
