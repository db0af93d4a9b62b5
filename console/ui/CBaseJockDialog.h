#pragma once
// A base dialog with command bars: a menu bar and the "Standard" toolbar
// across its top, with everything CBaseDialog gives. It shares the geometry
// records of CBaseDialog: the same template id and key number read and
// write the same record.
//
// The command bars' buttons are brought up to date on every idle pass (at
// most every 100 ms) from the dialog's commands. UI thread only.

#include "console/ui/CBaseDialog.h"

#include <QImage>
#include <QToolBar>

namespace tw::ui {

class CBaseJockDialog : public CBaseDialog {
    Q_OBJECT

public:
    static constexpr int kIdleUpdateMs = 100;

    CBaseJockDialog(quint32 templateId, QWidget* parent, SettingsStore* localStore);

    // Gives the dialog a menu bar of that name built from the menu; always true.
    bool CreateMenuBar(const QString& name, const MenuResource& menu);

    // Adds the "Standard" toolbar (20 x 20 icons, no gripper) at the top and
    // places the control below the bars (PlaceBelowCommandBars); always
    // true. The option flag of the original command bars has no counterpart
    // here and is accepted as given.
    bool CreateCommandBar(const ToolbarResource& toolbar, int controlId, bool option);

    // Places the bars and takes their offset; only a control of the resize
    // table moves down below them.
    void PlaceBelowCommandBars(int controlId) { PlaceBelowBars(controlId); }

    // The images of the toolbar's commands, one per command in order, from
    // a strip of images of the toolbar's image size.
    void SetToolbarIcons(const ToolbarResource& toolbar, const QImage& images);

    // Shows and hides buttons of the "Standard" toolbar by command id; ids
    // without a button are skipped.
    void ShowToolbarControls(const QList<int>& shown, const QList<int>& hidden);

    // Enables and disables commands of the command bars by id; the update
    // pass keeps these states (they take the place of the commands' own
    // update handlers) until the next call names the command again.
    void EnableCommandBarButtons(const QList<int>& enabled, const QList<int>& disabled);

    QToolBar* GetCommandBar() const { return m_standard; }

protected:
    // The "Standard" toolbar of CreateCommandBar, kept up to date, without
    // placing anything.
    void BuildCommandBar(const ToolbarResource& toolbar);

private:
    void UpdateCommandBars();

    QPointer<QToolBar> m_standard;
    QTimer m_idleTimer;
};

} // namespace tw::ui
