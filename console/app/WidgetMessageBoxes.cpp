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

BoxAnswer WidgetMessageBoxes::ask(const QString& caption, const QString& text, BoxButtons buttons)
{
    const QMessageBox::Icon icon = buttons.icon == BoxButtons::Icon::Warning ? QMessageBox::Warning
        : buttons.icon == BoxButtons::Icon::Information                      ? QMessageBox::Information
                                                                             : QMessageBox::Question;
    QMessageBox box(icon, caption, text, QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(buttons.defaultAnswer == BoxAnswer::Yes ? QMessageBox::Yes : QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes ? BoxAnswer::Yes : BoxAnswer::No;
}

void WidgetMessageBoxes::show(QMessageBox::Icon icon, const QString& caption, const QString& text)
{
    // File names and system texts are never markup.
    QMessageBox box(icon, caption, text, QMessageBox::Ok, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace tw
