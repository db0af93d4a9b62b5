#pragma once
// CHTMLViewerView: the view of an HTML viewer window, the report browser
// (CReportBrowser: print, zoom) over the console's welcome pages and the
// pages they link to, all Qt resources (":/tarnwell/html/<name>", addressed
// in links as "res:" or relative to the page shown).
//
// Every link passes OnBeforeNavigate2: "kor:" links run as console link
// commands (KorLinkCommands) under a busy cursor, "http:" links go to the
// desktop's opener, "res:" pages are shown here, "mailto:" links go to the
// desktop's opener as well; every other link ("https:", "file:", ...) is
// refused without a message. Prefixes are compared with case.
//
// Rich text has no forms: a page that declares an element "chkShowAgain"
// gets a native check box "Show this screen next time" under the page,
// bound to the preference "Startup Welcome Screen". It shows the preference
// when the page's title arrives and is stored before every navigation and
// when the window closes (StoreCheckBox). UI thread only.

#include "console/html/WelcomePages.h"
#include "console/links/KorLinkCommands.h"

#include <QUrl>
#include <QWidget>

class QCheckBox;

namespace tw::settings {
class CPrefs;
}
namespace tw::ui {
class CReportBrowser;
}

namespace tw::html {

class CHTMLDoc;

class CHTMLViewerView final : public QWidget {
public:
    // `document` and `prefs` must outlive the view, and so must the link services.
    CHTMLViewerView(CHTMLDoc& document, settings::CPrefs& prefs, KorLinkServices links, QWidget* parent = nullptr);

    // The resource path of a page or image named in a "res:" address.
    static QString ResourcePath(const QString& name);

    // Titles the document "Loading..." and shows the welcome page.
    void OnInitialUpdate(WelcomePage page);
    // Stores the check box, then runs or refuses the link; true when the
    // view itself should follow it (a "res:" or "mailto:" address).
    bool OnBeforeNavigate2(const QUrl& url);
    // The page's title becomes the document's; the check box, when the page
    // declares it, shows the preference and is enabled.
    void OnTitleChange(const QString& title);
    // The check box into the preference; nothing when the page has none.
    void StoreCheckBox();

    // The address of the page shown ("res:/<name>").
    const QUrl& GetAddress() const { return m_address; }
    ui::CReportBrowser& Browser() { return *m_browser; }
    QCheckBox& ShowAgain() { return *m_showAgain; }

private:
    void followLink(const QUrl& link);
    void showResource(const QUrl& address);

    CHTMLDoc& m_document;
    settings::CPrefs& m_prefs;
    KorLinkCommands m_commands;
    ui::CReportBrowser* m_browser;
    QCheckBox* m_showAgain;
    QUrl m_address;
    bool m_declaresShowAgain = false;
};

} // namespace tw::html
