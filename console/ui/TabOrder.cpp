#include "console/ui/TabOrder.h"

#include <QWidget>

namespace tw::ui {

void MoveToEndOfTabOrder(QWidget& window, std::initializer_list<QWidget*> controls)
{
    // setTabOrder moves nothing after a control that takes no focus.
    for (QWidget* control : controls) {
        QWidget* last = window.previousInFocusChain();
        while (last != &window && last->focusPolicy() == Qt::NoFocus)
            last = last->previousInFocusChain();
        if (last != &window && last != control)
            QWidget::setTabOrder(last, control);
    }
}

} // namespace tw::ui
