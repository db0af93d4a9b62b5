#pragma once
// CSelectFolderDlg (template 409, "Select Folder"): builds the folder text
// of a definition. The tree holds the root text (the kind's name) with every
// folder the kind's definitions use, sorted by character code; the list
// holds the definition's paths, one row each. Choosing a tree item puts its
// path into the selected row; New Folder adds a folder below the chosen
// item; Add and Remove (shown only where a definition may be filed in
// several folders) add a row and remove the selected one, never the last.
// OK joins the rows' paths (FolderPaths.h). UI thread only.

#include "console/ui/CBaseJockDialog.h"

class QPushButton;
class QSortFilterProxyModel;
class QTreeView;

namespace tw {
class MessageBoxPresenter;
}
namespace tw::ui {
class CColorListCtrl;
class CMyXTButton;
class TreeItemModel;
}

namespace tw::selection {

class CSelectFolderDlg : public ui::CBaseJockDialog {
    Q_OBJECT

public:
    static constexpr quint32 IDD = 409;
    enum ControlId : int {
        IDC_SEPARATOR = 1024,
        IDC_LIST = 1072,
        IDC_NEW_FOLDER = 1126,
        IDC_TREE = 1195,
        IDC_REMOVE = 32805,
        IDC_ADD = 32806,
    };

    // `boxes` shows the Create New Folder dialog's refusals; both it and
    // `geometryStore` (null: no saved geometry) must outlive the dialog.
    CSelectFolderDlg(QWidget* parent, const QString& root, const QStringList& folderTexts, const QString& current,
        bool multiple, MessageBoxPresenter& boxes, SettingsStore* geometryStore);
    ~CSelectFolderDlg() override;

    // The folder text after OK; empty before.
    QString GetFolders() const { return m_result; }
    ui::CColorListCtrl* List() const { return m_list; }
    QTreeView* Tree() const { return m_tree; }

    void OnAdd();
    void OnRemove();
    // The new folder's name, as the Create New Folder dialog gave it.
    void AddFolder(const QString& name);
    void accept() override;

protected:
    void OnInitDialog() override;

private:
    void ShowRowInTree(int row);
    void OnTreeSelection();
    void OnListSelection();
    void OnNewFolder();
    void UpdateControls();
    void SelectTreeItem(const QModelIndex& item);

    QString m_root;
    QStringList m_known;
    QString m_current;
    QString m_result;
    bool m_multiple;
    bool m_ready = false;
    MessageBoxPresenter& m_boxes;
    ui::TreeItemModel* m_folders;
    QSortFilterProxyModel* m_sorted;
    ui::CColorListCtrl* m_list;
    QTreeView* m_tree;
    QPushButton* m_newFolder;
    ui::CMyXTButton* m_add;
    ui::CMyXTButton* m_remove;
};

} // namespace tw::selection
