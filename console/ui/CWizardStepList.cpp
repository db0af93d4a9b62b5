/*
 * Paints a column of step titles over a picture and lights the one under the mouse. Painting
 * computes the places of the entries and stores them; hit testing uses these stored places, so it
 * matches what was last drawn and finds nothing before the first paint. Mouse moves, presses and
 * the timer all go through UpdateHot, which asks the parent widget before an entry is lit.
 */
#include "console/ui/CWizardStepList.h"

#include "console/ui/CFontHelper.h"
#include "console/ui/NumberedResources.h"
#include "console/ui/UiResources.h"

#include "console/messages/MessageRegistry.h"
#include "console/messages/RegisteredMessageEvent.h"

#include <QCoreApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>

namespace tw::ui {

const QColor CWizardStepList::kSelected(255, 255, 255);
const QColor CWizardStepList::kNormal(200, 200, 200);
const QColor CWizardStepList::kHot(255, 255, 175);

CWizardStepList::CWizardStepList(QWidget* parent)
    : QAbstractButton(parent)
    , m_font(CFontHelper::CreateSansSerifFont(10, false))
{
    m_bmBackground.loadFromData(LoadBitmapResource(IDB_WIZARD_STEPS), "BMP");
    // Without tracking, move events would come only while a button is held down.
    setMouseTracking(true);
    m_hotTimer.setInterval(kHotTimerMs);
    connect(&m_hotTimer, &QTimer::timeout, this, &CWizardStepList::OnHotTimer);
    // Every change of the entries or of the current one repaints.
    connect(&m_model, &QAbstractItemModel::dataChanged, this, qOverload<>(&QWidget::update));
    connect(&m_model, &QAbstractItemModel::rowsInserted, this, qOverload<>(&QWidget::update));
    connect(&m_model, &QAbstractItemModel::rowsRemoved, this, qOverload<>(&QWidget::update));
}

QList<StepEntryPlace> CWizardStepList::Layout() const
{
    const QFontMetrics metrics(m_font);
    QList<StepEntryMetrics> entries;
    // An entry has one line more than it has line breaks, so an empty entry still takes one line.
    for (const QString& entry : m_model.Entries())
        entries.append({ metrics.height(), static_cast<int>(entry.count(QLatin1Char('\n'))) + 1 });
    return LayoutStepEntries(entries, width(), height());
}

QList<QRect> CWizardStepList::HitRects() const
{
    QList<QRect> rects;
    for (const StepEntryPlace& place : m_places)
        rects.append(place.hitRect);
    return rects;
}

QColor CWizardStepList::EntryColour(int index) const
{
    // The current entry is tested first, so it keeps its colour even while it is lit.
    if (index == m_model.Current())
        return kSelected;
    return index == m_nHot ? kHot : kNormal;
}

void CWizardStepList::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // A control narrower than the picture shows its middle, repeated down
    // the control; a wider one tiles it across and down.
    if (!m_bmBackground.isNull()) {
        // With a control 100 wide and a picture 160 wide, x is -30 and the rectangle 130 wide, so
        // picture columns 30 to 129 show.
        const int x = width() < m_bmBackground.width() ? -(m_bmBackground.width() - width()) / 2 : 0;
        painter.drawTiledPixmap(QRect(x, 0, width() - x, height()), m_bmBackground);
    }
    m_places = Layout();
    painter.setFont(m_font);
    const QFontMetrics metrics(m_font);
    const QStringList entries = m_model.Entries();
    for (int i = 0; i < m_places.size(); ++i) {
        painter.setPen(EntryColour(i));
        const QStringList lines = entries[i].split(QLatin1Char('\n'));
        // Splitting an empty text still gives one element, so the divisor is at least 1.
        const int lineHeight = m_places[i].height / static_cast<int>(lines.size());
        for (int j = 0; j < lines.size(); ++j) {
            const int x = CentredLineX(width(), metrics.horizontalAdvance(lines[j]));
            // drawText takes the baseline, hence the ascent: with top 10, line height 16 and
            // ascent 12, the second line is drawn at y 38.
            painter.drawText(x, m_places[i].top + j * lineHeight + metrics.ascent(), lines[j]);
        }
    }
    // A paint without entries does not start the timer, as there is nothing to light.
    if (!m_places.isEmpty())
        m_hotTimer.start();
}

int CWizardStepList::UpdateHot(const QPoint& point)
{
    int entry = -1;
    for (int i = 0; i < m_places.size(); ++i) {
        if (m_places[i].hitRect.contains(point)) {
            entry = i;
            break;
        }
    }
    // The owner is asked on each call that hits an entry, even one already lit, so an entry it no
    // longer allows goes dark at the next move or timer tick.
    if (entry != -1 && AskOwner(entry, 0) == 0)
        entry = -1;
    if (entry != m_nHot) {
        m_nHot = entry;
        update();
    }
    return m_nHot;
}

// Sends the question synchronously: sendEvent returns after the owner has handled it, so the event
// can live on the stack and its result is ready to read. Without a parent the answer is 0, which
// counts as a refusal.
qint64 CWizardStepList::AskOwner(int index, qint64 lParam)
{
    QWidget* owner = parentWidget();
    if (owner == nullptr)
        return 0;
    shell::RegisteredMessageEvent question(
        shell::MessageRegistry::type(shell::RegisteredMessage::ButtonPress), index, lParam);
    QCoreApplication::sendEvent(owner, &question);
    return question.result();
}

void CWizardStepList::OnHotTimer()
{
    // Move events stop once the cursor is outside the control, so its position is fetched; a point
    // in no hit rectangle clears the lit entry.
    UpdateHot(mapFromGlobal(QCursor::pos()));
}

void CWizardStepList::mouseMoveEvent(QMouseEvent* event)
{
    QAbstractButton::mouseMoveEvent(event);
    UpdateHot(event->position().toPoint());
}

void CWizardStepList::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // A press first asks with 0 and reports with 1 only if the entry may be lit.
        const int entry = UpdateHot(event->position().toPoint());
        if (entry != -1)
            AskOwner(entry, 1);
    }
    // The base class does not see the press, so the button neither goes down nor emits clicked()
    // for the mouse.
    event->accept();
}

void CWizardStepList::mouseReleaseEvent(QMouseEvent* event)
{
    // The press did the work; the button has no pushed state of its own.
    event->accept();
}

} // namespace tw::ui
