#pragma once
// CWindowListDlg: the "Windows" dialog (template 439) of command 121. It
// lists the console's visible document windows (minimised ones included;
// HTML viewers and windows put away are not listed) by title, sorted
// case-sensitively, and activates, closes, minimises or tiles the selected
// ones:
//   "&Activate"          one line: that window active and shown; closes
//   "Activate &Only"     one line: the others minimised, it restored and
//                        tiled; closes
//   "&Close Window(s)"   asks each selected window to close (the registry's
//                        closing protocol), then lists again
//   "&Minimize"          minimises each selected window
//   "Tile &Horizontally" the selected windows restored and stacked, the
//   "Tile &Vertically"   others minimised; or side by side
// At most 256 selected lines count. Windows that go while the dialog is
// open are skipped.
//
// The registry and the MDI area must outlive the dialog. UI thread only.

#include "console/shell/WindowTiling.h"
#include "console/ui/CBaseDialog.h"

#include <QList>
#include <QPointer>

class QListWidget;
class QMdiArea;
class QPushButton;

namespace tw::shell {

class WindowRegistry;

class CWindowListDlg final : public ui::CBaseDialog {
    Q_OBJECT

public:
    static constexpr quint32 IDD = 439;
    enum ControlId : int {
        IDC_TILE_HORIZONTALLY = 1032,
        IDC_WINDOWS = 1072,
        IDC_ACTIVATE = 1311,
        IDC_CLOSE_WINDOWS = 1312,
        IDC_TILE_VERTICALLY = 1313,
        IDC_ACTIVATE_ONLY = 1314,
        IDC_MINIMIZE = 1584,
    };
    static constexpr int kMaxSelected = 256;

    CWindowListDlg(QWidget* parent, WindowRegistry& windows, QMdiArea& area);

    int DoModal() { return exec(); }

    // The frames of the lines, in list order.
    QList<QWidget*> ListedFrames() const;

    void OnActivate();
    void OnActivateOnly();
    void OnCloseWindows();
    void OnMinimize();
    void Arrange(TileDirection direction);

protected:
    void OnInitDialog() override;

private:
    void FillList();
    void UpdateButtons();
    // The frames of the selected lines that still exist, at most kMaxSelected.
    QList<QWidget*> selectedFrames() const;
    qint64 OnSensitivity(qint64 wParam, qint64 lParam);

    WindowRegistry& m_windows;
    QMdiArea& m_area;
    QListWidget* m_list = nullptr;
    QList<QPointer<QWidget>> m_frames; // by line
    QPushButton* m_activate = nullptr;
    QPushButton* m_activateOnly = nullptr;
    QPushButton* m_close = nullptr;
    QPushButton* m_minimize = nullptr;
    QPushButton* m_tileHorizontally = nullptr;
    QPushButton* m_tileVertically = nullptr;
};

} // namespace tw::shell
