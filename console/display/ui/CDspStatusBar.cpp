#include "console/display/ui/CDspStatusBar.h"

namespace tw::display {

CDspStatusBar::CDspStatusBar(QWidget* parent)
    : QStatusBar(parent)
{
    setSizeGripEnabled(false);
}

void CDspStatusBar::SetStatusText(const QString& text)
{
    showMessage(text);
}

} // namespace tw::display
