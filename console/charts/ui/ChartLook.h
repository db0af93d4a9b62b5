#pragma once
// What a chart definition sets the same way on every chart that shows it:
// the chart type, the four fonts, the border style and width of the header,
// footer, legend and graph, whether and where the legend shows, and the six
// colours. Texts, labels, data styles and axes are each chart's own.

namespace tw::charts {

class CChart2D;
class CChartDefn;

void ApplyChartLook(const CChartDefn& defn, CChart2D& chart);

} // namespace tw::charts
