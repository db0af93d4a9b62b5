/*
 * Shows report pages in an embedded HTML view and offers the user's actions on them. ShowLines
 * composes one page and passes it to WriteTempPage, which writes a temporary file and calls
 * Navigate; ShowBook lets the writer produce the files and navigates to the start page. Two pieces
 * of state feed the later actions: m_path, set by Navigate, is what OpenExternally opens, and
 * m_lines, set by WriteTempPage, is what SaveAsFile writes.
 */
#include "console/guiservices/CReportBrowser.h"

#include "console/core/ProgramFolders.h"
#include "console/core/TextFile.h"
#include "console/guiservices/TemporaryPages.h"
#include "console/html/CHtmlWriter.h"
#include "console/ui/BusyState.h"

#include <QDir>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QUrl>
#include <QVBoxLayout>

namespace tw::ui {

CReportBrowser::CReportBrowser(QWidget* parent)
    : QWidget(parent)
    , m_view(new htmlview::HtmlView(this))
    , m_pageContext(html::RootPageContext())
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    // window() is evaluated at the click, so the owner is the top-level window the browser sits in
    // at that moment.
    m_view->SetExternalLinkHandler([this](const QUrl& link) { OpenPageLink(window(), link); });
}

bool CReportBrowser::WriteTempPage(const QStringList& lines)
{
    // Kept before the write is tried, so SaveAsFile has the new lines even when no temporary page
    // could be written.
    m_lines = lines;
    const QString path = WriteTemporaryPage(lines, QStringLiteral("htm"), false);
    if (path.isEmpty())
        return false;
    Navigate(path);
    return true;
}

void CReportBrowser::Navigate(const QString& path)
{
    // Set before the view opens the file, so OpenExternally uses this path whatever the view makes
    // of it.
    m_path = path;
    const auto opened = m_view->Open(path);
    if (opened.isOk() && *opened == htmlview::HtmlView::PageKind::Framed)
        ShellOpenFile(this, path);
}

bool CReportBrowser::ShowLines(const QStringList& markup, bool contents, const QString& styleSheet,
    const QString& coverTitle, const QString& coverTemplate)
{
    const CBusyCursor busy;
    html::CHtmlWriter writer(m_pageContext);
    writer.AddMarkup(markup, styleSheet);
    QStringList page;
    // The one flag is passed twice because the contents list and the heading numbers are switched
    // on together here.
    writer.WriteHead(page, contents, contents, coverTitle, coverTemplate);
    return WriteTempPage(page);
}

void CReportBrowser::ShowBook(const QStringList& markup, const QString& styleSheet)
{
    const CBusyCursor busy;
    html::CHtmlWriter writer(m_pageContext);
    const QString start = writer.WriteBook(markup, styleSheet, QString(), QString());
    // An empty start name leaves the present page and path untouched.
    if (!start.isEmpty())
        Navigate(start);
}

void CReportBrowser::SaveAsFile()
{
    const CBusyCursor busy;
    const QString proposed = QDir(GetProgramFolders().GetWorkFolder()).filePath(QStringLiteral("Report.htm"));
    // A callback set through SetSaveName replaces the file dialog entirely; either way an empty
    // answer means that nothing is written.
    const QString path = m_saveName ? m_saveName(proposed)
                                    : QFileDialog::getSaveFileName(this, QStringLiteral("Save to text file"), proposed,
                                        QStringLiteral("HTML Files (*.htm *.html)"));
    if (!path.isEmpty())
        CTextFile(path).Write(m_lines, true);
}

void CReportBrowser::OpenExternally()
{
    ShellOpenFile(window(), m_path);
}

void CReportBrowser::ZoomIn()
{
    const CBusyCursor busy;
    m_view->SetZoom(m_view->Zoom() + 1);
}

void CReportBrowser::ZoomOut()
{
    const CBusyCursor busy;
    m_view->SetZoom(m_view->Zoom() - 1);
}

void CReportBrowser::Print()
{
    const CBusyCursor busy;
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted)
        PrintTo(printer);
}

void CReportBrowser::PrintTo(QPrinter& printer) const
{
    m_view->Print(printer);
}

} // namespace tw::ui
