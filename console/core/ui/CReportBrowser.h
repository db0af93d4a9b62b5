#pragma once
// CReportBrowser: the HTML view of the console's report windows. A page
// given as lines is written to a free temporary page ("KOR Tmp_<n>.htm",
// TemporaryPages.h) and shown; a page made of frames goes to the user's
// browser instead. It offers print, zoom within the view's range, save and
// open-outside. UI thread only.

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
    QString m_path;
    QStringList m_lines;
    SaveName m_saveName;
};

} // namespace tw::ui
