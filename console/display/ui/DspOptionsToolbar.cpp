/*
 * Builds the toolbar's description: one wide image holding the button pictures side by side, and a
 * list of command numbers with their texts. Some pictures come from the application's style, the
 * others are drawn here with lines. The pictures and the list are tied together by order alone, so
 * a change to one needs the same change to the other.
 */
#include "console/display/ui/DspOptionsToolbar.h"

#include <QApplication>
#include <QPainter>
#include <QPolygon>
#include <QStyle>

#include <iterator>

namespace tw::display {

namespace dsp_options_toolbar {

constexpr int kButton = 24;

// Needs a running QApplication, whose style supplies the icon, so the look varies with the
// platform.
QImage StandardPicture(QStyle::StandardPixmap pixmap)
{
    return QApplication::style()->standardIcon(pixmap).pixmap(kButton, kButton).toImage();
}

// Bars of a column-width picture: two columns with a double arrow between.
QImage WidthPicture(bool fit)
{
    QImage image(kButton, kButton, QImage::Format_ARGB32);
    // A new QImage has undefined pixels; without this fill they would show around the lines.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, 2));
    painter.drawLine(4, 4, 4, 20);
    painter.drawLine(20, 4, 20, 20);
    painter.drawLine(7, 12, 17, 12);
    painter.drawLine(7, 12, 10, 9);
    painter.drawLine(7, 12, 10, 15);
    // The left arrowhead is drawn in both pictures, the right one just for `fit`, which is what
    // tells the two apart.
    if (fit) {
        painter.drawLine(17, 12, 14, 9);
        painter.drawLine(17, 12, 14, 15);
    }
    return image;
}

QImage ChartPicture()
{
    QImage image(kButton, kButton, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(3, 3, 3, 21);
    painter.drawLine(3, 21, 21, 21);
    painter.setPen(QPen(Qt::darkBlue, 2));
    painter.drawPolyline(QPolygon({ QPoint(4, 18), QPoint(9, 11), QPoint(14, 15), QPoint(20, 5) }));
    return image;
}

} // namespace dsp_options_toolbar

ui::ToolbarResource DisplayOptionsToolbar()
{
    using namespace dsp_options_toolbar;
    // One picture for each button, in the order of the items below; the separators have none. Find
    // is the sixth button and takes the sixth picture, and Adjust Column Widths, although a
    // separator comes between, takes the seventh.
    const QImage pictures[] = { StandardPicture(QStyle::SP_MediaPlay), StandardPicture(QStyle::SP_MediaPause),
        StandardPicture(QStyle::SP_MediaStop), StandardPicture(QStyle::SP_FileDialogDetailedView),
        StandardPicture(QStyle::SP_DialogSaveButton), StandardPicture(QStyle::SP_FileDialogContentsView),
        WidthPicture(false), WidthPicture(true), ChartPicture(), StandardPicture(QStyle::SP_ComputerIcon) };
    ui::ToolbarResource toolbar;
    toolbar.imageSize = QSize(kButton, kButton);
    // Ten pictures of 24 pixels make a strip 240 wide and 24 high; picture i starts at x = 24 * i,
    // so the chart, i = 8, starts at 192.
    toolbar.images = QImage(kButton * int(std::size(pictures)), kButton, QImage::Format_ARGB32);
    toolbar.images.fill(Qt::transparent);
    QPainter painter(&toolbar.images);
    for (int i = 0; i < int(std::size(pictures)); ++i)
        painter.drawImage(i * kButton, 0, pictures[i]);
    // An entry with number 0 is a separator. In the others the text before the line break is the
    // long description and the part after it the short name.
    toolbar.items = {
        { 32819, QStringLiteral("Start the display's refresh\nStart") },
        { 32820, QStringLiteral("Pause the display's refresh\nPause") },
        { 32818, QStringLiteral("Stop the display's refresh\nStop") },
        { 0, QString() },
        { 33792, QStringLiteral("Show the display as an HTML page\nDisplay as HTML") },
        { 33629, QStringLiteral("Export the display's list\nExport List") },
        { 33871, QStringLiteral("Find text in the display\nFind") },
        { 0, QString() },
        { 32915, QStringLiteral("Fit the columns to the window's width\nAdjust Column Widths") },
        { 32833, QStringLiteral("Fit the columns to their contents\nResize Column Widths") },
        { 0, QString() },
        { 33990, QStringLiteral("Show or hide the display's chart\nChart") },
        { 33844, QStringLiteral("Open a telnet session to the selected agent\nTelnet") },
    };
    return toolbar;
}

} // namespace tw::display
