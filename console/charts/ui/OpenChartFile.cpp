/*
 * Builds the view and reads its tags before a frame exists, so a refused file only costs the view,
 * which its unique_ptr frees.
 */
#include "console/charts/ui/OpenChartFile.h"

#include "console/charts/ChartCaption.h"
#include "console/charts/ui/CChartFrame.h"

namespace tw::charts {

Result<CChartFrame*> OpenChartFile(QMdiArea& area, shell::WindowRegistry& windows, const ChartViewServices& services,
    const QString& path, const QString& title, bool zoom, quint32 averageSeconds)
{
    auto view = std::make_unique<CChartView>(services);
    if (!view->Create() || !view->ReadChartFile(path))
        return Status::error(std::string());
    // Uses the title read from the file, so it must come before SetChartName replaces that title.
    const QString caption = ChartCaption(view->GetChartDefn().GetDisplayTitle(), path, title, zoom, averageSeconds);
    view->SetChartName(caption);
    Result<CChartFrame*> opened = shell::CDocumentFrame::Open<CChartFrame>(
        area, windows, shell::WindowKind::Chart, QString(), std::move(view), caption);
    // Overrides the file's own averaged tag: 0 seconds clears it.
    if (opened)
        (*opened)->View().m_bAveraged = averageSeconds != 0;
    return opened;
}

} // namespace tw::charts
