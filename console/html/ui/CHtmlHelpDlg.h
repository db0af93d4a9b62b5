#pragma once
// CHtmlHelpDlg: the small "Help" window of the console (template 525): the
// report browser (control 1444, taking the whole change of the window's
// size) under a toolbar that prints, goes back and forward, zooms, refreshes,
// opens the page in the user's browser and opens the console's help for
// this window.
//
// It shows either lines, rendered by the HTML writer with the help style
// sheet into a new temporary page (HTML lines: a document's body or plain
// lines as text, with the support footer; mark-up lines: the line mark-up),
// or the page at an address. Created modeless by its owner, which keeps at
// most one and deletes it; closing hides it. UI thread only.

#include "console/html/HtmlPageContext.h"

#include "console/ui/CBaseDialog.h"

#include <QString>
#include <QStringList>

namespace tw::ui {
class CReportBrowser;
}

namespace tw::html {

class CHtmlHelpDlg : public ui::CBaseDialog {
    Q_OBJECT

public:
    static constexpr quint32 IDD = 525;
    static constexpr int IDC_BROWSER = 1444;
    // The toolbar's commands, left to right.
    enum Command : int {
        ID_PRINT = 33725,
        ID_BACK = 33773,
        ID_FORWARD = 33774,
        ID_ZOOM_IN = 33726,
        ID_ZOOM_OUT = 33727,
        ID_REFRESH = 33778,
        ID_HTML_BROWSER = 33753,
        ID_HELP_ON_HELP = 33769,
    };
    // The help book whose topic of this window "KOR Help on Help" opens.
    static constexpr int kHelpBook = 1;

    // HTML lines: a whole document (its body is shown) or plain lines, each
    // shown as one text line. `geometryStore` keeps the window's place
    // (null: not kept) and must outlive the window.
    CHtmlHelpDlg(QWidget* parent, const QString& title, const QStringList& lines, HtmlPageContext context,
        SettingsStore* geometryStore = nullptr);
    // The page at a local path or address.
    CHtmlHelpDlg(QWidget* parent, const QString& title, const QString& address, HtmlPageContext context,
        SettingsStore* geometryStore = nullptr);

    // New title and mark-up lines, shown at once.
    void SetContent(const QString& title, const QStringList& markup);

    ui::CReportBrowser& Browser() { return *m_browser; }
    const QStringList& GetPageLines() const { return m_pageLines; }

protected:
    void OnInitDialog() override;

private:
    enum class ContentKind { Html, Markup };

    CHtmlHelpDlg(QWidget* parent, const QString& title, HtmlPageContext context, SettingsStore* geometryStore);
    // Builds the page from the content lines and shows it, or navigates to the address.
    void ShowContent();
    void OnPrint();
    void OnBack();
    void OnForward();
    void OnZoomIn();
    void OnZoomOut();
    void OnRefresh() { ShowContent(); }
    void OnHtmlBrowser();
    void OnHelpOnHelp();

    HtmlPageContext m_context;
    ui::CReportBrowser* m_browser;
    QString m_address;
    QString m_title;
    QStringList m_pageLines;
    QStringList m_contentLines;
    ContentKind m_kind = ContentKind::Html;
};

} // namespace tw::html
