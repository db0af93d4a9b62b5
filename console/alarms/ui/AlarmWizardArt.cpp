/*
 * Paints the pictures of the alarm definition wizard and pairs the toolbar strips with their
 * commands. Small helpers draw a page, text lines, a pencil and a plus at a given place; the
 * public functions combine them into stamp icons, test bar images and two toolbars. A toolbar's
 * cell n belongs to its nth command, separators not counted, so list and drawing must change
 * together. The helpers leave their pen and brush on the painter, and code that draws after them
 * sets what it needs.
 */
#include "console/alarms/ui/AlarmWizardArt.h"

#include <QPainter>

namespace tw::alarms {
namespace alarm_wizard_art {

// Size of one toolbar cell and also of a stamp picture.
constexpr int kWidth = 16;
constexpr int kHeight = 15;

// A white page with a black outline; its top left at (x, y).
void page(QPainter& painter, int x, int y, int width = 8, int height = 10)
{
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    // The one-pixel outline adds to the size: the default 8 x 10 page covers 9 x 11 pixels.
    painter.drawRect(x, y, width, height);
}

void textLines(QPainter& painter, int x, int y, int width, int count)
{
    painter.setPen(Qt::darkBlue);
    // Lines fall on every second pixel row: three lines from y = 5 lie at 5, 7 and 9.
    for (int line = 0; line < count; ++line)
        painter.drawLine(x, y + 2 * line, x + width, y + 2 * line);
}

void pencil(QPainter& painter, int x, int y)
{
    painter.setPen(QPen(QColor(200, 120, 0), 2));
    painter.drawLine(x, y + 7, x + 7, y);
    painter.setPen(Qt::black);
    // The tip is the lower left end and is set last, over the coloured shaft.
    painter.drawPoint(x, y + 7);
}

void plus(QPainter& painter, int x, int y)
{
    painter.setPen(QPen(Qt::darkGreen, 2));
    painter.drawLine(x + 3, y, x + 3, y + 6);
    painter.drawLine(x, y + 3, x + 6, y + 3);
}

// The count is that of the pictures, without separators. The strip starts out transparent, since a
// new image's pixels are undefined.
QImage strip(int buttons)
{
    QImage images(buttons * kWidth, kHeight, QImage::Format_ARGB32);
    images.fill(Qt::transparent);
    return images;
}

// One test of the bar at `side` pixels: a page, pressed a little lower, and
// with lines and a tick when the test has criteria.
QPixmap testImage(int side, bool pressed, bool criteria)
{
    QPixmap picture(side, side);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Measures scale with the side. At 32 the margin is 4 and the sheet 20 x 23; at 16 the margin
    // is 2 and the sheet 10 x 11.
    const int margin = side / 8;
    // A pressed test moves one pixel right and down; the lines and the tick follow, as they are
    // placed from the sheet.
    const int shift = pressed ? 1 : 0;
    const QRect sheet(margin + shift, margin + shift, side - 3 * margin, side - 2 * margin - 1);
    painter.setPen(criteria ? Qt::black : Qt::gray);
    painter.setBrush(criteria ? QColor(Qt::white) : QColor(235, 235, 235));
    painter.drawRect(sheet);
    if (criteria) {
        painter.setPen(Qt::darkBlue);
        // The step is 4 at 32 pixels and 2 at 16. The lower limit of 2 also keeps the loop moving
        // for a side below 8, where side / 8 is 0. At 32 pixels the lines lie at y 9, 13, 17 and
        // 21.
        for (int y = sheet.top() + side / 6; y < sheet.bottom() - 1; y += std::max(2, side / 8))
            painter.drawLine(sheet.left() + 2, y, sheet.right() - 2, y);
        // The tick's pen is 2 wide at 32 pixels and 1 at 16.
        painter.setPen(QPen(QColor(0, 150, 0), std::max(1, side / 12)));
        // The tick hangs on the sheet's lower right corner. At 32 pixels, not pressed, x is 13 and
        // y is 16, so it runs from (13, 20) down to (16, 24) and up to (23, 13).
        const int x = sheet.right() - side / 3;
        const int y = sheet.bottom() - side / 3;
        painter.drawLine(x, y + side / 8, x + side / 10, y + side / 4);
        painter.drawLine(x + side / 10, y + side / 4, x + side / 3, y - side / 10);
    }
    painter.end();
    return picture;
}

} // namespace alarm_wizard_art

QIcon StampIcon(bool modified)
{
    using namespace alarm_wizard_art;
    QPixmap picture(kWidth, kHeight);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    // Both stamps share this page with its three lines; only the mark at the upper right differs,
    // a pencil for modified and a plus for created.
    page(painter, 2, 2, 9, 11);
    textLines(painter, 4, 5, 5, 3);
    if (modified)
        pencil(painter, 8, 0);
    else
        plus(painter, 9, 0);
    painter.end();
    return QIcon(picture);
}

ui::OutBarImageList TestBarImages(bool large)
{
    using namespace alarm_wizard_art;
    const int side = large ? 32 : 16;
    // The position in the list is the image number. No picture exists for a pressed test with
    // criteria.
    return { testImage(side, false, false), testImage(side, true, false), testImage(side, false, true) };
}

ui::ToolbarResource ScriptPageToolbar()
{
    using namespace alarm_wizard_art;
    ui::ToolbarResource toolbar;
    toolbar.imageSize = QSize(kWidth, kHeight);
    toolbar.items = {
        { ID_SCRIPT_OPEN, QStringLiteral("Open a text file\nOpen") },
        { ID_SCRIPT_INSERT, QStringLiteral("Insert a text file\nInsert") },
        { ID_SCRIPT_SAVE, QStringLiteral("Save to text file\nSave") },
        { 0, QString() },
        { ID_SCRIPT_EDIT, QStringLiteral("Edit the current script using Notepad\nEdit") },
    };
    // Four pictures for the four commands; the separator in the list has none.
    toolbar.images = strip(4);
    // The painter works directly on the toolbar's own image, so it must end before the toolbar is
    // returned.
    QPainter painter(&toolbar.images);
    // Open: a yellow folder.
    painter.setPen(Qt::black);
    painter.setBrush(QColor(230, 200, 60));
    // The folder's body and then its tab, both with the same pen and brush.
    painter.drawRect(1, 5, 13, 8);
    painter.drawRect(1, 3, 5, 2);
    // Insert: a page with an arrow into it.
    page(painter, kWidth + 6, 2);
    painter.setPen(QPen(Qt::darkGreen, 2));
    // The arrow is drawn after the page, so that its head at 9 lies over the page, which starts at
    // 6.
    painter.drawLine(kWidth + 1, 7, kWidth + 9, 7);
    painter.drawLine(kWidth + 6, 4, kWidth + 9, 7);
    painter.drawLine(kWidth + 6, 10, kWidth + 9, 7);
    // Save: a diskette.
    painter.setPen(Qt::black);
    painter.setBrush(QColor(40, 40, 140));
    painter.drawRect(2 * kWidth + 2, 1, 12, 12);
    painter.setBrush(Qt::white);
    painter.drawRect(2 * kWidth + 4, 2, 8, 4);
    // Edit: a page and a pencil.
    page(painter, 3 * kWidth + 2, 3);
    textLines(painter, 3 * kWidth + 4, 6, 4, 3);
    // Puts the pencil's tip at (7, 8) of the cell, on the second of the text lines at 6, 8 and 10.
    pencil(painter, 3 * kWidth + 7, 1);
    painter.end();
    return toolbar;
}

ui::ToolbarResource EmailPageToolbar()
{
    using namespace alarm_wizard_art;
    ui::ToolbarResource toolbar;
    toolbar.imageSize = QSize(kWidth, kHeight);
    toolbar.items = {
        { ID_RULE_ADD, QStringLiteral("Add a new row\nAdd") },
        { ID_RULE_DELETE, QStringLiteral("Delete the selected row\nDelete") },
        { 0, QString() },
        { ID_RULE_UP, QStringLiteral("Move row up\nUp") },
        { ID_RULE_DOWN, QStringLiteral("Move row down\nDown") },
        { 0, QString() },
        { ID_RULE_UNDO, QStringLiteral("Undo previous operation\nUndo") },
        { ID_RULE_REDO, QStringLiteral("Redoes the previously undone action\nRedo") },
        { 0, QString() },
        { ID_RULE_RESIZE, QStringLiteral("Resize column widths\nResize") },
        { 0, QString() },
        { ID_RULE_EXPORT, QStringLiteral("Export the list\nExport") },
    };
    // Eight commands, so eight cells; the four separators of the list are not counted.
    toolbar.images = strip(8);
    QPainter painter(&toolbar.images);
    // Add: a row with a plus.
    page(painter, 1, 4, 10, 5);
    plus(painter, 9, 6);
    // Delete: a red cross.
    painter.setPen(QPen(Qt::red, 2));
    painter.drawLine(kWidth + 3, 3, kWidth + 12, 12);
    painter.drawLine(kWidth + 12, 3, kWidth + 3, 12);
    // Up and down: blue arrows.
    painter.setPen(QPen(Qt::darkBlue, 2));
    // Up takes cell 2 and Down cell 3. They share the shaft, and only the end with the head
    // differs.
    for (const auto& [x, up] : { std::pair { 2 * kWidth, true }, std::pair { 3 * kWidth, false } }) {
        const int tip = up ? 2 : 12;
        // The barbs start four rows behind the tip: row 6 for a tip at 2, row 8 for a tip at 12.
        const int back = up ? 6 : 8;
        painter.drawLine(x + 7, 2, x + 7, 12);
        painter.drawLine(x + 3, back, x + 7, tip);
        painter.drawLine(x + 11, back, x + 7, tip);
    }
    // Undo and redo: curved arrows.
    for (const auto& [x, left] : { std::pair { 4 * kWidth, true }, std::pair { 5 * kWidth, false } }) {
        painter.setPen(QPen(QColor(0, 110, 0), 2));
        // drawArc counts in sixteenths of a degree, anticlockwise from three o'clock, so 180 * 16
        // is half a turn.
        painter.drawArc(x + 3, 4, 10, 8, left ? 0 : 180 * 16, 180 * 16);
        // The arc's ends lie at mid height, y = 8, and the head sits on the left end for Undo and
        // on the right end for Redo.
        const int end = left ? x + 3 : x + 13;
        painter.drawLine(end, 8, end + (left ? -2 : 2), 5);
        painter.drawLine(end, 8, end + (left ? 3 : -3), 6);
    }
    // Resize: a column with arrows both ways.
    painter.setPen(Qt::black);
    painter.drawLine(6 * kWidth + 7, 1, 6 * kWidth + 7, 13);
    painter.drawLine(6 * kWidth + 1, 7, 6 * kWidth + 14, 7);
    painter.drawLine(6 * kWidth + 1, 7, 6 * kWidth + 4, 4);
    painter.drawLine(6 * kWidth + 1, 7, 6 * kWidth + 4, 10);
    painter.drawLine(6 * kWidth + 14, 7, 6 * kWidth + 11, 4);
    painter.drawLine(6 * kWidth + 14, 7, 6 * kWidth + 11, 10);
    // Export: a page and an arrow out of it.
    page(painter, 7 * kWidth + 1, 2);
    painter.setPen(QPen(Qt::darkGreen, 2));
    // Starts inside the page, which ends at 9, and leaves it to the right up to 14.
    painter.drawLine(7 * kWidth + 6, 7, 7 * kWidth + 14, 7);
    painter.drawLine(7 * kWidth + 11, 4, 7 * kWidth + 14, 7);
    painter.drawLine(7 * kWidth + 11, 10, 7 * kWidth + 14, 7);
    painter.end();
    return toolbar;
}

} // namespace tw::alarms
