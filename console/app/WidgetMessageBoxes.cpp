/*
 * Shows modal message boxes and turns the pressed button into the caller's answer type. The three
 * one-way notices differ only in their icon and share one routine with a lone OK button. Questions
 * build their own box from the requested icon, buttons and default answer. Each call blocks in the
 * box's own event loop until the user closes it.
 */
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
    // An icon other than Warning or Information falls through to the question mark.
    const QMessageBox::Icon icon = buttons.icon == BoxButtons::Icon::Warning ? QMessageBox::Warning
        : buttons.icon == BoxButtons::Icon::Information                      ? QMessageBox::Information
                                                                             : QMessageBox::Question;
    const QMessageBox::StandardButtons offered
        = QMessageBox::Yes | QMessageBox::No | (buttons.cancel ? QMessageBox::Cancel : QMessageBox::NoButton);
    QMessageBox box(icon, caption, text, offered, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(buttons.defaultAnswer == BoxAnswer::Yes ? QMessageBox::Yes
            : buttons.defaultAnswer == BoxAnswer::No             ? QMessageBox::No
                                                                 : QMessageBox::Cancel);
    // Escape or closing the window counts as pressing this button, so dismissing a Yes/No question
    // answers No.
    box.setEscapeButton(buttons.cancel ? QMessageBox::Cancel : QMessageBox::No);
    const int answer = box.exec();
    // A result other than Yes or No becomes Cancel only if that button was offered; with
    // buttons.cancel false it becomes No, so such callers need not handle Cancel.
    return answer == QMessageBox::Yes ? BoxAnswer::Yes
        : answer == QMessageBox::No   ? BoxAnswer::No
                                      : (buttons.cancel ? BoxAnswer::Cancel : BoxAnswer::No);
}

void WidgetMessageBoxes::show(QMessageBox::Icon icon, const QString& caption, const QString& text)
{
    // File names and system texts are never markup.
    QMessageBox box(icon, caption, text, QMessageBox::Ok, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace tw
