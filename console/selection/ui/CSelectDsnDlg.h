#pragma once
// CSelectDsnDlg (template 503, "Select an ODBC Data Source"): names an ODBC
// data source for the database browser: the console's archive database, its
// security database, or one of the user and system data sources the driver
// manager lists (type, name and driver, sorted by type). Choosing a row
// switches to "Other"; OK is enabled for the two databases, and for "Other"
// while exactly one row is selected. The two databases give the names
// configured in the preferences, as they stand (empty when none is). UI
// thread only.

#include "console/ui/CBaseDialog.h"

class QButtonGroup;
class QPushButton;
class QTableWidget;

namespace tw::settings {
class CPrefs;
}

namespace tw::selection {

class CSelectDsnDlg : public ui::CBaseDialog {
    Q_OBJECT

public:
    static constexpr quint32 IDD = 503;
    static constexpr int IDC_ARCHIVE = 1045;
    static constexpr int IDC_SECURITY = 1046;
    static constexpr int IDC_OTHER = 1047;
    static constexpr int IDC_LIST = 1072;
    enum Choice : int { kArchive = 0, kSecurity = 1, kOther = 2 };

    // `prefs` gives the configured names and must outlive the dialog.
    CSelectDsnDlg(QWidget* parent, const settings::CPrefs& prefs);

    // The chosen data source after OK.
    QString GetDsn() const { return m_dsn; }

    // The data sources of the driver manager: the user ones, then the system
    // ones, as three texts each (type, name, driver). Nothing more once an
    // environment cannot be had.
    static void EnumDataSources(QStringList& types, QStringList& names, QStringList& drivers);

    void accept() override;

protected:
    void OnInitDialog() override;

private:
    void UpdateControls();
    void OnItemChangedList();
    int selectedRow() const;

    const settings::CPrefs& m_prefs;
    QButtonGroup* m_choice = nullptr;
    QTableWidget* m_list = nullptr;
    QPushButton* m_ok = nullptr;
    QString m_dsn;
};

} // namespace tw::selection
