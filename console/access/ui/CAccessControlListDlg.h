#pragma once
// CAccessControlListDlg (template 535, "Access Control"): the access-control
// lines of a definition, one row each (grantee and level, a user or token
// picture), in the order they are evaluated. New and Mod open the Access
// Control Editor, Del asks first, Up and Down move the selected row. OK
// writes every row back as a line (the level text as the row shows it);
// given an editor's "&Access:" list it refills that list. The names the
// editor offers are loaded when it opens (NameSource). UI thread only.

#include "console/ui/CBaseJockDialog.h"

#include <functional>
#include <optional>

class QComboBox;
class QPushButton;

namespace tw {
class MessageBoxPresenter;
}
namespace tw::ui {
class CColorListCtrl;
}

namespace tw::access {

class CAccessControlListDlg : public ui::CBaseJockDialog {
    Q_OBJECT

public:
    static constexpr quint32 IDD = 535;
    enum ControlId : int {
        IDC_UP = 1058,
        IDC_DOWN = 1059,
        IDC_LIST = 1072,
        IDC_NEW = 1126,
        IDC_DEL = 1428,
        IDC_MOD = 1429,
    };
    static constexpr int kUserImage = 0;
    static constexpr int kTokenImage = 2;

    struct Names {
        QStringList users;
        QStringList tokens;
    };
    using NameSource = std::function<Names()>;
    // Runs the editor on a line; the edited line, or none when cancelled.
    using LineEditor = std::function<std::optional<QString>(QWidget* parent, const QString& line)>;

    // Works on a copy of the lines. `boxes` asks before deleting; it must
    // outlive the dialog.
    CAccessControlListDlg(QWidget* parent, const QStringList& lines, MessageBoxPresenter& boxes, NameSource names);
    // Reads the lines from an editor's list and refills it at OK.
    CAccessControlListDlg(QWidget* parent, QComboBox* accessCombo, MessageBoxPresenter& boxes, NameSource names);

    const QStringList& GetLines() const { return m_lines; }
    ui::CColorListCtrl* List() const { return m_list; }
    // Tests put their own editor in place of the Access Control Editor.
    void SetLineEditor(LineEditor editor) { m_editor = std::move(editor); }

    void OnNew();
    void OnMod();
    void OnDel();
    void OnUp();
    void OnDown();
    void accept() override;

protected:
    void OnInitDialog() override;

private:
    void InsertLine(int row, const QString& line);
    QString GetLine(int row) const;
    void MoveSelected(int by);
    void UpdateButtons();
    std::optional<QString> Edit(const QString& line);

    QStringList m_lines;
    QComboBox* m_combo = nullptr;
    MessageBoxPresenter& m_boxes;
    NameSource m_names;
    LineEditor m_editor;
    ui::CColorListCtrl* m_list;
    QPushButton* m_new;
    QPushButton* m_del;
    QPushButton* m_mod;
    QPushButton* m_up;
    QPushButton* m_down;
};

} // namespace tw::access
