#pragma once
// CCaptionControlBar: a resizable docking pane for the main window. Docked,
// it shows a gripper caption with small caption buttons (hide, dock/float,
// preferences, favourites) and a sizing edge on the side that faces the
// centre of the window; dragging the edge resizes the pane, live or with a
// tracker as the desktop's "DragfullWindows" setting says, never below
// kMinimum nor beyond the room the window has left. Floating, it is an
// ordinary floating pane with its own title. A caption along the top serves
// a pane docked left or right; one down the left side a pane docked at the
// top or bottom.
//
// The bar has no content of its own: a derived bar fills ClientArea() and
// supplies the caption images (SetButtonImages). Caption commands (1000 to
// 1004) go through the bar's own command router, which also enables the
// buttons, so "Select Favorites" (1004) needs the privilege the command
// table gives it both when it is shown and when it runs. The privileges,
// the session, the dialogs and the frame's map must outlive the bar. UI
// thread only.

#include "console/frame/CommandRouter.h"
#include "console/ui/CommandMap.h"
#include "console/ui/core/CaptionBarGeometry.h"
#include "platform/registry/Registry.h"

#include <QDockWidget>
#include <QIcon>
#include <QList>

#include <array>

class QMainWindow;
class QRubberBand;

namespace tw::ui {

class CCJButton;
class CaptionBarDialogs;

class CCaptionControlBar : public QDockWidget {
public:
    enum CaptionCommand {
        ID_CAPTION_HIDE = 1000,
        ID_CAPTION_DOCK = 1001,
        ID_CAPTION_ICON_SIZE = 1002,
        ID_CAPTION_PREFERENCES = 1003,
        ID_CAPTION_FAVOURITES = 1004,
    };
    // Images of SetButtonImages, 11 x 11 each.
    enum ButtonImage {
        ImageHide = 0,
        ImageDockCaptionTop = 1,
        ImageDockCaptionLeft = 2,
        ImageIconSize = 3,
        ImagePreferences = 4,
        ImageFavourites = 5,
        ButtonImageCount = 6,
    };
    // Layout modes of CalcDynamicLayout.
    enum LayoutMode : unsigned {
        LM_STRETCH = 0x01,
        LM_HORZ = 0x02,
        LM_MRUWIDTH = 0x04,
        LM_HORZDOCK = 0x08,
        LM_VERTDOCK = 0x10,
        LM_LENGTHY = 0x20,
        LM_COMMIT = 0x40,
    };
    static constexpr QSize kMinimum { 32, 32 };
    static constexpr int kEdge = 5;

    // `frameCommands` is the frame's routed map: the context menu's
    // commands go there. `registry` is where the desktop settings are read.
    CCaptionControlBar(const shell::CommandPrivileges& privileges, const shell::SessionPrivileges& session,
        CaptionBarDialogs& dialogs, CommandMap& frameCommands, registry::Registry registry, QWidget* parent = nullptr);
    ~CCaptionControlBar() override;

    // Names the pane, gives it `defaultSize` docked and floating and
    // docks it into `frame` at `area`. False when the frame refuses the area.
    bool Create(QMainWindow* frame, const QString& title, int id, QSize defaultSize, Qt::DockWidgetArea area);
    // Six images in the order of ButtonImage; returns the previous ones.
    QList<QIcon> SetButtonImages(const QList<QIcon>& images);
    // The menu resource whose first popup is the context menu; -1 for none.
    void SetContextMenuId(int menuId) { m_nContextMenuId = menuId; }

    bool IsFloating() const { return isFloating(); }
    bool IsHorzDocked() const { return ui::IsHorzDocked(m_side); }
    bool IsVertDocked() const { return ui::IsVertDocked(m_side); }
    DockSide Side() const { return m_side; }

    QSize CalcFixedLayout(bool stretch, bool horizontal) const;
    QSize CalcDynamicLayout(int length, unsigned mode);
    QSize CalcMaxSize() const;
    // True when the user's "Control Panel\desktop" value "DragfullWindows"
    // is the text "1".
    bool QueryDragFullWindows() const;
    // Brings the caption buttons up to date through the bar's router.
    void OnUpdateCmdUI();

    // The area a derived bar fills.
    QWidget* ClientArea() const { return m_clientArea; }
    CCJButton* Button(int command) const;
    QWidget* Caption() const;
    QSize HorzSize() const { return m_sizeHorz; }
    QSize VertSize() const { return m_sizeVert; }
    QSize FloatSize() const { return m_sizeFloat; }
    bool IsTracking() const { return m_bTracking; }
    // Where the sizing edge lies in ClientArea()'s frame; empty while floating.
    QRect EdgeRect() const;

    QSize sizeHint() const override;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    class CaptionStrip;
    class EdgeFrame;
    friend class CaptionStrip;
    friend class EdgeFrame;

    QMainWindow* frame() const;
    void onPlacementChanged();
    void layoutButtons();
    bool startTracking();
    void trackTo(const QPoint& globalPos);
    void stopTracking(bool accept);
    void showTracker(const QSize& newSize);
    void applyDockedSize(const QSize& size);
    QSize& dockedSize() { return IsHorzDocked() ? m_sizeHorz : m_sizeVert; }

    int m_nContextMenuId = -1;
    std::array<CCJButton*, 5> m_buttons {};
    QSize m_sizeHorz { 200, 200 };
    QSize m_sizeVert { 200, 200 };
    QSize m_sizeFloat { 200, 200 };
    QList<QIcon> m_buttonImages;
    bool m_bTracking = false;
    bool m_bDragFullWindows = false;
    DockSide m_side = DockSide::Floating;
    QSize m_sizeMax;
    QSize m_sizeOld;
    QPoint m_ptOld;
    CommandMap m_commands;
    shell::CommandRouter m_router;
    CaptionBarDialogs& m_dialogs;
    CommandMap& m_frameCommands;
    registry::Registry m_registry;
    CaptionStrip* m_caption;
    EdgeFrame* m_edgeFrame;
    QWidget* m_clientArea;
    QRubberBand* m_tracker = nullptr;
};

} // namespace tw::ui
