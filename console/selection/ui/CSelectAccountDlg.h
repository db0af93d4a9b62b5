#pragma once
// CSelectAccountDlg (template 346, "Select"): picks one console user account
// or, where the caller allows it, one definition library. Lines read
// "User:\t<name>" for the accounts, sorted by character code, then, with
// libraries, "Library:\t<name>" without the "{Library} " prefix. OK (also a
// double click, even while OK is disabled) takes the selected line; OK
// starts enabled only when there is a user account. The caller loads the
// names (the accounts file and the library list). UI thread only.

#include "console/ui/CBaseJockDialog.h"

class QListWidget;
class QPushButton;

namespace tw::selection {

class CSelectAccountDlg : public ui::CBaseJockDialog {
    Q_OBJECT

public:
    static constexpr quint32 IDD = 346;
    enum ControlId : int { IDC_LIST = 1072 };

    CSelectAccountDlg(QWidget* parent, bool includeLibraries, const QStringList& userNames,
        const QStringList& libraryNames, SettingsStore* geometryStore = nullptr);

    // The chosen name, without prefix, and whether it is a library.
    QString GetAccount() const { return m_account; }
    bool IsLibrary() const { return m_isLibrary; }
    QListWidget* List() const { return m_list; }

    void accept() override;

protected:
    void OnInitDialog() override;

private:
    bool m_includeLibraries;
    QStringList m_userNames;
    QStringList m_libraryNames;
    QString m_account;
    bool m_isLibrary = false;
    QListWidget* m_list;
    QPushButton* m_ok;
};

} // namespace tw::selection
