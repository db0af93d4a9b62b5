#pragma once
// What the main frame gives its two selection panes (SelectionPaneHost):
// its receiver id, its documentation, help viewer and alarm report, and the
// parts this build does not hold yet, each of which says so in the log; and
// the definitions managers' refresh of the main pane (SelectionTreeRefresh).
// The frame must outlive the object. UI thread only.

#include "console/definitions/ManagerServices.h"
#include "console/selection/ui/SelectionPaneHost.h"

namespace tw::shell {

class CMainFrame;

class MainFrameSelectionHost final : public selection::SelectionPaneHost, public definitions::SelectionTreeRefresh {
public:
    explicit MainFrameSelectionHost(CMainFrame& frame)
        : m_frame(frame)
    {
    }

    quint32 FrameReceiver() const override;
    QWidget* MainWindow() const override;
    void OpenDocumentationFile(const QString& path) override;
    void ShowHtmlPage(const QString& title, const QStringList& page) override;
    void OpenFileExplorer() override;
    void OpenFileSecurityExplorer() override;
    void OpenRegistryExplorer() override;
    void ShowCurrentAlarms() override;
    // The own source's managers run as the frame's manager numbers do; a
    // mapped source's and the tools' managers are not built.
    void RunManager(int kind, int source) override;
    // The sessions' dialog is not built: no session starts.
    bool PreviewSession(int source, int index) override;
    void RunFavouritesManager(QWidget* parent) override;
    void ExportTerminalDefinitions() override;
    html::HtmlPageContext PageContext() const override;
    // SelectionTreeRefresh: the main pane's trees again.
    void RefreshTree() override;
    // SelectionTreeRefresh: the node in the main pane's tree.
    void SelectItem(const QString& category, const QString& library, const QString& title) override;

private:
    CMainFrame& m_frame;
};

} // namespace tw::shell
