/*
 * Collects a target file and a scope (all or selected entries) and hands them back through
 * members. The constructor builds the controls, OnInitDialog sets their opening state, OnSelect
 * stores the file as soon as it is chosen, and accept reads the radio buttons last. A file name
 * can therefore be set even after a cancel, so callers have to go by the dialog result.
 */
#include "console/selection/ui/CSaveEntriesDlg.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace tw::selection {

CSaveEntriesDlg::CSaveEntriesDlg(QWidget* parent, const QString& proposed, bool hasSelection, FileChooser chooser)
    : CBaseDialog(IDD, parent, nullptr)
    , m_proposed(proposed)
    , m_hasSelection(hasSelection)
    , m_chooser(std::move(chooser))
{
    setWindowTitle(QStringLiteral("Save As"));
    SetTemplateSize(200, 90);
    PlaceControl(new QGroupBox(QStringLiteral("Filename"), this), 0, { 4, 4, 192, 36 });
    m_name = PlaceControl(new QLabel(this), IDC_FILENAME, { 10, 16, 130, 18 });
    // Plain text keeps a file name that looks like markup from being shown as rich text.
    m_name->setTextFormat(Qt::PlainText);
    auto* select = PlaceControl(new QPushButton(QStringLiteral("&Select"), this), IDC_SELECT, { 142, 16, 50, 14 });
    PlaceControl(new QGroupBox(QStringLiteral("Save entries"), this), 0, { 4, 44, 120, 36 });
    m_all = PlaceControl(new QRadioButton(QStringLiteral("&All"), this), IDC_ALL, { 10, 58, 40, 10 });
    m_selected = PlaceControl(new QRadioButton(QStringLiteral("Selecte&d"), this), IDC_SELECTED, { 56, 58, 60, 10 });
    m_save = PlaceControl(new QPushButton(QStringLiteral("Save"), this), IDOK, { 142, 48, 50, 14 });
    m_save->setDefault(true);
    auto* cancel = PlaceControl(new QPushButton(QStringLiteral("Cancel"), this), IDCANCEL, { 142, 66, 50, 14 });
    connect(select, &QPushButton::clicked, this, &CSaveEntriesDlg::OnSelect);
    connect(m_save, &QPushButton::clicked, this, &CSaveEntriesDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CSaveEntriesDlg::reject);
}

void CSaveEntriesDlg::OnInitDialog()
{
    // A scope of 1 means the selected entries and 0 all of them, which is what IsSaveAll tests.
    if (m_hasSelection)
        m_scope = 1;
    CBaseDialog::OnInitDialog();
    (m_scope == 1 ? m_selected : m_all)->setChecked(true);
    m_selected->setEnabled(m_hasSelection);
    m_save->setEnabled(!m_fileName.isEmpty());
}

void CSaveEntriesDlg::OnSelect()
{
    // A second round starts from the file chosen before; cancelling it keeps that file.
    const QString chosen = m_chooser(this, m_fileName.isEmpty() ? m_proposed : m_fileName);
    if (chosen.isEmpty())
        return;
    m_fileName = chosen;
    m_name->setText(chosen);
    m_save->setEnabled(true);
}

void CSaveEntriesDlg::accept()
{
    // Keeps the dialog from closing with OK without a file, even if accept is called while Save is
    // disabled.
    if (m_fileName.isEmpty())
        return;
    m_scope = m_selected->isChecked() ? 1 : 0;
    CBaseDialog::accept();
}

} // namespace tw::selection
