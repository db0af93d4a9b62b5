/*
 * Steps the number in a line edit by arrow buttons or by the Up and Down keys. Both ways end in
 * StepBy, which keeps no value of its own: it reads the edit's text, clamps it and writes it back.
 * The keys are caught by an event filter that SetBuddy moves from the old edit to the new one.
 */
#include "console/ui/CSpinButtonCtrl.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

#include <algorithm>

namespace tw::ui {

CSpinButtonCtrl::CSpinButtonCtrl(QWidget* parent)
    : QWidget(parent)
    , m_up(new QToolButton(this))
    , m_down(new QToolButton(this))
{
    for (auto [button, arrow, step, name] : { std::tuple { m_up, Qt::UpArrow, 1, QStringLiteral("Up") },
             std::tuple { m_down, Qt::DownArrow, -1, QStringLiteral("Down") } }) {
        button->setArrowType(arrow);
        button->setAccessibleName(name);
        button->setAutoRepeat(true);
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QToolButton::clicked, this, [this, step] { StepBy(step); });
    }
}

void CSpinButtonCtrl::SetBuddy(QLineEdit* buddy)
{
    if (m_buddy)
        m_buddy->removeEventFilter(this);
    m_buddy = buddy;
    if (m_buddy)
        m_buddy->installEventFilter(this);
}

bool CSpinButtonCtrl::eventFilter(QObject* watched, QEvent* event)
{
    // The event's type first: the buddy's own destructor sends events too,
    // and a QPointer read then would take the half-destroyed widget for a
    // QLineEdit.
    if (event->type() == QEvent::KeyPress && watched == m_buddy && isEnabled()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Arrow keys may arrive marked as keypad keys, so that modifier is accepted too; with
        // Shift, Ctrl or Alt they stay with the edit.
        if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier) {
            if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
                StepBy(key->key() == Qt::Key_Up ? 1 : -1);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CSpinButtonCtrl::SetRange(qint64 lower, qint64 upper)
{
    // The ends may come in either order; std::clamp needs the lower one first. The buddy's text is
    // left alone until the next step.
    m_lower = std::min(lower, upper);
    m_upper = std::max(lower, upper);
}

void CSpinButtonCtrl::StepBy(int steps)
{
    if (!m_buddy)
        return;
    bool number = false;
    const qint64 typed = m_buddy->text().trimmed().toLongLong(&number);
    // In the range 0 to 100, "250" stepped down is first clamped to 100 and becomes 99; "abc"
    // stepped up starts at 0 and becomes 1.
    const qint64 from = number ? std::clamp(typed, m_lower, m_upper) : m_lower;
    m_buddy->setText(QString::number(std::clamp(from + steps, m_lower, m_upper)));
}

void CSpinButtonCtrl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The lower arrow takes the odd pixel: a height of 21 splits into 10 and 11.
    const int half = height() / 2;
    m_up->setGeometry(0, 0, width(), half);
    m_down->setGeometry(0, half, width(), height() - half);
}

} // namespace tw::ui
