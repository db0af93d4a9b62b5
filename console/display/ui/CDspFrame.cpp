#include "console/display/ui/CDspFrame.h"

#include "console/charts/ui/CChartView.h"
#include "console/display/DspCaption.h"
#include "console/display/ui/CDspGridView.h"
#include "console/display/ui/CDspSplitterWnd.h"

#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

namespace tw::display {

CDspFrame::CDspFrame(std::unique_ptr<CDspGridView> grid, std::unique_ptr<charts::CChartView> chart)
    : m_splitter(new CDspSplitterWnd(chart ? Qt::Vertical : Qt::Horizontal, this))
    , m_optionsBar(new QToolBar(QStringLiteral("Display Options"), this))
    , m_gridView(grid.release())
{
    m_optionsBar->setObjectName(QStringLiteral("Display Options"));
    m_optionsBar->hide();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_optionsBar);
    layout->addWidget(m_splitter, 1);
    if (chart) {
        m_chartView = chart.release();
        m_splitter->addWidget(m_chartView);
        m_splitter->addWidget(m_gridView);
        m_splitter->StartWithChartHidden();
    } else {
        m_treeView = new QTreeView;
        m_splitter->addWidget(m_treeView);
        m_splitter->addWidget(m_gridView);
        m_splitter->setStretchFactor(0, 0);
        m_splitter->setStretchFactor(1, 1);
        m_splitter->setSizes({ kTreePaneWidth, m_splitter->width() });
    }
    m_gridView->SetCaptionWindow(this);
    m_gridView->setFocus();
}

CDspFrame::~CDspFrame() = default;

int CDspFrame::GetChartHeight() const
{
    return m_chartView == nullptr ? -1 : m_splitter->sizes().value(m_splitter->indexOf(m_chartView), -1);
}

void CDspFrame::SetChartHeight(int height)
{
    if (m_chartView != nullptr && height > 0)
        m_splitter->SetRowHeight(m_splitter->indexOf(m_chartView), height);
}

void CDspFrame::RemoveTreePane()
{
    delete m_treeView;
    m_treeView = nullptr;
}

QString CDspFrame::TabTitle() const
{
    return DisplayTabText(windowTitle());
}

bool CDspFrame::OnClosing()
{
    return m_pendingAlarms.Count() == 0;
}

} // namespace tw::display
