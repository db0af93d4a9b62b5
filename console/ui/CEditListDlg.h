#pragma once
// The Edit List dialog (template 647): the user edits a list of strings in
// place, one per line, in a list with its own small toolbar (new line,
// delete, move up, move down). OK hands back the lines trimmed of white
// space at both ends, the empty ones dropped; Cancel leaves the strings as
// they were given. The window text is the title given, and the geometry is
// saved per title. When the position's left and top are both non-zero the
// dialog opens at (left + 10, top + 10). Modal. UI thread only.

#include "console/ui/CBaseDialog.h"
#include "console/ui/CListBoxPair.h"

#include <QRect>
#include <QStringList>

class QAction;
class QListView;

namespace tw::ui {

class EntriesModel;

class CEditListDlg : public CBaseDialog {
    Q_OBJECT

public:
    enum { IDD = 647, IDC_LIST = 1000 };

    // localStore keeps the geometry (see CBaseDialog).
    CEditListDlg(QWidget* parent, SettingsStore* localStore, const QString& title, const QRect& position,
        const QStringList& strings);

    // The strings given; after OK, the edited lines.
    const QStringList& Strings() const { return m_strings; }
    QListView* List() const { return m_list; }

    void accept() override;

protected:
    void OnInitDialog() override;

private:
    void NewLine();
    void DeleteLine();
    void UpdateToolbar();

    QListView* m_list;
    EntriesModel* m_entries;
    CListBoxPair m_lines { nullptr, nullptr }; // the list as both lists: its Up and Down
    QAction* m_delete;
    QAction* m_up;
    QAction* m_down;
    QRect m_position;
    QString m_strTitle;
    QStringList m_strings;
};

} // namespace tw::ui
