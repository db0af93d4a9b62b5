#pragma once
// CDefinitionsManagerDlg (template 270): the modal, resizable dialog in
// which the definitions of one kind and owner are listed, created, copied,
// edited, deleted and saved. The work is the DefinitionsManager's; the
// dialog shows its kind's entries in a CColorListCtrl over a
// DefinitionsManagerModel, with the "New Entry" row first when the user may
// create, and gives the commands of ManagerCommands.h a menu bar and a
// toolbar.
//
// The caption reads "Prad Quiltor" until the caption timer (id 100, 5000 ms
// unless the context says otherwise) or the first change puts the counted
// caption there. In select mode OK reads "Select" and is enabled only with
// exactly one row selected; OK hands that row's title to the kind.
//
// OK and Cancel with unsaved changes save first (Cancel asks); a failed
// save keeps the dialog open. While a save runs (it waits in the event
// loop) the commands, OK and Cancel do nothing. Closing without saving gives
// back the entry locks the dialog holds. The dialog and the kind live on the caller's
// stack for one modal run. UI thread only.

#include "console/definitions/DefinitionsManager.h"

#include "console/ui/CBaseJockDialog.h"

#include <QTimer>

#include <chrono>

namespace tw::ui {
class CColorListCtrl;
class CMyXTButton;
}

namespace tw::definitions {

class DefinitionsManagerModel;

class CDefinitionsManagerDlg : public ui::CBaseJockDialog {
    Q_OBJECT

public:
    static constexpr quint32 IDD = 270;
    enum ControlId : int { IDC_LIST = 1072, IDC_OPTION = 1099 };
    static constexpr int kCaptionTimerId = 100;
    static constexpr int kMenuResource = 241;

    struct Context {
        DefinitionsManager::Context manager;
        // Keeps the dialog's geometry; null: not kept.
        SettingsStore* geometryStore = nullptr;
        std::chrono::milliseconds captionDelay { 5000 };
    };

    // `kind` must outlive the dialog.
    CDefinitionsManagerDlg(QWidget* parent, DefinitionsManagerKind& kind, const ManagerOwner& owner, bool selectMode,
        const Context& context);
    ~CDefinitionsManagerDlg() override;

    DefinitionsManager& Manager() { return m_manager; }
    ui::CColorListCtrl* List() const { return m_list; }
    // Refills the list from the kind under a busy cursor.
    void RefreshList();

    // The commands, as the menu and the toolbar run them.
    void OnNew();
    void OnCopy();
    void OnDelete();
    void OnProperties();
    bool OnSave();

    void accept() override;
    void reject() override;

protected:
    void OnInitDialog() override;

private:
    // The titles of the selected rows other than the "New Entry" row.
    QStringList SelectedTitles() const;
    bool IsNewEntryRow(int row) const;
    int SelectedRowCount() const;
    void ChangeEnding();
    void UpdateCaption();
    void UpdateControls();
    void OnDoubleClick();
    [[nodiscard]] bool SaveDefinitions();

    DefinitionsManager m_manager;
    Context m_context;
    DefinitionsManagerModel* m_model;
    ui::CColorListCtrl* m_list;
    ui::CMyXTButton* m_option;
    ui::CMyXTButton* m_ok;
    ui::CMyXTButton* m_cancel;
    QTimer m_captionTimer;
    bool m_saving = false;
};

} // namespace tw::definitions
