/*
 * Shows help in a browser pane under a toolbar, either from an address or from lines turned into a
 * temporary page. The constructors only record the content; OnInitDialog loads the toolbar and
 * calls ShowContent, the one place that picks between the two kinds. SetContent swaps the content
 * later and goes through ShowContent as well. Toolbar commands reach the On... methods through the
 * handler table built in the constructor.
 */
#include "console/html/ui/CHtmlHelpDlg.h"

#include "console/html/CHtmlWriter.h"

#include "console/core/CHelpFile.h"
#include "console/guiservices/CReportBrowser.h"
#include "console/guiservices/TemporaryPages.h"
#include "console/ui/BusyState.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

namespace tw::html {
namespace {

using namespace Qt::StringLiterals;

constexpr int kButtonImage = 20;
// The window's size in dialog units before its toolbar.
constexpr QRect kBrowserUnits { 0, 0, 320, 240 };

// A zoom button's image: a magnifier with a plus or a minus.
QImage zoomImage(bool in)
{
    QImage image(kButtonImage, kButtonImage, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so it is cleared before anything is drawn.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 2));
    painter.drawEllipse(QRectF(2, 2, 11, 11));
    painter.drawLine(QPointF(12, 12), QPointF(18, 18));
    painter.drawLine(QPointF(5, 7.5), QPointF(10, 7.5));
    // The horizontal stroke alone is the minus; the vertical one makes it a plus.
    if (in)
        painter.drawLine(QPointF(7.5, 5), QPointF(7.5, 10));
    return image;
}

ui::ToolbarResource helpToolbar()
{
    const QStyle* style = QApplication::style();
    const auto icon = [style](QStyle::StandardPixmap pixmap) {
        return style->standardIcon(pixmap).pixmap(kButtonImage, kButtonImage).toImage();
    };
    // The order must match the toolbar items below with the separators (id 0) left out: eight
    // images for eight buttons. Adding a button means adding its image at the same place.
    const QImage images[] = { icon(QStyle::SP_DialogSaveButton), icon(QStyle::SP_ArrowBack),
        icon(QStyle::SP_ArrowForward), zoomImage(true), zoomImage(false), icon(QStyle::SP_BrowserReload),
        icon(QStyle::SP_ComputerIcon), icon(QStyle::SP_DialogHelpButton) };
    ui::ToolbarResource toolbar;
    toolbar.imageSize = QSize(kButtonImage, kButtonImage);
    toolbar.images = QImage(kButtonImage * int(std::size(images)), kButtonImage, QImage::Format_ARGB32);
    toolbar.images.fill(Qt::transparent);
    QPainter painter(&toolbar.images);
    // Places the images side by side in one strip; with 20-pixel images, number 3 (zoom in) starts
    // at x = 60.
    for (int i = 0; i < int(std::size(images)); ++i)
        painter.drawImage(i * kButtonImage, 0, images[i]);
    toolbar.items = {
        { CHtmlHelpDlg::ID_PRINT, u"Print\nPrint"_s },
        { CHtmlHelpDlg::ID_BACK, u"Back\nBack"_s },
        { CHtmlHelpDlg::ID_FORWARD, u"Forward\nForward"_s },
        { CHtmlHelpDlg::ID_ZOOM_IN, u"Zoom in\nZoom In"_s },
        { CHtmlHelpDlg::ID_ZOOM_OUT, u"Zoom out\nZoom Out"_s },
        { 0, QString() },
        { CHtmlHelpDlg::ID_REFRESH, u"Refresh the display\nRefresh"_s },
        { CHtmlHelpDlg::ID_HTML_BROWSER, u"Display with HTML viewer\nHTML Browser"_s },
        { 0, QString() },
        { CHtmlHelpDlg::ID_HELP_ON_HELP, u"Display the KOR help window\nKOR Help on Help"_s },
    };
    return toolbar;
}

} // namespace

CHtmlHelpDlg::CHtmlHelpDlg(QWidget* parent, const QString& title, HtmlPageContext context, SettingsStore* geometryStore)
    : CBaseDialog(IDD, parent, geometryStore)
    , m_context(std::move(context))
    , m_browser(new ui::CReportBrowser(this))
    , m_title(title)
{
    // Uses the member, because the parameter has been moved from by now.
    m_browser->SetPageContext(m_context);
    SetTemplateSize(kBrowserUnits.width(), kBrowserUnits.height());
    PlaceControl(m_browser, IDC_BROWSER, kBrowserUnits);
    // Static, so the table outlives the constructor that hands it over; the 1 passed below is its
    // number of entries and must grow with it.
    static const ResizeEntry kResize[] = { { IDC_BROWSER, 2, 2, 0, 0 } };
    SetResizeTable(kResize, 1);
    const std::pair<int, void (CHtmlHelpDlg::*)()> handlers[] = {
        { ID_PRINT, &CHtmlHelpDlg::OnPrint },
        { ID_BACK, &CHtmlHelpDlg::OnBack },
        { ID_FORWARD, &CHtmlHelpDlg::OnForward },
        { ID_ZOOM_IN, &CHtmlHelpDlg::OnZoomIn },
        { ID_ZOOM_OUT, &CHtmlHelpDlg::OnZoomOut },
        { ID_REFRESH, &CHtmlHelpDlg::OnRefresh },
        { ID_HTML_BROWSER, &CHtmlHelpDlg::OnHtmlBrowser },
        { ID_HELP_ON_HELP, &CHtmlHelpDlg::OnHelpOnHelp },
    };
    for (const auto& [command, handler] : handlers)
        Commands().OnCommand(command, this, handler);
}

CHtmlHelpDlg::CHtmlHelpDlg(QWidget* parent, const QString& title, const QStringList& lines, HtmlPageContext context,
    SettingsStore* geometryStore)
    : CHtmlHelpDlg(parent, title, std::move(context), geometryStore)
{
    // m_address stays empty, which makes ShowContent build a page from these lines.
    m_contentLines = lines;
}

CHtmlHelpDlg::CHtmlHelpDlg(QWidget* parent, const QString& title, const QString& address, HtmlPageContext context,
    SettingsStore* geometryStore)
    : CHtmlHelpDlg(parent, title, std::move(context), geometryStore)
{
    // A non-empty address takes precedence over content lines in ShowContent.
    m_address = address;
}

void CHtmlHelpDlg::OnInitDialog()
{
    CBaseDialog::OnInitDialog();
    setWindowTitle(m_title);
    LoadToolbar(helpToolbar(), m_browser, true);
    // Content waits until here, so changes made to the members between construction and display
    // still count.
    ShowContent();
}

// Usable again and again to replace what is shown. The address has to be cleared, or ShowContent
// would navigate to it and ignore the new lines; the kind is switched to markup for the same call.
void CHtmlHelpDlg::SetContent(const QString& title, const QStringList& markup)
{
    m_title = title;
    setWindowTitle(title);
    m_address.clear();
    m_contentLines = markup;
    m_kind = ContentKind::Markup;
    ShowContent();
}

// An address is opened directly and nothing is generated. Otherwise a page is composed in
// m_pageLines and given to the browser as a temporary page.
void CHtmlHelpDlg::ShowContent()
{
    if (!m_address.isEmpty()) {
        m_browser->Navigate(m_address);
        return;
    }
    // A new writer for each call, so nothing from content shown earlier carries over.
    CHtmlWriter writer(m_context);
    if (m_kind == ContentKind::Html) {
        writer.EnableSupportFooter();
        writer.AddHtmlBody(m_contentLines);
        writer.GetHelpStyleSheet();
    } else {
        // Folder and file name are joined as they stand, so styleSheetsFolder must end with a
        // separator.
        writer.AddMarkup(m_contentLines, m_context.styleSheetsFolder + QLatin1String(CHtmlWriter::kHelpStyleSheet));
    }
    // Called after the body and style sheet are in the writer; m_pageLines then goes to the
    // browser.
    writer.WriteHead(m_pageLines, false, false, QString(), QString());
    m_browser->WriteTempPage(m_pageLines);
}

void CHtmlHelpDlg::OnPrint()
{
    const ui::CBusyCursor busy;
    m_browser->Print();
}

// Moves through the text browser's own history and does nothing when there is no earlier page.
void CHtmlHelpDlg::OnBack()
{
    m_browser->View().backward();
}

void CHtmlHelpDlg::OnForward()
{
    m_browser->View().forward();
}

void CHtmlHelpDlg::OnZoomIn()
{
    m_browser->ZoomIn();
}

void CHtmlHelpDlg::OnZoomOut()
{
    m_browser->ZoomOut();
}

void CHtmlHelpDlg::OnHtmlBrowser()
{
    const ui::CBusyCursor busy;
    // Without an address the page exists only as the browser's temporary page, so the browser has
    // to open it; an address can go straight to the desktop.
    if (m_address.isEmpty())
        m_browser->OpenExternally();
    else
        ui::ShellOpenFile(this, m_address);
}

void CHtmlHelpDlg::OnHelpOnHelp()
{
    const ui::CBusyCursor busy;
    // The dialog's template id doubles as the help context number and is narrowed to 16 bits, so
    // it has to stay below 65536.
    CHelpFile(kHelpBook).ShowContext(quint16(IDD), 0);
}

} // namespace tw::html
