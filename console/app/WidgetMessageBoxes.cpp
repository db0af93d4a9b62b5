#include "console/app/WidgetMessageBoxes.h"

#include <QApplication>
#include <QMessageBox>

namespace tw {

void WidgetMessageBoxes::showWarning(const QString& caption, const QString& text)
{
    show(QMessageBox::Warning, caption, text);
}

void WidgetMessageBoxes::showError(const QString& caption, const QString& text)
{
    show(QMessageBox::Critical, caption, text);
}

void WidgetMessageBoxes::showInformation(const QString& caption, const QString& text)
{
    show(QMessageBox::Information, caption, text);
}

void WidgetMessageBoxes::show(QMessageBox::Icon icon, const QString& caption, const QString& text)
{
    // File names and system texts are never markup.
    QMessageBox box(icon, caption, text, QMessageBox::Ok, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace tw
