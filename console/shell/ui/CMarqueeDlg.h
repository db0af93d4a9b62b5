#pragma once
// CMarqueeDlg: the modeless "Status" window, a small sizeable window whose
// whole client area is a marquee telling how many alarms are outstanding,
// followed by "Double-click for more information" and the clock. A
// double-click asks the main window to show the alarm list
// ("RegisteredMessage::ShowAlarmList").
//
// The window listens to the alarm processor from construction to
// destruction and refills the marquee when alarms are added or cancelled
// (repeats change nothing). Without a saved geometry it opens across four
// fifths of the main window's document area, at its bottom. The marquee
// scrolls only while the window is shown; Enter does nothing, Escape hides
// the window. UI thread only.

#include "console/shell/ui/CMarqueeBar.h"
#include "console/ui/CBaseDialog.h"

namespace tw::shell {

class CAlarmProcessor;

class CMarqueeDlg final : public ui::CBaseDialog {
    Q_OBJECT

public:
    static constexpr quint32 IDD = 234;

    // `mainWindow` is the parent and receives the double-click's request;
    // the services must outlive the window; localStore keeps its geometry.
    CMarqueeDlg(QWidget* mainWindow, CAlarmProcessor& alarms, const settings::CPrefs& prefs, const Clock& clock,
        SettingsStore* localStore);
    ~CMarqueeDlg() override;

    CMarqueeBar& Marquee() { return m_marquee; }

    // "RegisteredMessage::NewData" of the alarm processor.
    qint64 OnNewData(qint64 wParam, qint64 lParam);

    // The Enter key's handling is empty.
    void accept() override { }

protected:
    void OnInitDialog() override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool MarqueeExists() const { return m_marquee.parentWidget() == this; }
    // The main window's document area on the screen.
    QRect DocumentAreaOnScreen() const;

    CAlarmProcessor& m_alarms;
    CMarqueeBar m_marquee;
};

} // namespace tw::shell
