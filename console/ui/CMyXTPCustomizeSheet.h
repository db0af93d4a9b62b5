#pragma once
// CMyXTPCustomizeSheet: the main window's Customize sheet. Pages, in order:
// "Toolbars" (which toolbars show), "Keyboard" (a shortcut per command) and
// "&Options" (large toolbar icons). OK applies only what changed; Cancel
// changes nothing. Menus always show in full here, so the two full-menu
// options stand checked and cannot be changed. The restricted page (set by
// the Customize command to the options page) has its four option controls
// disabled.
//
// The frame and the actions must outlive the sheet. UI thread only.

#include "console/ui/CBaseDialog.h"

#include <QHash>
#include <QKeySequence>

class QAction;
class QCheckBox;
class QKeySequenceEdit;
class QListWidget;
class QMainWindow;
class QTabWidget;
class QToolBar;

namespace tw::ui {

class CMyXTPCustomizeSheet : public CBaseDialog {
    Q_OBJECT

public:
    enum ControlId {
        IDC_FULL_MENUS = 100,
        IDC_FULL_MENUS_DELAY = 101,
        IDC_RESET_USAGE = 102,
        IDC_LARGE_ICONS = 103,
    };
    static constexpr int kSmallIcon = 16;
    static constexpr int kLargeIcon = 32;

    // The frame's toolbars and the commands whose shortcuts the sheet edits.
    CMyXTPCustomizeSheet(QMainWindow& frame, const QList<QAction*>& commands, QWidget* parent = nullptr);

    void SetRestrictedPage(int index) { m_restrictedPage = index; }
    QTabWidget* Pages() const { return m_pages; }

    // The pages' controls, for the sheet's users and tests.
    QListWidget* ToolbarList() const { return m_toolbarList; }
    QListWidget* CommandList() const { return m_commandList; }
    QKeySequenceEdit* ShortcutEdit() const { return m_shortcutEdit; }

    void accept() override;

protected:
    void OnInitDialog() override;

private:
    QWidget* BuildToolbarsPage();
    QWidget* BuildKeyboardPage();
    QWidget* BuildOptionsPage();
    void ShowShortcut();
    void ResetToOpened();

    QList<QToolBar*> m_toolbars;
    QList<QAction*> m_commands;
    QHash<QAction*, QKeySequence> m_shortcuts;
    bool m_largeIconsAtOpen = false;
    int m_restrictedPage = -1;

    QTabWidget* m_pages = nullptr;
    QListWidget* m_toolbarList = nullptr;
    QListWidget* m_commandList = nullptr;
    QKeySequenceEdit* m_shortcutEdit = nullptr;
    QCheckBox* m_largeIcons = nullptr;
};

} // namespace tw::ui
