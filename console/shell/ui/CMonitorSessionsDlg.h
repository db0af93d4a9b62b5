#pragma once
// CMonitorSessionsDlg: the "Monitor Unattended Sessions" dialog. It lists
// the status records that the authorization server keeps (the summary of
// opcode 24) and, on "&Load", shows the selected record in detail with one
// row per display window (opcode 25). Failed requests show nothing of their
// own: the lists stay empty. UI thread only.

#include "console/ui/CBaseDialog.h"

#include <QDateTime>

class QLabel;
class QPushButton;
class QTableWidget;

namespace tw {
class Clock;
}
namespace tw::connections {
class CAuthSvrClient;
}

namespace tw::shell {

class CMonitorSessionsDlg : public ui::CBaseDialog {
    Q_OBJECT

public:
    static constexpr quint32 IDD = 1848;
    enum ControlId : int {
        IDC_LOAD = 1322,
        IDC_REFRESH = 1629,
        IDC_SESSION = 1743,
        IDC_HEADER = 1815,
        IDC_LOAD_HINT = 1816,
        IDC_SESSIONS = 1836,
        IDC_WINDOWS = 1837,
        IDC_STARTED = 1838,
        IDC_LAST_ACTIVE = 1839,
        IDC_LAST_CHANGED = 1840,
        IDC_CONSOLE_USER = 1844,
        IDC_COMPUTER = 1845,
    };
    // Columns of the two lists.
    enum SessionColumn : int { ComputerColumn, UserColumn, SessionColumn, StartedColumn, LastReportColumn };
    enum WindowColumn : int { DisplayColumn, RespondedColumn, RefreshColumn };

    // `client` and `clock` (the "ago" of the details) must outlive the dialog.
    CMonitorSessionsDlg(QWidget* parent, connections::CAuthSvrClient& client, const Clock& clock);

    int DoModal() { return exec(); }

    // "&Refresh": empties the details, then lists the kept records again.
    void OnRefresh();
    // "&Load": the details of the selected record, or empty details
    // without a selection.
    void OnLoad();

    // The form in which the dialog shows a time.
    static QString TimeText(const QDateTime& time);
    // "<time> (<D> days <HH>:<MM>:<SS> ago)"; a time after `now` is 0 ago.
    static QString AgeText(const QDateTime& time, const QDateTime& now);

protected:
    void OnInitDialog() override;

private:
    void ListSessions();
    void ClearDetails();
    void UpdateLoad();

    connections::CAuthSvrClient& m_client;
    const Clock& m_clock;
    QTableWidget* m_sessions = nullptr;
    QTableWidget* m_windows = nullptr;
    QPushButton* m_load = nullptr;
    QList<QLabel*> m_details;
};

} // namespace tw::shell
