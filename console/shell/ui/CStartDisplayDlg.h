#pragma once
// CStartDisplayDlg: the "Starting Display..." dialog. Once it is shown it
// looks the request's title up among the autostart titles of the custom
// displays: the user's own, then every library mapping's, and only when
// none of those declares it, the favourites'; titles match exactly, with
// case. One display found starts at once; several are offered for choice
// ("Select A Display..."); none ends the dialog after "No matching
// displays found.". Starting hands the display and the request to the
// StartDisplayHost and ends the dialog.
//
// Requests reach the dialog from agents' replies, so it offers only the
// displays the user may run, and passes on only the agent lines that name
// defined agents. UI thread only.

#include "console/shell/ui/StartDisplayHost.h"
#include "console/ui/CBaseDialog.h"

class QLabel;
class QTableWidget;

namespace tw {
class MessageBoxPresenter;
}
namespace tw::access {
class CSessionAccount;
}
namespace tw::ui {
class CGradientProgressCtrl;
class CMyXTButton;
}

namespace tw::shell {

class CStartDisplayDlg : public ui::CBaseDialog {
    Q_OBJECT

public:
    static constexpr quint32 IDD = 557;
    enum ControlId : int {
        IDC_LINE = 1024,
        IDC_DISPLAYS = 1072,
        IDC_PROGRESS = 1110,
    };
    enum Column : int { LocationColumn, TitleColumn };
    // The images of the location column: the own list and the favourites, a
    // mapped library, a mapped user's own library. Each row keeps its
    // number under kIconRole.
    enum Icon : int { OwnIcon = 0, LibraryIcon = 2, UserIcon = 4 };
    static constexpr int kIconRole = Qt::UserRole + 1;

    // Every service must outlive the dialog.
    CStartDisplayDlg(QWidget* parent, StartDisplayRequest request, StartDisplaySources& sources, StartDisplayHost& host,
        const access::CSessionAccount& account, MessageBoxPresenter& boxes);

    int DoModal() { return exec(); }

    // "&Start" or a double click: starts the selected row's display.
    void OnStart();

protected:
    void OnInitDialog() override;

private:
    void OnSearch(qint64 wParam, qint64 lParam);
    // Adds a row for every display of the list that declares the title and
    // that the user may run; steps the bar per display when asked.
    void SearchList(customdisplay::CCusDspList& list, const QString& location, int code, int icon, bool step);
    customdisplay::CCusDspList* ListAt(int location);

    StartDisplayRequest m_request;
    StartDisplaySources& m_sources;
    StartDisplayHost& m_host;
    const access::CSessionAccount& m_account;
    MessageBoxPresenter& m_boxes;
    QTableWidget* m_list = nullptr;
    ui::CGradientProgressCtrl* m_progress = nullptr;
    ui::CMyXTButton* m_start = nullptr;
    ui::CMyXTButton* m_cancel = nullptr;
    QList<QPixmap> m_images;
    bool m_started = false;
};

} // namespace tw::shell
