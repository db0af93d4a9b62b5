#pragma once
// A modeless waiting window (template 772, "Status" unless captioned): an
// animation (bitmap 370, ten frames at ten a second), a status text of up
// to two lines and Cancel, shown while a long operation runs on the UI
// thread. While it is open the owner's
// window is disabled; the window itself has no parent, so it stays usable.
//
// The working code loops: SetText, PumpMessages, and stops when the cancel
// flag it handed in becomes true. Cancel, Escape and the close box set the
// flag and close the window at once (the owner's window is enabled again);
// the destructor closes it too, and closing twice does no harm. UI thread
// only.

#include "console/ui/CBaseDialog.h"

class QLabel;

namespace tw::ui {

class CStatusDlg : public CBaseDialog {
    Q_OBJECT

public:
    enum { IDD = 772, IDC_TEXT = 1074, IDC_ANIMATION = 1164 };
    static constexpr int kFrames = 10;
    static constexpr int kFrameMs = 100;
    // The mode that shortens long paths in the middle.
    static constexpr int kPathEllipsis = 2;

    // cancelled (must outlive the dialog) is set true by Cancel; owner is a
    // window of the one to disable (null: none); iconId is the window's
    // icon resource (NumberedResources.h). Shows itself.
    CStatusDlg(bool& cancelled, QWidget* owner, const QString& caption, int iconId, int mode);
    ~CStatusDlg() override;

    void SetText(const QString& text);
    // The animation frame shown, 0 to kFrames - 1.
    int CurrentFrame() const { return m_nFrame; }
    // Handles every pending event; false when the application was asked to
    // quit meanwhile (the request stays in force), else true.
    bool PumpMessages();
    // Enables the owner's window again and closes the window, once.
    void Close();

    void reject() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowText();
    void ShowFrame();

    QLabel* m_animation;
    QList<QPixmap> m_frames;
    QTimer m_frameTimer;
    int m_nFrame = 0;
    QLabel* m_wndText;
    bool* m_pbCancelled;
    QPointer<QWidget> m_mainWindow;
    int m_nMode;
    QString m_strText;
    bool m_bOpen = false;
};

} // namespace tw::ui
