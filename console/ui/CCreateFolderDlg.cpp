/*
 * Builds the folder name dialog in code and checks the name in two stages. While the user types,
 * textChanged runs UpdateOk, which just switches the OK button; accept then looks for the refused
 * characters and either reports one or stores the name and closes.
 */
#include "console/ui/CCreateFolderDlg.h"

#include "console/core/MessageBoxPresenter.h"
#include "console/ui/OkCancelButtons.h"
#include "console/ui/WholeCharacterEdit.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tw::ui {

CCreateFolderDlg::CCreateFolderDlg(QWidget* parent, MessageBoxPresenter& boxes)
    : CBaseDialog(IDD, parent, nullptr)
    , m_boxes(boxes)
{
    setWindowTitle(QStringLiteral("Create New Folder"));
    SetResizable(false);
    HideSizeGrip();
    KeepBusyState();

    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(QStringLiteral("The new folder will be automatically created for you to help you "
                                           "organize your definitions."),
        this);
    text->setWordWrap(true);
    layout->addWidget(text);
    auto* form = new QFormLayout;
    m_editFolder = new QLineEdit(this);
    SetWholeCharacterMaxLength(*m_editFolder, kMaxFolderLength);
    SetControlId(m_editFolder, IDC_FOLDER);
    form->addRow(QStringLiteral("Folder:"), m_editFolder);
    layout->addLayout(form);
    layout->addWidget(AddOkCancelButtons(this));
    // The button exists only after AddOkCancelButtons, and UpdateOk uses this pointer, so it is
    // fetched before the signal is connected.
    m_btnOK = qobject_cast<QPushButton*>(GetDlgItem(IDOK));
    connect(m_editFolder, &QLineEdit::textChanged, this, &CCreateFolderDlg::UpdateOk);
}

void CCreateFolderDlg::OnInitDialog()
{
    CBaseDialog::OnInitDialog();
    // textChanged reports changes only, so the state for the initial text is set here.
    UpdateOk();
}

void CCreateFolderDlg::UpdateOk()
{
    // Trims a copy for the test: three blanks disable OK, while "docs " enables it and is later
    // stored with its blank.
    QString name = m_editFolder->text();
    while (!name.isEmpty() && name.back().isSpace())
        name.chop(1);
    m_btnOK->setEnabled(!name.isEmpty());
}

void CCreateFolderDlg::accept()
{
    const QString name = m_editFolder->text();
    // Returning without the base accept keeps the dialog open and m_strFolder unchanged.
    if (name.contains(u'\\')) {
        m_boxes.showError(QStringLiteral("Error"), QStringLiteral("The character \"\\\" is not allowed."));
        return;
    }
    if (name.contains(u';')) {
        m_boxes.showError(QStringLiteral("Error"), QStringLiteral("The character \";\" is not allowed."));
        return;
    }
    m_strFolder = name;
    CBaseDialog::accept();
}

} // namespace tw::ui
