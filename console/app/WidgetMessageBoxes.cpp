#include "console/app/WidgetMessageBoxes.h"

#include <QApplication>
#include <QMessageBox>

namespace tw {

void WidgetMessageBoxes::showWarning(const QString& caption, const QString& text)
{
    // File names and system texts are never markup.
    QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::Ok, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace tw
