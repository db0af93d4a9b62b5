#pragma once
// The common base of the console's dialogs. Each service can be switched on
// or off per dialog:
//  - a resize table: controls grow and move with the dialog; the dialog
//    cannot be made smaller than it was when it was initialised;
//  - window geometry saved per dialog template, 250 ms after the last move
//    or size change, under "Window Geometry %08X %08X" (template id, key
//    number; "Window Geometry %08X" when the key number is 0xFFFFFFFF) as six
//    integers {left, right, top, bottom, maximised, remembered corner}, and
//    restored when the dialog opens where it shows over the main window by
//    at least 20 x 20 pixels;
//  - a flat toolbar inside the dialog whose buttons are kept up to date
//    every 250 ms;
//  - positions in the four corners of the owner window, chosen from a
//    context menu, remembered, and applied again on "RegisteredMessage::NewPosn";
//  - a size grip, tooltips for the dialog's own controls, and the busy state
//    suspended while the dialog is open.
//
// The dialog works in its own geometry (the area inside the window frame):
// rectangles, the saved record and the minimum size are all taken there.
// A control carries its template id as its object name ("1040"), so
// GetDlgItem, tests and Designer forms all find it by that id. Derived
// dialogs place their controls in dialog units where their template gives
// positions (PlaceControl, SetTemplateSize; the resize table then moves
// them) and in Qt layouts where it gives none; they set up the services in
// their constructor and finish in an override of OnInitDialog, which runs
// once, just before the dialog is first shown. The registered messages a
// dialog handles are entries of its MessageMap (m_messages, dispatched by the
// base's event()): derived dialogs add theirs in their constructor and need
// no event() of their own. UI thread only.

#include "console/messages/MessageMap.h"
#include "console/ui/CommandMap.h"
#include "console/ui/UiResources.h"

#include "console/ui/core/DialogUnits.h"
#include "console/ui/core/ResizeTable.h"

#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QTimer>

class QComboBox;
class QMenuBar;
class QPlainTextEdit;
class QSizeGrip;

namespace tw {
class SettingsStore;
}

namespace tw::ui {

class CFlatToolBar;

class CBaseDialog : public QDialog {
    Q_OBJECT

public:
    using ResizeEntry = tw::ui::ResizeEntry;

    struct ComboItem {
        quint32 itemData;
        QString text;
    };

    // Corners of the owner window: 0 centre, 1 top left, 2 top right,
    // 3 bottom left, 4 bottom right; -1 none.
    static constexpr int kNoCorner = -1;
    // Commands of the corner menu.
    static constexpr int ID_POSITION_BOTTOMLEFT = 32950;
    static constexpr int ID_POSITION_BOTTOMRIGHT = 32951;
    static constexpr int ID_POSITION_TOPLEFT = 32952;
    static constexpr int ID_POSITION_TOPRIGHT = 32953;
    // The template ids of the standard buttons.
    static constexpr int IDOK = 1;
    static constexpr int IDCANCEL = 2;
    static constexpr int kCommandUpdateMs = 250;
    static constexpr int kGeometrySaveMs = 250;

    // parent is the owner whose corners the dialog takes; localStore keeps
    // the geometry (null: the geometry is neither saved nor restored) and
    // must outlive the dialog.
    CBaseDialog(quint32 templateId, QWidget* parent, SettingsStore* localStore);
    ~CBaseDialog() override;

    // A control's id is its object name in decimal; 0 for a control without one.
    static void SetControlId(QWidget* control, int id);
    static int ControlId(const QWidget* control);
    // The dialog's control of that id (nested ones included), or null.
    QWidget* GetDlgItem(int id) const;

    // Template geometry in dialog units (DialogUnits.h): the dialog's size,
    // and a control (a child of the dialog) given its id and its rectangle.
    void SetTemplateSize(int cx, int cy)
    {
        m_templateSize = DialogUnits::size(QSize(cx, cy));
        resize(m_templateSize);
    }
    // The template's size in pixels; invalid when none was set.
    QSize TemplateSize() const { return m_templateSize; }
    template <typename Control> Control* PlaceControl(Control* control, int id, const QRect& units)
    {
        SetControlId(control, id);
        control->setGeometry(DialogUnits::rect(units));
        return control;
    }

    // Set-up, before OnInitDialog.
    void SetResizeTable(const ResizeEntry* entries, int count);
    void SetResizeTableFlags(const ResizeEntry* entries, int count);
    void SetGeometryKey(quint32 key) { m_nGeometryKey = key; }
    quint32 GetGeometryKey() const { return m_nGeometryKey; }
    // The key number becomes the title key of the name.
    void SetGeometryKeyName(const QString& name);
    // The same under the name some callers know it by.
    void SetGeometryKeyText(const QString& text) { SetGeometryKeyName(text); }
    void DisableGeometrySave() { m_bSaveGeometry = false; }
    void DisableGeometryRestore() { m_bRestoreGeometry = false; }
    // Restores the saved geometry now (for dialogs that disabled the
    // automatic restore until their size was known).
    void RestoreGeometry() { LoadSaveGeometry(true); }
    void HideSizeGrip() { m_bNoSizeGrip = true; }
    // Leaves the busy state as it is while the dialog is open, for progress
    // windows shown during the work that made the console busy.
    void KeepBusyState() { m_bKeepBusyState = true; }
    void EnableCornerMenu(bool enable) { m_bCornerMenu = enable; }
    void RememberCorner() { m_bRememberCorner = true; }
    // The same under the name some callers know it by: the remembered
    // corner follows the main frame when it moves.
    void FollowMainFrame() { RememberCorner(); }
    // Whether the user can resize the dialog (on by default).
    void SetResizable(bool resizable) { m_bResizable = resizable; }
    bool IsResizable() const { return m_bResizable; }
    // The minimum size; OnInitDialog replaces earlier values by the size
    // the dialog has then.
    void SetMinTrackHeight(int height);
    void SetMinTrackWidth(int width);
    int GetMinTrackHeight() const { return m_cyMinTrack; }
    int GetMinTrackWidth() const { return m_cxMinTrack; }

    // A toolbar above one placeholder control, which moves down below it;
    // with shrinkPlaceholder the placeholder also loses that height. False
    // when the toolbar cannot be made; the dialog then has none.
    bool LoadToolbar(const ToolbarResource& toolbar, QWidget* placeholder, bool shrinkPlaceholder);
    // A toolbar above all controls; the dialog grows by the toolbar's height.
    bool LoadToolbar(const ToolbarResource& toolbar, quint32 extraBarStyle = 0);
    // The same, under the name some callers know it by.
    bool LoadToolbarEx(const ToolbarResource& toolbar, quint32 extraBarStyle)
    {
        return LoadToolbar(toolbar, extraBarStyle);
    }
    CFlatToolBar* GetToolBar() const;
    QMenuBar* GetMenuBar() const;
    // How far the bars push the controls down (the bars' height plus 4).
    int GetToolBarOffset() const { return m_cyToolBarOffset; }

    void ActivateToolTips(bool activate);
    // A tooltip for one of the dialog's controls; nothing for an unknown id.
    void AddToolTip(int controlId, const QString& text);

    // Moves the dialog to a corner of the owner (0: centred over it). Does
    // nothing without force when a saved place was restored, nothing when
    // the owner's window is minimised or there is no owner.
    void SetDefaultPosition(int corner, bool force);
    int GetCorner() const { return m_nCorner; }

    // true restores, false saves (see the header comment).
    void LoadSaveGeometry(bool load);
    // "Window Geometry %08X %08X" or "Window Geometry %08X".
    QString GeometryKey() const;
    // True once a saved rectangle of positive size was found and applied;
    // dialogs that take a default corner or size do so only while false.
    bool IsGeometryRestored() const { return m_bGeometryRestored; }

    // Shows the lines as plain text in the dialog's help window ("Help", a
    // tool window the dialog owns), made on first use and raised after.
    void ShowHelpText(const QStringList& lines);

    // The application's icon at the style's large icon size.
    QPixmap LargeApplicationIcon() const;

    // A combo box whose list is a quarter of the screen high.
    static void SetQuarterScreenHeight(QComboBox* combo);
    static void FillComboWithData(QComboBox* combo, const ComboItem* items, int count);

    CommandMap& Commands() { return m_commands; }

protected:
    // Runs once, before the dialog is first shown: gives a dialog laid out
    // by a Qt layout (and not resized by its creator) its layout's size,
    // captures the layout and restores the saved geometry. Overrides call
    // it first.
    virtual void OnInitDialog();

    void setVisible(bool visible) override;
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

    // Bars at the top of the dialog (menu bar, toolbars), in order.
    void AddTopBar(QWidget* bar);
    void SetMenuBar(QMenuBar* menuBar);
    // Places the bars across the top; returns the area left below them.
    // With query set nothing moves.
    QRect RepositionBars(bool query);
    // The top of the area below the bars, plus 4.
    int ComputeToolBarOffset();
    void SetToolBarOffset(int offset) { m_cyToolBarOffset = offset; }
    // Places the bars and takes their offset; a control of the resize table
    // moves down below them, and the table then places every control that
    // much lower.
    void PlaceBelowBars(int controlId);
    void CaptureLayout();
    void CaptureControlRects(bool refreshReference);
    // Applies the resize table for the present size; called on every size
    // change once the layout is captured.
    virtual void OnSize();
    bool IsLayoutCaptured() const { return m_bLayoutCaptured; }
    // The fractions the resize table knows (halves unless changed).
    void SetResizeFractions(ResizeTable::Fractions fractions) { m_resizeFractions = fractions; }
    // Brings the toolbar's buttons and the menu bar's items up to date.
    void UpdateCommandUI();
    void UpdateMenuCommandUI();

    // First, so that it exists when the dialog's children send their events.
    shell::MessageMap m_messages { this };

private:
    // "RegisteredMessage::NewPosn": back to the remembered corner.
    void OnNewPosn(qint64 wParam, qint64 lParam);
    void OnMove();
    void OnCornerCommand(int corner);
    void ApplyMinimumSize();
    void PlaceSizeGrip();
    bool CreateToolbar(const ToolbarResource& toolbar, quint32 extraBarStyle, bool menuBarBorder);
    void StartCommandUpdates();
    void RestartGeometryTimer();

    CommandMap m_commands;
    SettingsStore* m_localStore;
    QPointer<CFlatToolBar> m_wndToolBar;
    QPointer<QMenuBar> m_menuBar;
    QList<QPointer<QWidget>> m_topBars;
    QSizeGrip* m_sizeGrip = nullptr;
    ResizeTable m_resizeTable;
    ResizeTable::Fractions m_resizeFractions = ResizeTable::Fractions::Halves;
    QPointer<QPlainTextEdit> m_helpWindow;
    QHash<int, QString> m_toolTips;
    QTimer m_commandTimer; // toolbar and menu update, every 250 ms
    QTimer m_geometryTimer; // geometry save, 250 ms after the last change

    int m_cyTopNonClient = 0;
    int m_cyToolBarOffset = 0;
    quint32 m_nGeometryKey = 0;
    int m_cyMinTrack = 0;
    int m_cxMinTrack = 0;
    bool m_bCornerMenu = false;
    bool m_bSaveGeometry = true;
    bool m_bRestoreGeometry = true;
    bool m_bNoSizeGrip = false;
    bool m_bKeepBusyState = false;
    bool m_bResizable = true;
    bool m_bGeometryLoaded = false;
    bool m_bGeometryRestored = false;
    bool m_bLayoutCaptured = false;
    bool m_bPositioning = false;
    bool m_bRememberCorner = false;
    bool m_bToolTipsActive = false;
    bool m_bInitialised = false;
    bool m_bInitialising = false;
    bool m_bShowing = false;
    int m_busySuspension = 0; // the busy state's suspension token while open
    quint32 m_nTemplateId;
    int m_nCorner = kNoCorner;
    QSize m_templateSize;
    QSize m_initialSize;
    QSize m_referenceSize;
    QSize m_laidOutSize; // the size the table was last applied for
    QPoint m_placedAt; // where the dialog last put itself
    QPointer<QWidget> m_pOwnerWnd;
};

} // namespace tw::ui
