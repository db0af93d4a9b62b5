#pragma once
// "Closing" (template 494): a modeless window with a message and a progress
// bar, shown while long shut-down or clean-up work runs on the UI thread.
// Each change repaints its control at once, so the window stays current
// while the thread is busy. Opens centred over its owner; no saved geometry;
// the console's busy state stays as it is. Made, shown and deleted by its
// user.

#include "console/ui/CBaseDialog.h"

class QLabel;

namespace tw::ui {

class CGradientProgressCtrl;

class CClosingDlg : public CBaseDialog {
    Q_OBJECT

public:
    enum { IDD = 494, IDC_MESSAGE = 1088, IDC_PROGRESS = 1110 };

    // The bar runs from 0 to upper in steps of 1; an empty caption keeps
    // "Closing".
    CClosingDlg(QWidget* parent, int upper, const QString& caption);

    void SetProgress(int position);
    void StepProgress();
    void SetMessage(const QString& message);
    QString GetMessage() const { return m_strMessage; }

protected:
    void OnInitDialog() override;

private:
    CGradientProgressCtrl* m_progress;
    QLabel* m_text;
    int m_nLower = 0;
    int m_nUpper;
    QString m_strMessage;
    QString m_strCaption;
};

} // namespace tw::ui
