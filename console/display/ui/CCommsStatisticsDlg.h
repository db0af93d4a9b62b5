#pragma once
// CCommsStatisticsDlg: the modeless "Comms: <display>" window of a display
// view (template 395): per agent the packets and wire bytes its two
// connections moved, what compression saved and the link's status, over a
// CommsStatisticsModel, with the time of the last refresh below.
//
// The view hands it the first statistics block and a source of fresh ones
// (CDspGridView::BuildCommsStatistics); timer 1010 takes one every second
// while the window is shown. The window follows its parent's life; closing
// it only hides it. UI thread only.

#include "console/agentlinks/CommsStatistics.h"
#include "console/display/CommsStatisticsModel.h"
#include "console/ui/CBaseDialog.h"

#include <QTimer>

#include <functional>

class QLabel;

namespace tw {
class Clock;
}
namespace tw::ui {
class CColorListCtrl;
}

namespace tw::display {

class CCommsStatisticsDlg final : public ui::CBaseDialog {
    Q_OBJECT

public:
    static constexpr quint32 IDD = 395;
    static constexpr int IDC_LIST = 1072;
    static constexpr int IDC_TIME = 1119;
    static constexpr int kRefreshTimer = 1010;
    static constexpr int kRefreshMs = 1000;

    using Source = std::function<connections::CCommsStatistics()>;

    // `store` keeps the window's geometry (null: none kept) and `clock`
    // gives the time shown; both must outlive the dialog.
    CCommsStatisticsDlg(
        QWidget* parent, SettingsStore* store, const Clock& clock, connections::CCommsStatistics first, Source source);

    // Shows the block: one row per entry, the columns sized to their
    // widest texts, the caption "Comms: <window title>" and the time.
    void Refresh(const connections::CCommsStatistics& statistics);

    const CommsStatisticsModel& Model() const { return m_model; }

protected:
    void OnInitDialog() override;

private:
    void refreshFromSource();

    const Clock& m_clock;
    connections::CCommsStatistics m_first;
    Source m_source;
    CommsStatisticsModel m_model;
    ui::CColorListCtrl* m_list = nullptr;
    QLabel* m_time = nullptr;
    QTimer m_refresh { this };
};

} // namespace tw::display
