#include "console/app/WidgetMessageBoxes.h"

#include <QApplication>
#include <QMessageBox>

namespace tw {

namespace {

void showBox(QMessageBox::Icon icon, const QString& caption, const QString& text)
{
    // File names, user names and system texts are never markup.
    QMessageBox box(icon, caption, text, QMessageBox::Ok, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace

void WidgetMessageBoxes::showWarning(const QString& caption, const QString& text)
{
    showBox(QMessageBox::Warning, caption, text);
}

void WidgetMessageBoxes::showError(const QString& caption, const QString& text)
{
    showBox(QMessageBox::Critical, caption, text);
}

} // namespace tw
