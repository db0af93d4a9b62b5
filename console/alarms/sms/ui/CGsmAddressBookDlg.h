#pragma once
// CGsmAddressBookDlg: "GSM Address Book" (template 857), the list of names
// and numbers of the GSM address book, edited as a copy loaded from its file.
// The toolbar (779): New, Copy, Delete, Properties and Export; a double
// click is Properties, a header click sorts. A change shows " *" after the
// caption. OK writes the rows, in the order shown, to the file and reloads
// the console's book; nothing is written without a change. A book that
// cannot be read is said so and shown without editing and without OK, and so
// is the book to a session without the right to edit it; a write that fails
// is said so and keeps the dialog open. UI thread only.

#include "console/html/ui/ExportServices.h"
#include "console/ui/CBaseDialog.h"

class QPushButton;
class QStandardItemModel;

namespace tw {
class MessageBoxPresenter;
}

namespace tw::definitions {
class CDefinitionServices;
}

namespace tw::shell {
class SessionPrivileges;
}

namespace tw::ui {
class CColorListCtrl;
}

namespace tw::alarms {

class CGsmAddressBook;

// What the dialog works with; all must outlive it.
struct GsmAddressBookContext {
    definitions::CDefinitionServices& definitions; // the dialog's own book
    CGsmAddressBook& consoleBook; // reloaded after a save
    MessageBoxPresenter& boxes;
    const shell::SessionPrivileges& privileges; // editing the book needs its right
    html::ExportServices exports;
    SettingsStore* geometry = nullptr; // the saved window geometry; none when null
};

class CGsmAddressBookDlg final : public ui::CBaseDialog {
    Q_OBJECT

public:
    enum { IDD = 857, IDR_TOOLBAR = 779, IDC_LIST = 1072 };
    enum Command {
        ID_NEW = 32929,
        ID_COPY = 32930,
        ID_PROPERTIES = 32931,
        ID_DELETE = 32932,
        ID_EXPORT = 33776,
    };

    CGsmAddressBookDlg(QWidget* parent, const GsmAddressBookContext& context);

    ui::CColorListCtrl* List() const { return m_list; }
    bool IsChanged() const { return m_changed; }

    void accept() override;
    void reject() override;

protected:
    void OnInitDialog() override;

private:
    void onNew();
    void onCopy();
    void onDelete();
    void onProperties();
    void onExport();
    // Opens the entry dialog on the texts; true on OK.
    bool editEntry(QString& name, QString& number);
    // Inserts a row at the top of the model.
    void insertTop(const QString& name, const QString& number);
    // The row shown for a row of the model; -1 for none.
    int shownRow(int source) const;
    void resort();
    void markChanged();
    int selectedCount() const;

    GsmAddressBookContext m_context;
    ui::CColorListCtrl* m_list;
    QStandardItemModel* m_rows;
    QString m_caption;
    // The entries as the dialog read them: what OK changed is told from them.
    QStringList m_readNames;
    QStringList m_readNumbers;
    bool m_changed = false;
    bool m_readOnly = false;
};

} // namespace tw::alarms
