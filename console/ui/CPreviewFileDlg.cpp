/*
 * Extends Qt's file dialog with a picture and a check box in a new row of its grid. The dialog's
 * signals drive the picture: a new current file is remembered and, with the preview on, loaded,
 * while a new folder forgets the file and empties the picture. The remembered path lets the
 * preview show a file that was selected while it was off.
 */
#include "console/ui/CPreviewFileDlg.h"

#include "console/ui/CBaseDialog.h"
#include "console/ui/CDibStatic.h"

#include "console/ui/core/DialogUnits.h"

#include <QCheckBox>
#include <QGridLayout>

namespace tw::ui {

CPreviewFileDlg::CPreviewFileDlg(
    bool open, const QString& defaultExtension, const QString& fileName, const QString& filter, QWidget* parent)
    : QFileDialog(parent)
    , m_wndPreview(new CDibStatic(this))
    , m_check(new QCheckBox(QStringLiteral("&Preview"), this))
{
    // The panel needs Qt's own dialog: a native one cannot carry it.
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // "*.BMP" loses the star, then the dot, and becomes "BMP"; "bmp" stays as it is.
    QString suffix = defaultExtension;
    suffix.remove(QLatin1Char('*'));
    if (suffix.startsWith(QLatin1Char('.')))
        suffix.remove(0, 1);
    setDefaultSuffix(suffix);
    setNameFilters(FiltersFromPairs(filter));
    if (!fileName.isEmpty())
        selectFile(fileName);

    CBaseDialog::SetControlId(m_wndPreview, IDC_PREVIEW_PICTURE);
    CBaseDialog::SetControlId(m_check, IDC_PREVIEW);
    m_wndPreview->setFixedSize(DialogUnits::size(QSize(178, 93)));
    m_check->setChecked(m_bPreview);
    if (auto* grid = qobject_cast<QGridLayout*>(layout()); grid != nullptr) {
        // Read before anything is added, so both widgets share the new row. With 3 columns the
        // picture spans columns 0 and 1 and the check box takes column 2.
        const int row = grid->rowCount();
        grid->addWidget(m_wndPreview, row, 0, 1, grid->columnCount() - 1, Qt::AlignLeft);
        grid->addWidget(m_check, row, grid->columnCount() - 1, Qt::AlignRight | Qt::AlignTop);
    }

    connect(this, &QFileDialog::currentChanged, this, &CPreviewFileDlg::OnFileNameChange);
    connect(this, &QFileDialog::directoryEntered, this, &CPreviewFileDlg::OnFolderChange);
    // clicked, unlike toggled, is not sent by setChecked(), so the call in OnPreviewClicked does
    // not come back here.
    connect(m_check, &QCheckBox::clicked, this, &CPreviewFileDlg::OnPreviewClicked);
}

QString CPreviewFileDlg::GetPathName() const
{
    return result() == QDialog::Accepted ? selectedFiles().value(0) : QString();
}

QStringList CPreviewFileDlg::FiltersFromPairs(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    // "Bitmap files (*.BMP)|*.BMP|" splits into three parts, the last one empty; the bound leaves
    // that unpaired part out.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts.at(i).isEmpty())
            continue;
        // Qt separates patterns by spaces, so "*.bmp;*.dib" becomes "*.bmp *.dib".
        const QString patterns = parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts).join(QLatin1Char(' '));
        const QString& description = parts.at(i);
        // A description that already ends in its patterns is not given them twice; "Images|*.bmp"
        // becomes "Images (*.bmp)". The comparison is case-sensitive.
        if (description.endsWith(QStringLiteral("(%1)").arg(patterns)))
            filters.append(description);
        else
            filters.append(QStringLiteral("%1 (%2)").arg(description, patterns));
    }
    return filters;
}

void CPreviewFileDlg::OnFileNameChange(const QString& path)
{
    // Kept even while the preview is off, for OnPreviewClicked to load later.
    m_currentPath = path;
    // A file that cannot be opened leaves the picture as it is; one that is
    // not a bitmap shows the empty picture.
    if (m_bPreview && !path.isEmpty())
        m_wndPreview->LoadFile(path);
}

void CPreviewFileDlg::OnFolderChange()
{
    m_currentPath.clear();
    ClearPreview();
}

void CPreviewFileDlg::OnPreviewClicked()
{
    m_bPreview = !m_bPreview;
    m_check->setChecked(m_bPreview);
    if (m_bPreview)
        OnFileNameChange(m_currentPath);
    else
        ClearPreview();
}

void CPreviewFileDlg::ClearPreview()
{
    m_wndPreview->Free();
    m_wndPreview->Redraw();
}

} // namespace tw::ui
