/*
 * Runs a sample chart that shows chart settings while they are edited. Create places the chart and
 * fills it with random points, and Apply then transfers settings to it, making new data when the
 * time frame changes. X values are seconds after m_start, which is fixed at construction and also
 * serves as the chart's time base. The preview owns the data and the chart only points to it, so
 * the chart must be given nullptr before the data goes. The static helpers fill and read the
 * pages' controls and use none of this state.
 */
#include "console/charts/ui/CChartPreview.h"

#include "console/base/Clock.h"
#include "console/charts/CChartDefn.h"
#include "console/charts/ui/CChart2D.h"
#include "console/charts/ui/ChartLook.h"
#include "console/messages/MessageRegistry.h"
#include "console/messages/RegisteredMessageEvent.h"
#include "console/ui/BusyState.h"
#include "console/ui/ColorRef.h"
#include "console/ui/OwnColorDialog.h"

#include "platform/chart/ChartTypes.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QSpinBox>

namespace tw::charts {

CChartPreview::CChartPreview(const Clock& clock, std::function<int()> random, SettingsStore& store)
    : m_clock(clock)
    , m_random(std::move(random))
    , m_store(store)
    , m_start(clock.now().toSecsSinceEpoch() - kStartSpan)
{
}

CChartPreview::~CChartPreview() = default;

qint64 CChartPreview::Now() const
{
    return m_clock.now().toSecsSinceEpoch();
}

void CChartPreview::Create(QWidget* page, QWidget* placeholder, CChart2D& chart)
{
    // The placeholder may be nested deeper in the page, so its origin is mapped to the page's
    // coordinates, which the chart's geometry uses.
    const QRect rect(placeholder->mapTo(page, QPoint(0, 0)), placeholder->size());
    placeholder->hide();
    chart.Create(rect, page);
    chart.SetRepaint(0);
    chart.SetStartUpLook(QStringLiteral("Arial,10,Bold"), m_start, 0.0);
    chart.SetXTimeFormat(QStringLiteral("%H:%M"));
    chart.SetYMax(10.0);
    CreateData(chart);
    chart.SetRepaint(1);
}

void CChartPreview::CreateData(CChart2D& chart)
{
    m_data = std::make_unique<chart::ChartData>(kSets, kPoints);
    chart.SetData(m_data.get());
    FillHistory(chart);
}

void CChartPreview::AddSamplePoints(CChart2D& chart, qint64 age)
{
    static constexpr double kOffsets[kSets] { 0.0, 3.0, 6.0 };
    static constexpr double kAmplitudes[kSets] { 4.0, 5.0, 4.0 };
    if (!m_data)
        return;
    // At 600 seconds after m_start, age 600 gives X 0 and age 0 gives X 600; older points get
    // negative X values.
    const double x = double(Now() - age - m_start);
    for (int set = 0; set < kSets; ++set) {
        // A full set drops its oldest 100 points: the 900 from index 100 on move to the front, the
        // last index becomes 899, and the new point goes to 900.
        if (m_data->LastPoint(set) == kPoints - 1) {
            m_data->ShiftPts(set, 0, 100, 900);
            m_data->SetLastPoint(set, 899);
        }
        const int point = m_data->LastPoint(set) + 1;
        m_data->SetLastPoint(set, point);
        m_data->SetX(set, point, x);
        // The random part runs from 0 to the full amplitude, so the sets cover 0 to 4, 3 to 8 and
        // 6 to 10, within the Y maximum of 10 set in Create.
        m_data->SetY(set, point, kOffsets[set] + m_random() / 32767.0 * kAmplitudes[set]);
    }
    // Only the newest point moves the X range and hands the data to the chart again, so a history
    // fill does this once, at its end.
    if (age == 0) {
        chart.SetXMin(x - double(m_span));
        chart.SetXMax(x);
        chart.SetData(m_data.get());
    }
}

void CChartPreview::FillHistory(CChart2D& chart)
{
    const qint64 minutes = std::max<qint64>(m_span / 60, 1);
    // A span of 600 seconds gives steps of 60 and 11 points; 86400 seconds give 1440 / 50 = 28
    // minutes a step and 53 points. Holding the age at 0 makes the last step land on now, which
    // ends the loop.
    const qint64 step = std::max<qint64>(1, minutes / 50) * 60;
    for (qint64 age = m_span;; age = std::max<qint64>(age - step, 0)) {
        AddSamplePoints(chart, age);
        if (age == 0)
            break;
    }
}

void CChartPreview::Apply(const CChartDefn& defn, CChart2D& chart)
{
    if (chart.parentWidget() == nullptr)
        return;
    chart.SetRepaint(0);
    ApplyChartLook(defn, chart);
    for (int set = 0; set < kSets; ++set) {
        chart::DataStyle style = chart.GetDataStyle(set);
        style.linePattern = defn.ShowLines() ? chart::kSolidLine : chart::kNoLine;
        style.pointStyle = defn.ShowPoints() ? chart::kCirclePoint : chart::kNoPoint;
        style.lineWidth = style.linePattern == chart::kSolidLine ? std::max(int(defn.GetThickness()), 1) : 1;
        chart.SetDataStyle(set, style);
    }
    chart.SetHeaderStrings(defn.GetHeaderVisible() ? QStringList { QStringLiteral("Header") } : QStringList());
    chart.SetFooterStrings(defn.GetFooterVisible() ? QStringList { QStringLiteral("footer") } : QStringList());
    for (int set = 0; set < kSets; ++set) {
        QString label = defn.GetColumn1();
        if (defn.GetAdd2()) {
            // The third column is added only when the second is, so its own flag has no effect
            // alone.
            label += defn.GetAnd2() + defn.GetColumn2();
            if (defn.GetAdd3())
                label += defn.GetAnd3() + defn.GetColumn3();
        }
        chart.SetSetLabel(set, label + QStringLiteral(" %1").arg(set + 1));
    }
    chart.SetYTitle(defn.GetDataColumn());
    const qint64 frame = defn.GetTimeFrameSeconds();
    if (frame != m_span) {
        if (m_data && (chart.GetXMin() != 0.0 || double(frame) != chart.GetXMax())) {
            // The chart lets go of the data before it is destroyed. CreateData below then refills
            // it for the new span, and its last point replaces the 0 to frame range set here.
            chart.SetData(nullptr);
            m_data.reset();
            m_span = frame;
        }
        chart.SetXMin(0.0);
        chart.SetXMax(double(frame));
    }
    if (!m_data)
        CreateData(chart);
    chart.SetRepaint(1);
    if (chart.isHidden())
        chart.show();
}

void CChartPreview::FillBorderCombo(QComboBox* combo)
{
    combo->clear();
    for (int style = 0; style < chart::kBorderStyleCount; ++style)
        combo->addItem(QString::fromLatin1(chart::BorderStyleName(style)), style);
    combo->setCurrentIndex(0);
}

void CChartPreview::InitBorderWidthSpin(QSpinBox* spin)
{
    spin->setRange(1, 10);
}

void CChartPreview::SelectComboItemData(QComboBox* combo, int value)
{
    const int index = combo->findData(value);
    if (index >= 0)
        combo->setCurrentIndex(index);
}

int CChartPreview::GetComboItemData(const QComboBox* combo)
{
    // With nothing selected the data is an invalid variant, which reads as 0, the same as the
    // first border style.
    return combo->currentData().toInt();
}

bool CChartPreview::PickColour(QWidget* page, bool apply, quint32& colour)
{
    ui::CBusyCursor busy;
    ui::COwnColorDialog dialog(ui::FromColorRef(colour), QColorDialog::ColorDialogOptions(), page, m_store);
    if (dialog.DoModal() != QDialog::Accepted)
        return false;
    // The caller's colour is written only after OK; a cancelled dialog returns earlier and leaves
    // it as it was.
    colour = ui::ToColorRef(dialog.GetColor());
    // The event queue takes ownership of the event and deletes it, so it must be made with new. A
    // page without a parent posts nothing.
    if (QWidget* sheet = page->parentWidget())
        QCoreApplication::postEvent(sheet,
            new shell::RegisteredMessageEvent(shell::MessageRegistry::type(shell::RegisteredMessage::NewData), 0, 0));
    if (apply)
        page->setWindowModified(true);
    return true;
}

} // namespace tw::charts
