#pragma once
// CChartFrame: the window of a chart that is not shown inside a display
// window (a chart file, averaged data, trending data): a document window of
// kind Chart holding the chart view, with a document that knows the file.
// Its caption is the one it is opened with; its tab shows the caption
// without any busy mark " *". The view's command map is the window's.
// UI thread only.

#include "console/frame/CDocumentFrame.h"

#include <memory>

namespace tw::charts {

class CChartDocument;
class CChartView;

class CChartFrame final : public shell::CDocumentFrame {
public:
    // The view has read its file already; the frame takes it over.
    CChartFrame(std::unique_ptr<CChartView> view, const QString& caption);

    CChartView& View() { return *m_view; }
    CChartDocument& Document() { return *m_document; }
    ui::CommandMap& Commands() override;
    // The caption with every " *" taken out.
    QString TabTitle() const override;

protected:
    // Loads the view's points.
    void OnInitialUpdate() override;

private:
    CChartDocument* m_document;
    CChartView* m_view;
};

} // namespace tw::charts
