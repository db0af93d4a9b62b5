#pragma once
// CReportBrowser: the HTML view of the console's report windows. A page
// given as lines is written to a free temporary page ("KOR Tmp_<n>.htm",
// TemporaryPages.h) and shown; a page made of frames goes to the user's
// browser instead. A link to a local page is shown in the view; any other
// goes to OpenPageLink (TemporaryPages.h). It offers print, zoom within the view's range, save and
// open-outside. UI thread only.

#include "console/html/HtmlPageContext.h"

#include "platform/htmlview/HtmlView.h"

#include <QStringList>
#include <QWidget>

#include <functional>

class QPrinter;

namespace tw::ui {

class CReportBrowser final : public QWidget {
public:
    // The file name to save the page to; empty when the user cancels.
    using SaveName = std::function<QString(const QString& proposed)>;

    explicit CReportBrowser(QWidget* parent = nullptr);

    // Keeps the lines as the page shown and shows them from the first
    // temporary page that can be written (without error boxes); false, and
    // nothing shown, when none can.
    bool WriteTempPage(const QStringList& lines);
    // Shows a page file (a book's start page); a frameset opens in the user's browser.
    void Navigate(const QString& path);
    // Renders lines of the HTML writer's line mark-up into a page (contents
    // and numbered headings with `contents`, the style sheet file, a cover
    // page when `coverTitle` is not empty, from `coverTemplate` or the
    // built-in one) and shows it as WriteTempPage does.
    bool ShowLines(const QStringList& markup, bool contents = false, const QString& styleSheet = {},
        const QString& coverTitle = {}, const QString& coverTemplate = {});
    // Writes the mark-up lines as a framed book into the private temporary
    // folder and shows its start page, which opens in the user's browser.
    void ShowBook(const QStringList& markup, const QString& styleSheet = {});
    // What the pages it composes say about their making and where their
    // files go; the registered root's (RootPageContext) until set.
    void SetPageContext(html::HtmlPageContext context) { m_pageContext = std::move(context); }

    // "Save to text file": asks for a name, offering "Report.htm" in the
    // work folder, and writes the page's lines there (error box on failure).
    void SaveAsFile();
    void SetSaveName(SaveName saveName) { m_saveName = std::move(saveName); }
    // "Display with HTML viewer": the page in the desktop's HTML application.
    void OpenExternally();
    // One zoom step, when the view's range allows it.
    void ZoomIn();
    void ZoomOut();
    // "Print": the print dialog, then the page; failures are swallowed.
    void Print();
    void PrintTo(QPrinter& printer) const;

    const QString& GetPath() const { return m_path; }
    const QStringList& GetLines() const { return m_lines; }
    htmlview::HtmlView& View() { return *m_view; }

private:
    htmlview::HtmlView* m_view;
    html::HtmlPageContext m_pageContext;
    QString m_path;
    QStringList m_lines;
    SaveName m_saveName;
};

} // namespace tw::ui
