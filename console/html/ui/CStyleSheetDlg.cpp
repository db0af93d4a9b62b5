/*
 * Shows one file path and lets the user clear it or browse for another. The path is held twice, in
 * the member and in the label, and Clear and Browse change both together. The mode picks the
 * default path, the window title, and the file dialog's number and extension.
 */
#include "console/html/ui/CStyleSheetDlg.h"

#include "console/html/CHtmlWriter.h"

#include "console/core/ProgramFolders.h"
#include "console/guiservices/CRegFileDialog.h"
#include "console/ui/BusyState.h"
#include "console/ui/OkCancelButtons.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tw::html {

using namespace Qt::StringLiterals;

CStyleSheetDlg::CStyleSheetDlg(QWidget* parent, const QString& selection, int mode, settings::CSettingsStore* store)
    : CBaseDialog(IDD, parent, nullptr)
    , m_selection(selection)
    , m_mode(mode)
    , m_store(store)
{
    // Must come before the label is built, which takes its text from m_selection. In template mode
    // an empty path means no template, so it gets no default.
    if (m_selection.isEmpty() && !IsTemplateMode())
        m_selection = GetProgramFolders().GetStyleSheetsFolder() + QLatin1String(CHtmlWriter::kDefaultStyleSheet);

    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(u"Current Selection"_s, this);
    auto* groupLayout = new QVBoxLayout(group);
    m_shown = new QLabel(m_selection, group);
    SetControlId(m_shown, IDC_SELECTION);
    // Without this QLabel guesses the format, and a path that looks like mark-up would be rendered
    // instead of shown as it is.
    m_shown->setTextFormat(Qt::PlainText);
    m_shown->setWordWrap(true);
    m_shown->setMinimumWidth(320);
    groupLayout->addWidget(m_shown);
    layout->addWidget(group);

    auto* row = new QHBoxLayout;
    auto* clear = new QPushButton(u"&Clear"_s, this);
    SetControlId(clear, IDC_CLEAR);
    auto* browse = new QPushButton(u"&Browse"_s, this);
    SetControlId(browse, IDC_BROWSE);
    row->addWidget(clear);
    row->addWidget(browse);
    row->addStretch(1);
    layout->addLayout(row);
    layout->addWidget(ui::AddOkCancelButtons(this));

    connect(clear, &QPushButton::clicked, this, &CStyleSheetDlg::OnClear);
    connect(browse, &QPushButton::clicked, this, &CStyleSheetDlg::OnBrowse);
}

void CStyleSheetDlg::OnInitDialog()
{
    CBaseDialog::OnInitDialog();
    setWindowTitle(IsTemplateMode() ? u"HTML Template"_s : u"HTML Style Sheet"_s);
}

void CStyleSheetDlg::OnClear()
{
    m_selection.clear();
    m_shown->clear();
}

void CStyleSheetDlg::OnBrowse()
{
    const ui::CBusyCursor busy;
    CRegFileDialog dialog(this, IsTemplateMode() ? kTemplateDialogNumber : kStyleSheetDialogNumber,
        IsTemplateMode() ? u"HTM"_s : u"CSS"_s, m_selection, m_store);
    // Any other result leaves both the member and the label as they were.
    if (dialog.Load() == 1) {
        m_selection = dialog.GetPathName();
        m_shown->setText(m_selection);
    }
}

void CStyleSheetDlg::accept()
{
    // Read back from the label before the base class closes the dialog, so the result is what the
    // user last saw.
    m_selection = m_shown->text();
    CBaseDialog::accept();
}

} // namespace tw::html
