#pragma once
// The read-only text window (template 868, caption "Logfile", resizable):
// lines of text in "Courier New" 10 points, black on white, in one edit
// (control 1167) that grows with the window. The title given is kept but
// not shown; the caption is the template's. Modal or modeless; the geometry
// is saved like any base dialog's.

#include "console/ui/CBaseDialog.h"

#include <QStringList>

namespace tw::ui {

class CColorEdit;

class TextLinesDlg : public CBaseDialog {
    Q_OBJECT

public:
    enum { IDD = 868, IDC_TEXT = 1167 };

    // localStore keeps the geometry (see CBaseDialog).
    TextLinesDlg(QWidget* parent, SettingsStore* localStore, const QString& title, const QStringList& lines);

    const QString& Title() const { return m_title; }
    CColorEdit* Edit() const { return m_edit; }

protected:
    void OnInitDialog() override;

private:
    CColorEdit* m_edit;
    QString m_title;
    QStringList m_lines;
};

} // namespace tw::ui
