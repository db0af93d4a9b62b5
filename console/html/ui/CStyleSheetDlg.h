#pragma once
// CStyleSheetDlg: "HTML Style Sheet" (template 559), the choice of the
// style sheet that written pages use or, in template mode ("HTML
// Template"), of an HTML template file. The current selection is shown in
// the group "Current Selection"; "&Browse" asks for a file (the console's
// file dialog: number 6 with "CSS" files, or 19 with "HTM" files in template
// mode), "&Clear" empties the selection. After OK the caller reads it.
// Modal; UI thread only.

#include "console/ui/CBaseDialog.h"

#include <QString>

class QLabel;

namespace tw::settings {
class CSettingsStore;
}

namespace tw::html {

class CStyleSheetDlg : public ui::CBaseDialog {
    Q_OBJECT

public:
    static constexpr quint32 IDD = 559;
    static constexpr int IDC_SELECTION = 1064;
    static constexpr int IDC_CLEAR = 1465;
    static constexpr int IDC_BROWSE = 1466;
    static constexpr int kStyleSheetDialogNumber = 6;
    static constexpr int kTemplateDialogNumber = 19;

    // Mode 0 chooses a style sheet: an empty selection starts as "Quenra
    // Default.css" in the program's style sheets folder. Any other mode
    // chooses a template, and an empty selection stays empty. `store` keeps
    // the file dialog's folders and must outlive the dialog.
    CStyleSheetDlg(QWidget* parent, const QString& selection, int mode, settings::CSettingsStore* store);

    // The chosen file's full path; empty after "&Clear".
    const QString& GetStyleSheet() const { return m_selection; }
    bool IsTemplateMode() const { return m_mode != 0; }

    void OnClear();
    void OnBrowse();
    // OK: the selection shown becomes the result.
    void accept() override;

protected:
    void OnInitDialog() override;

private:
    QString m_selection;
    int m_mode;
    settings::CSettingsStore* m_store;
    QLabel* m_shown;
};

} // namespace tw::html
