#pragma once
// Whether an action applies to all entries or only to the selected ones
// (template 436): "&All entries" or "&Selected entries", the latter only
// when there is a selection, which it then starts on. The window text is
// the title given. Modal; the geometry is saved like any base dialog's.

#include "console/ui/CBaseDialog.h"

class QRadioButton;

namespace tw::ui {

class CSelectEntriesDlg : public CBaseDialog {
    Q_OBJECT

public:
    enum { IDD = 436, IDC_ALL = 1045, IDC_SELECTED = 1046 };
    enum Scope { AllEntries = 0, SelectedEntries = 1 };

    // localStore keeps the geometry (see CBaseDialog).
    CSelectEntriesDlg(QWidget* parent, SettingsStore* localStore, bool hasSelection, const QString& title);

    // The answer after OK; before it, the scope the dialog starts on.
    int GetScope() const { return m_nScope; }

    void accept() override;

protected:
    void OnInitDialog() override;

private:
    QRadioButton* m_all;
    QRadioButton* m_selected;
    int m_nScope;
    bool m_bHasSelection;
    QString m_strTitle;
};

} // namespace tw::ui
