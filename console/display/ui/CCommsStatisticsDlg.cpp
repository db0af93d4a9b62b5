/*
 * Shows the statistics of the communication links in a list that a timer keeps up to date. The
 * constructor only builds the controls and prepares the timer; OnInitDialog attaches the model,
 * shows the first statistics and starts the timer. From then on each timeout fetches new
 * statistics from the source and hands them to Refresh, which renews the entries, caption and time
 * together.
 */
#include "console/display/ui/CCommsStatisticsDlg.h"

#include "console/ui/CColorListCtrl.h"
#include "console/ui/NumberedResources.h"
#include "console/ui/core/CurrentTimeTexts.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tw::display {

CCommsStatisticsDlg::CCommsStatisticsDlg(
    QWidget* parent, SettingsStore* store, const Clock& clock, connections::CCommsStatistics first, Source source)
    : CBaseDialog(IDD, parent, store)
    , m_clock(clock)
    , m_first(std::move(first))
    , m_source(std::move(source))
{
    // Set before the connection below is made, so the list gets its accessible name only when
    // Refresh changes the caption.
    setWindowTitle(QStringLiteral("Title..."));
    m_list = new ui::CColorListCtrl(this);
    SetControlId(m_list, IDC_LIST);
    // The list has no label: it is the window, named as it is captioned.
    connect(this, &QWidget::windowTitleChanged, m_list, &QWidget::setAccessibleName);
    m_time = new QLabel(this);
    SetControlId(m_time, IDC_TIME);
    // The list takes the size changes; the time keeps to the bottom edge.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_time);

    m_refresh.setObjectName(QString::number(kRefreshTimer));
    m_refresh.setInterval(kRefreshMs);
    connect(&m_refresh, &QTimer::timeout, this, &CCommsStatisticsDlg::refreshFromSource);
}

void CCommsStatisticsDlg::OnInitDialog()
{
    CBaseDialog::OnInitDialog();
    QList<QIcon> images;
    for (const int bitmap : { ui::IDB_COMMS_CONNECTED, ui::IDB_COMMS_FAILED, ui::IDB_COMMS_OTHER })
        images << QIcon(ui::LoadMaskedBitmapResource(bitmap));
    m_model.setImages(images);
    m_list->SetSourceModel(&m_model);
    m_list->SetFullRowSelect(true);
    Refresh(m_first);
    // Needed only for the first showing, so its entries are let go.
    m_first = {};
    m_refresh.start();
}

void CCommsStatisticsDlg::Refresh(const connections::CCommsStatistics& statistics)
{
    m_model.setEntries(statistics.entries);
    m_list->AutoSizeColumns();
    setWindowTitle(QStringLiteral("Comms: %1").arg(statistics.windowTitle));
    m_time->setText(ui::FormatCurrentTime(m_clock));
}

void CCommsStatisticsDlg::refreshFromSource()
{
    // A hidden dialog or an empty source skips the update, but the timer runs on.
    if (isVisible() && m_source)
        Refresh(m_source());
}

} // namespace tw::display
