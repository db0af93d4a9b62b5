#include "console/ui/CProgressLogDlg.h"

#include "console/ui/CColorListCtrl.h"

#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>

namespace tw::ui {
namespace {

constexpr int kMarkSize = 16;

// A green tick or a red cross on a transparent square.
QIcon mark(bool tick)
{
    QPixmap pixmap(kMarkSize, kMarkSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(tick ? QColor(0, 160, 0) : QColor(210, 0, 0), 2.5, Qt::SolidLine, Qt::RoundCap));
    if (tick) {
        QPainterPath path(QPointF(3, 8.5));
        path.lineTo(6.5, 12);
        path.lineTo(13, 4);
        painter.drawPath(path);
    } else {
        painter.drawLine(QPointF(4, 4), QPointF(12, 12));
        painter.drawLine(QPointF(12, 4), QPointF(4, 12));
    }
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
    m_wndText->setTextFormat(Qt::PlainText);
    m_progress = PlaceControl(new QProgressBar(this), IDC_PROGRESS, { 7, 18, 104, 10 });
    m_progress->setRange(lower, upper);
    m_progress->setValue(lower);
    m_list = PlaceControl(new CColorListCtrl(this), IDC_LOG, { 7, 32, 104, 57 });
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_log.SetDecorations(mark(true), mark(false));
    m_list->SetSourceModel(&m_log);
    // A log is read in its order: no sorting.
    m_list->setSortingEnabled(false);
    m_list->sortByColumn(-1, Qt::AscendingOrder);
    static const ResizeEntry table[] = {
        { IDC_TEXT, 2, 0, 0, 0 },
        { IDC_PROGRESS, 2, 0, 0, 0 },
        { IDC_LOG, 2, 2, 0, 0 },
    };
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
    m_progress->setRange(lower, upper);
}

void CProgressLogDlg::SetPos(int position)
{
    m_progress->setValue(position);
}

void CProgressLogDlg::AddLine(bool succeeded, const QString& text)
{
    m_log.AddLine(succeeded, text);
    m_list->AutoSizeColumns();
    m_list->scrollToBottom();
}

void CProgressLogDlg::ClearLog()
{
    m_log.Clear();
    m_list->AutoSizeColumns();
}

void CProgressLogDlg::Refresh()
{
    repaint();
}

} // namespace tw::ui
