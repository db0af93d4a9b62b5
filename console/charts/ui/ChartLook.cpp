/*
 * Copies the look held in a chart definition to a chart control, one setter call per value. It
 * goes one way and keeps no state, so after a change to the definition the function has to be
 * called again for the chart to show it.
 */
#include "console/charts/ui/ChartLook.h"

#include "console/charts/CChartDefn.h"
#include "console/charts/ui/CChart2D.h"

namespace tw::charts {

void ApplyChartLook(const CChartDefn& defn, CChart2D& chart)
{
    chart.SetChartType(defn.GetPlotType());
    chart.SetPropString(2048, defn.GetAxisFont());
    // The property numbers do not follow the order of these lines: the footer font is 2050 and the
    // header font 2049.
    chart.SetPropString(2050, defn.GetFooterFont());
    chart.SetPropString(2049, defn.GetHeaderFont());
    chart.SetPropString(2051, defn.GetLegendFont());
    chart.SetHeaderBorder(int(defn.GetHeaderBorder()));
    chart.SetHeaderBorderWidth(int(defn.GetHeaderBorderWidth()));
    chart.SetFooterBorder(int(defn.GetFooterBorder()));
    chart.SetFooterBorderWidth(int(defn.GetFooterBorderWidth()));
    chart.SetLegendShown(defn.GetLegendVisible() ? 1 : 0);
    // Position, border and colour of the legend are set even when it is hidden.
    chart.SetLegendPosition(defn.GetLegendPosition());
    chart.SetLegendBorder(int(defn.GetLegendBorder()));
    chart.SetLegendBorderWidth(int(defn.GetLegendBorderWidth()));
    chart.SetGraphBorder(int(defn.GetGraphBorder()));
    chart.SetGraphBorderWidth(int(defn.GetGraphBorderWidth()));
    chart.SetBackgroundColour(defn.GetColBackground());
    chart.SetGraphColour(defn.GetColGraph());
    chart.SetDataAreaColour(defn.GetColDataArea());
    chart.SetHeaderColour(defn.GetColHeader());
    chart.SetFooterColour(defn.GetColFooter());
    chart.SetLegendColour(defn.GetColLegend());
}

} // namespace tw::charts
