/*
 * Builds the toolbar description: the commands with their texts, and one transparent image that
 * holds the pictures side by side. Each picture is drawn at its own multiple of the cell width, in
 * the order of the commands.
 */
#include "console/alarms/sms/ui/SmsToolbarArt.h"

#include <QPainter>

namespace tw::alarms {

namespace sms_toolbar_art {

constexpr int kWidth = 16;
constexpr int kHeight = 15;

// The one pixel outline adds to the size, so the page covers 9 by 11 pixels. The lower Copy page,
// from y = 4, thus ends at y = 14, the last row.
void page(QPainter& painter, int x, int y)
{
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    painter.drawRect(x, y, 8, 10);
}

} // namespace sms_toolbar_art

ui::ToolbarResource AddressBookToolbar()
{
    using namespace sms_toolbar_art;
    ui::ToolbarResource toolbar;
    toolbar.imageSize = QSize(kWidth, kHeight);
    toolbar.items = {
        { 32929, QStringLiteral("Add a new entry\nNew") },
        { 32930, QStringLiteral("Copy the selected entry\nCopy") },
        { 32932, QStringLiteral("Delete the selected entries\nDelete") },
        { 32931, QStringLiteral("Edit the selected entry\nProperties") },
        { 0, QString() },
        { 33776, QStringLiteral("Export the list\nExport") },
    };
    // Six items but five cells, since the separator with id 0 has no picture. Delete is the third
    // picture and starts at x = 32.
    toolbar.images = QImage(5 * kWidth, kHeight, QImage::Format_ARGB32);
    toolbar.images.fill(Qt::transparent);
    QPainter painter(&toolbar.images);
    // New: a page with a star.
    page(painter, 3, 2);
    painter.setPen(QColor(200, 160, 0));
    painter.drawLine(11, 1, 15, 5);
    painter.drawLine(15, 1, 11, 5);
    // Copy: two pages.
    page(painter, kWidth + 2, 1);
    page(painter, kWidth + 6, 4);
    // Delete: a red cross.
    painter.setPen(QPen(Qt::red, 2));
    painter.drawLine(2 * kWidth + 3, 3, 2 * kWidth + 12, 12);
    painter.drawLine(2 * kWidth + 12, 3, 2 * kWidth + 3, 12);
    // Properties: a page with lines.
    page(painter, 3 * kWidth + 3, 2);
    painter.setPen(Qt::darkBlue);
    for (int line = 4; line <= 10; line += 2)
        painter.drawLine(3 * kWidth + 5, line, 3 * kWidth + 9, line);
    // Export: a page and an arrow out of it.
    page(painter, 4 * kWidth + 1, 2);
    painter.setPen(QPen(Qt::darkGreen, 2));
    painter.drawLine(4 * kWidth + 6, 7, 4 * kWidth + 14, 7);
    painter.drawLine(4 * kWidth + 11, 4, 4 * kWidth + 14, 7);
    painter.drawLine(4 * kWidth + 11, 10, 4 * kWidth + 14, 7);
    // The painter must let go of the image before it is returned.
    painter.end();
    return toolbar;
}

} // namespace tw::alarms
