#pragma once
// CCreateFolderDlg (template 410, "Create New Folder"): asks for the name
// of a new folder of definitions, at most 64 characters. OK is enabled
// while the name, without trailing white space, is not empty. A name with
// "\" or ";" is refused with an error box (the backslash reported first)
// and the dialog stays open; otherwise the name is kept as typed. Folder
// names are texts inside definitions, never file-system paths. UI thread
// only.

#include "console/ui/CBaseDialog.h"

class QLineEdit;
class QPushButton;

namespace tw {
class MessageBoxPresenter;
}

namespace tw::ui {

class CCreateFolderDlg : public CBaseDialog {
    Q_OBJECT

public:
    static constexpr quint32 IDD = 410;
    static constexpr int IDC_FOLDER = 1267;
    static constexpr int kMaxFolderLength = 64;

    // boxes shows the refusals and must outlive the dialog.
    CCreateFolderDlg(QWidget* parent, MessageBoxPresenter& boxes);

    // The name after OK; empty before.
    QString m_strFolder;

    void accept() override;

protected:
    void OnInitDialog() override;

private:
    void UpdateOk();

    MessageBoxPresenter& m_boxes;
    QLineEdit* m_editFolder = nullptr;
    QPushButton* m_btnOK = nullptr;
};

} // namespace tw::ui
