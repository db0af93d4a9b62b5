#include "console/ui/CSpinButtonCtrl.h"

#include <QLineEdit>
#include <QToolButton>

#include <algorithm>

namespace tw::ui {

CSpinButtonCtrl::CSpinButtonCtrl(QWidget* parent)
    : QWidget(parent)
    , m_up(new QToolButton(this))
    , m_down(new QToolButton(this))
{
    for (auto [button, arrow, step] :
        { std::tuple { m_up, Qt::UpArrow, 1 }, std::tuple { m_down, Qt::DownArrow, -1 } }) {
        button->setArrowType(arrow);
        button->setAutoRepeat(true);
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QToolButton::clicked, this, [this, step] { StepBy(step); });
    }
}

void CSpinButtonCtrl::SetRange(qint64 lower, qint64 upper)
{
    m_lower = std::min(lower, upper);
    m_upper = std::max(lower, upper);
}

void CSpinButtonCtrl::StepBy(int steps)
{
    if (!m_buddy)
        return;
    bool number = false;
    const qint64 typed = m_buddy->text().trimmed().toLongLong(&number);
    const qint64 from = number ? std::clamp(typed, m_lower, m_upper) : m_lower;
    m_buddy->setText(QString::number(std::clamp(from + steps, m_lower, m_upper)));
}

void CSpinButtonCtrl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int half = height() / 2;
    m_up->setGeometry(0, 0, width(), half);
    m_down->setGeometry(0, half, width(), height() - half);
}

} // namespace tw::ui
