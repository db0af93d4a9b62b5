/*
 * Lays out a text, a progress bar and a log list in a small dialog that its caller drives through
 * the setters while work goes on. Log lines are added to m_log, and the list shows them through a
 * proxy model, so a row of the log has to be mapped before the list can scroll to it.
 */
#include "console/ui/CProgressLogDlg.h"

#include "console/ui/CColorListCtrl.h"
#include "console/ui/CGradientProgressCtrl.h"
#include "console/ui/NumberedResources.h"

#include <QAbstractProxyModel>
#include <QBitmap>
#include <QIcon>
#include <QLabel>

namespace tw::ui {
namespace {

// The log's images stand on this grey, which is left out.
const QColor kMaskColour(192, 192, 192);

QIcon maskedBitmap(int id)
{
    const QImage image = QImage::fromData(LoadBitmapResource(id), "BMP");
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setMask(QBitmap::fromImage(image.createMaskFromColor(kMaskColour.rgb(), Qt::MaskInColor)));
    return QIcon(pixmap);
}

} // namespace

CProgressLogDlg::CProgressLogDlg(
    QWidget* parent, SettingsStore* localStore, const QString& caption, int lower, int upper)
    : CBaseDialog(IDD, parent, localStore)
    , m_strTitle(caption)
{
    HideSizeGrip();
    SetTemplateSize(118, 96);
    m_wndText = PlaceControl(new QLabel(this), IDC_TEXT, { 7, 7, 104, 8 });
    // Text with angle brackets is shown as written instead of being read as rich text.
    m_wndText->setTextFormat(Qt::PlainText);
    m_progress = PlaceControl(new CGradientProgressCtrl(this), IDC_PROGRESS, { 7, 18, 104, 10 });
    m_progress->UseThemeColors(true);
    m_progress->SetRange(lower, upper);
    m_progress->SetStep(1);
    m_progress->SetPos(0);
    // The list ends at 32 + 57 = 89, which leaves 7 of the height of 96, the same margin as at the
    // sides.
    m_list = PlaceControl(new CColorListCtrl(this), IDC_LOG, { 7, 32, 104, 57 });
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_log.SetDecorations(maskedBitmap(IDB_TICK_DARK), maskedBitmap(IDB_CROSS));
    m_list->SetSourceModel(&m_log);
    static const ResizeEntry table[] = {
        { IDC_TEXT, 2, 0, 0, 0 },
        { IDC_PROGRESS, 2, 0, 0, 0 },
        { IDC_LOG, 2, 2, 0, 0 },
    };
    // The count must match the rows of the table above.
    SetResizeTable(table, 3);
}

void CProgressLogDlg::OnInitDialog()
{
    CBaseDialog::OnInitDialog();
    setWindowTitle(m_strTitle);
}

void CProgressLogDlg::SetText(const QString& text)
{
    m_wndText->setText(text);
}

void CProgressLogDlg::SetRange(int lower, int upper)
{
    m_progress->SetRange(lower, upper);
}

void CProgressLogDlg::SetPos(int position)
{
    m_progress->SetPos(position);
}

void CProgressLogDlg::AddLine(bool succeeded, const QString& text)
{
    m_log.AddLine(succeeded, text);
    m_list->AutoSizeColumns();
    // The cast is unchecked and relies on the list's model being a proxy over m_log.
    const auto* shown = static_cast<const QAbstractProxyModel*>(m_list->model());
    // The newest line is the last row: after three lines, row 2 is brought into view.
    m_list->scrollTo(shown->mapFromSource(m_log.index(m_log.rowCount() - 1, 0)));
}

void CProgressLogDlg::ClearLog()
{
    m_log.Clear();
    m_list->AutoSizeColumns();
}

void CProgressLogDlg::Refresh()
{
    // repaint() paints at once; update() would wait for the event loop, which does not run while
    // the caller is busy on the UI thread.
    repaint();
}

} // namespace tw::ui
