#pragma once
// A modeless progress window with a log (template 607): a text, a progress
// bar and a list of lines, each marked with a green tick (succeeded) or a
// red cross (failed), the newest always in view. No size grip; the geometry is saved like any base
// dialog's. Made, shown and deleted by its owner.

#include "console/ui/CBaseDialog.h"
#include "console/ui/core/ProgressLogModel.h"

class QLabel;

namespace tw::ui {

class CColorListCtrl;
class CGradientProgressCtrl;

class CProgressLogDlg : public CBaseDialog {
    Q_OBJECT

public:
    enum { IDD = 607, IDC_LOG = 1072, IDC_PROGRESS = 1110, IDC_TEXT = 1346 };

    // localStore keeps the geometry (see CBaseDialog).
    CProgressLogDlg(QWidget* parent, SettingsStore* localStore, const QString& caption, int lower, int upper);

    void SetText(const QString& text);
    void SetRange(int lower, int upper);
    void SetPos(int position);
    void AddLine(bool succeeded, const QString& text);
    void ClearLog();
    // Repaints the window and its controls now.
    void Refresh();

    CColorListCtrl* GetLog() const { return m_list; }
    const ProgressLogModel& GetLogModel() const { return m_log; }

protected:
    void OnInitDialog() override;

private:
    QLabel* m_wndText;
    CGradientProgressCtrl* m_progress;
    CColorListCtrl* m_list;
    ProgressLogModel m_log;
    QString m_strTitle;
};

} // namespace tw::ui
