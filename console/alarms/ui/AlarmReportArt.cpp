/*
 * Paints the alarm report window's pictures in code. The toolbar pictures share one strip of 16 x
 * 15 cells, painted from left to right by a single painter, and AlarmReportToolbar returns that
 * strip with the command list. The row pictures are painted one by one on 16 x 16 pixmaps and
 * collected by AlarmReportImages. The helpers take the left edge of a cell as x and leave their
 * pen and brush on the painter, so the order of the drawing steps matters.
 */
#include "console/alarms/ui/AlarmReportArt.h"

#include <QPainter>
#include <QPainterPath>

namespace tw::alarms {
namespace alarm_report_art {

constexpr int kButton = 16;
constexpr int kButtonHeight = 15;

// Rows of a report: `rows` lines, the first `lines` of them with text.
void report(QPainter& painter, int x, int rows, int lines)
{
    // Sets its own pen and brush, so it can follow any other drawing on the same painter.
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    painter.drawRect(x + 2, 1, 11, 12);
    painter.setPen(QColor(0, 0, 128));
    for (int row = 0; row < rows; ++row) {
        // Rows stand three pixels apart: three rows give y 3, 6 and 9, inside the page whose
        // outline runs from 1 to 13.
        const int y = 3 + row * 3;
        // A row with text reaches x + 11, one without stops at x + 7. Brief, with two rows and one
        // text, shows a long line over a short one.
        painter.drawLine(x + 4, y, x + (row < lines ? 11 : 7), y);
    }
}

// The square of the cross has its lower right corner at (x + 14, 13) and grows up and left with
// the size: 6 starts it at (x + 9, 8), 10 at (x + 5, 4).
void cross(QPainter& painter, int x, int size)
{
    painter.setPen(QPen(Qt::red, 2));
    painter.drawLine(x + 15 - size, 14 - size, x + 14, 13);
    painter.drawLine(x + 14, 14 - size, x + 15 - size, 13);
}

QImage toolbarImages()
{
    // One cell for each command of AlarmReportToolbar that is not a separator, in the same order.
    // A new command needs a wider strip and its picture at the matching place.
    QImage images(9 * kButton, kButtonHeight, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it is cleared before any drawing.
    images.fill(Qt::transparent);
    QPainter painter(&images);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Basic, Brief, Full: more of each row shows.
    report(painter, 0, 1, 1);
    report(painter, kButton, 2, 1);
    report(painter, 2 * kButton, 3, 3);
    // Cancel: one row crossed out; Cancel All: all rows crossed out.
    report(painter, 3 * kButton, 3, 1);
    cross(painter, 3 * kButton, 6);
    report(painter, 4 * kButton, 3, 3);
    cross(painter, 4 * kButton, 10);
    // Banner: a window with a title strip.
    painter.setPen(Qt::black);
    // The black pen and this white brush also serve the status bar's window below, as fillRect
    // changes neither.
    painter.setBrush(Qt::white);
    painter.drawRect(5 * kButton + 1, 2, 13, 10);
    painter.fillRect(5 * kButton + 2, 3, 12, 3, QColor(200, 0, 0));
    // Status bar: a window with a strip at its foot.
    painter.drawRect(6 * kButton + 1, 2, 13, 10);
    painter.fillRect(6 * kButton + 2, 9, 12, 3, QColor(200, 0, 0));
    // Autofit: two column edges with arrows between them.
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(7 * kButton + 2, 2, 7 * kButton + 2, 12);
    painter.drawLine(7 * kButton + 13, 2, 7 * kButton + 13, 12);
    painter.drawLine(7 * kButton + 4, 7, 7 * kButton + 11, 7);
    painter.drawLine(7 * kButton + 4, 7, 7 * kButton + 6, 5);
    painter.drawLine(7 * kButton + 4, 7, 7 * kButton + 6, 9);
    painter.drawLine(7 * kButton + 11, 7, 7 * kButton + 9, 5);
    painter.drawLine(7 * kButton + 11, 7, 7 * kButton + 9, 9);
    // Options: a ticked box.
    painter.setBrush(QColor(192, 192, 192));
    // The outline still uses the black pen set for Autofit; only the brush is new.
    painter.drawRect(8 * kButton + 2, 2, 11, 11);
    painter.setPen(QPen(QColor(0, 128, 0), 2));
    painter.drawLine(8 * kButton + 4, 8, 8 * kButton + 7, 11);
    painter.drawLine(8 * kButton + 7, 11, 8 * kButton + 12, 4);
    // Painting ends before the return, so no painter is active on the image when it is handed
    // over.
    painter.end();
    return images;
}

// Levels 0, 1 and 2 have pictures of their own; any other value gives the bell. Smoothing is on
// here, unlike in the toolbar strip, because the shapes are round or slanted.
QIcon levelPicture(int level)
{
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    switch (level) {
    case 0: { // information: a blue disc with an "i"
        painter.setPen(QColor(0, 0, 128));
        painter.setBrush(QColor(64, 96, 224));
        painter.drawEllipse(1, 1, 14, 14);
        painter.fillRect(7, 7, 2, 6, Qt::white);
        painter.fillRect(7, 3, 2, 2, Qt::white);
        break;
    }
    case 1: { // warning: a yellow triangle with a "!"
        QPainterPath triangle;
        triangle.moveTo(8, 1);
        triangle.lineTo(15, 14);
        triangle.lineTo(1, 14);
        triangle.closeSubpath();
        painter.setPen(QColor(128, 96, 0));
        painter.setBrush(QColor(255, 208, 0));
        painter.drawPath(triangle);
        painter.fillRect(7, 5, 2, 5, Qt::black);
        painter.fillRect(7, 11, 2, 2, Qt::black);
        break;
    }
    case 2: { // error: a red disc with a white cross
        painter.setPen(QColor(128, 0, 0));
        painter.setBrush(QColor(224, 0, 0));
        painter.drawEllipse(1, 1, 14, 14);
        painter.setPen(QPen(Qt::white, 2));
        painter.drawLine(5, 5, 11, 11);
        painter.drawLine(11, 5, 5, 11);
        break;
    }
    default: { // an alarm: a bell
        painter.setPen(QColor(96, 64, 0));
        painter.setBrush(QColor(240, 192, 64));
        QPainterPath bell;
        bell.moveTo(3, 12);
        // The two curves mirror each other about x = 8: up from the left rim at (3, 12) to the top
        // at (8, 2), then down to the right rim at (13, 12).
        bell.cubicTo(5, 10, 4, 2, 8, 2);
        bell.cubicTo(12, 2, 11, 10, 13, 12);
        bell.closeSubpath();
        painter.drawPath(bell);
        // The clapper is drawn after the bell, so that it lies over the rim.
        painter.drawEllipse(7, 12, 3, 3);
        break;
    }
    }
    painter.end();
    return QIcon(picture);
}

} // namespace alarm_report_art

ui::ToolbarResource AlarmReportToolbar()
{
    ui::ToolbarResource toolbar;
    toolbar.imageSize = QSize(alarm_report_art::kButton, alarm_report_art::kButtonHeight);
    // Each text holds the long prompt, a line break and the short name. Entries with id 0 are
    // separators and have no cell in the strip.
    toolbar.items = {
        { 34261, QStringLiteral("Show basic information for the entries\nBasic") },
        { 34262, QStringLiteral("Show brief information for the entries\nBrief") },
        { 34022, QStringLiteral("Show full information for the entries\nFull") },
        { 0, QString() },
        { 34349, QStringLiteral("Cancel selected alarm entries\nCancel") },
        { 34350, QStringLiteral("Cancel all alarm entries\nCancel All") },
        { 0, QString() },
        { 33936, QStringLiteral("Display the alarms banner\nBanner") },
        { 33935, QStringLiteral("Display the alarms status bar\nStatus Bar") },
        { 0, QString() },
        { 32833, QStringLiteral("Autofit column widths to contents\nAutofit") },
        { 0, QString() },
        { 32774, QStringLiteral("Alarm display options\nOptions") },
    };
    toolbar.images = alarm_report_art::toolbarImages();
    return toolbar;
}

QList<QIcon> AlarmReportImages()
{
    QList<QIcon> images;
    // 714, 493, 495, 494: the alarm, information, warning, error.
    for (const int level : { -1, 0, 1, 2 }) {
        // Gives eight icons, a pair for each level at 2 * (level + 1): the alarm at 0 and 1,
        // information at 2 and 3, warning at 4 and 5, error at 6 and 7.
        const QIcon picture = alarm_report_art::levelPicture(level);
        images << picture << picture;
    }
    return images;
}

} // namespace tw::alarms
