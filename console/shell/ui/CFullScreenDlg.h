#pragma once
// CFullScreenDlg: the "Full Screen" tool window (template 237, 72 x 14
// units) the main frame shows while its MDI client covers the screen. Its
// one default button "&Close Full Screen" (IDOK), or Enter, first sends
// "RegisteredMessage::FullScreen" to the main window, which moves back to
// where it was, then hides the window; Escape and the caption's close
// button do nothing, so full screen ends only through the button.
//
// The main window must outlive the dialog. UI thread only.

#include "console/ui/CBaseDialog.h"

namespace tw::shell {

class CFullScreenDlg final : public ui::CBaseDialog {
    Q_OBJECT

public:
    static constexpr quint32 IDD = 237;

    explicit CFullScreenDlg(QWidget* mainWindow);

    void accept() override;
    void reject() override { }

private:
    QWidget* m_mainWindow;
};

} // namespace tw::shell
