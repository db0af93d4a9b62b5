#include "console/ui/CFlatButtonBase.h"

namespace tw::ui {

CFlatButtonBase::CFlatButtonBase(QWidget* parent)
    : CFlatButtonBase(QString(), parent)
{
}

CFlatButtonBase::CFlatButtonBase(const QString& text, QWidget* parent)
    : QPushButton(text, parent)
{
    // A button of a dialog takes the default while it has the focus.
    setAutoDefault(true);
}

} // namespace tw::ui
