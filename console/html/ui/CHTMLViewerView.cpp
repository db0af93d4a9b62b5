/*
 * Shows resource pages and decides what happens to each clicked link. A click reaches followLink,
 * which makes the address absolute and asks OnBeforeNavigate2; an accepted page goes on to
 * showResource, which loads it and ends in OnTitleChange. m_address and m_declaresShowAgain
 * describe the page shown and change together in showResource.
 */
#include "console/html/ui/CHTMLViewerView.h"

#include "console/html/ui/CHTMLDoc.h"

#include "console/guiservices/CReportBrowser.h"
#include "console/guiservices/TemporaryPages.h"
#include "console/settings/CPrefs.h"
#include "console/ui/BusyState.h"

#include <QCheckBox>
#include <QFile>
#include <QVBoxLayout>

namespace tw::html {

namespace {

const QString kResourceFolder = QStringLiteral(":/tarnwell/html/");

} // namespace

CHTMLViewerView::CHTMLViewerView(CHTMLDoc& document, settings::CPrefs& prefs, KorLinkServices links, QWidget* parent)
    : QWidget(parent)
    , m_document(document)
    , m_prefs(prefs)
    , m_commands(std::move(links))
    , m_browser(new ui::CReportBrowser(this))
    , m_showAgain(new QCheckBox(QStringLiteral("Show this screen next time"), this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser, 1);
    layout->addWidget(m_showAgain);
    m_showAgain->hide();
    htmlview::HtmlView& view = m_browser->View();
    // The browser must not follow links by itself, or they would bypass OnBeforeNavigate2;
    // anchorClicked is still emitted.
    view.setOpenLinks(false);
    view.setOpenExternalLinks(false);
    connect(&view, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) { followLink(link); });
}

QString CHTMLViewerView::ResourcePath(const QString& name)
{
    return kResourceFolder + name;
}

void CHTMLViewerView::OnInitialUpdate(WelcomePage page)
{
    m_document.SetTitle(QStringLiteral("Loading..."));
    // The enum's number is the page's file name: a value of 3 would give "res:/3.htm".
    showResource(QUrl(QStringLiteral("res:/%1.htm").arg(int(page))));
}

bool CHTMLViewerView::OnBeforeNavigate2(const QUrl& url)
{
    // Stored first, while the check box still belongs to the page being left; this happens for
    // refused links too.
    StoreCheckBox();
    const QString address = url.toString();
    if (address.startsWith(QLatin1String("kor:"))) {
        const ui::CBusyCursor busy;
        // mid(4) drops the "kor:" prefix and leaves the command text.
        m_commands.Run(address.mid(4));
        return false;
    }
    if (address.startsWith(QLatin1String("http:"))) {
        ui::ShellOpenFile(window(), url.toString(QUrl::FullyEncoded));
        return false;
    }
    return address.startsWith(QLatin1String("res:")) || address.startsWith(QLatin1String("mailto:"));
}

void CHTMLViewerView::OnTitleChange(const QString& title)
{
    m_document.SetTitle(title);
    m_showAgain->setVisible(m_declaresShowAgain);
    if (!m_declaresShowAgain)
        return;
    m_showAgain->setChecked(m_prefs.GetWelcomeScreen());
    m_showAgain->setEnabled(true);
}

void CHTMLViewerView::StoreCheckBox()
{
    if (m_declaresShowAgain)
        m_prefs.SetWelcomeScreen(m_showAgain->isChecked());
}

void CHTMLViewerView::followLink(const QUrl& link)
{
    // Links inside a page are relative to its "res:" address.
    const QUrl url = m_address.resolved(link);
    if (!OnBeforeNavigate2(url))
        return;
    if (url.scheme() == QLatin1String("mailto")) {
        ui::ShellOpenFile(window(), url.toString(QUrl::FullyEncoded));
        return;
    }
    // Only the fragment differs, so the view scrolls and the page is not loaded again.
    if (url.adjusted(QUrl::RemoveFragment) == m_address.adjusted(QUrl::RemoveFragment)) {
        m_browser->View().scrollToAnchor(url.fragment());
        return;
    }
    showResource(url);
}

void CHTMLViewerView::showResource(const QUrl& address)
{
    // Only the last path section counts: "res:/a/b.htm" loads "b.htm".
    const QString path = ResourcePath(address.path().section(u'/', -1));
    QFile file(path);
    // A page that cannot be opened leaves the address and the check box flag as they were.
    if (!file.open(QIODevice::ReadOnly))
        return;
    m_declaresShowAgain = DeclaresShowAgain(QString::fromUtf8(file.readAll()));
    m_address = address;
    m_browser->Navigate(path);
    if (address.hasFragment())
        m_browser->View().scrollToAnchor(address.fragment());
    // Comes last, since OnTitleChange relies on the flag set above and on the new page's title.
    OnTitleChange(m_browser->View().documentTitle());
}

} // namespace tw::html
