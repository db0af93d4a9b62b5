#pragma once
// What a selection pane asks of the main frame that holds it: where its
// messages go, the frame's windows and the parts that other subsystems own.
// A part this build does not hold says so and does nothing. The frame
// outlives its panes. UI thread only.

#include "console/html/HtmlPageContext.h"

#include <QString>
#include <QStringList>

class QWidget;

namespace tw::selection {

class SelectionPaneHost {
public:
    virtual ~SelectionPaneHost() = default;

    // The main frame's receiver id, where the activations are posted.
    virtual quint32 FrameReceiver() const = 0;
    // The main window, the parent of the managers.
    virtual QWidget* MainWindow() const = 0;
    // An installed document, or the offer to look for a missing one.
    virtual void OpenDocumentationFile(const QString& path) = 0;
    // The page's lines in the console's HTML help window titled `title`.
    virtual void ShowHtmlPage(const QString& title, const QStringList& page) = 0;
    virtual void OpenFileExplorer() = 0;
    virtual void OpenFileSecurityExplorer() = 0;
    virtual void OpenRegistryExplorer() = 0;
    // The outstanding alarms.
    virtual void ShowCurrentAlarms() = 0;
    // The definitions manager of the node kind for the source (0 the user's
    // own definitions, n the n-th mapping), modal over the main window.
    virtual void RunManager(int kind, int source) = 0;
    // The session's dialog before it starts; true when the user confirmed.
    virtual bool PreviewSession(int source, int index) = 0;
    // The Favourites Manager, modal over `parent`.
    virtual void RunFavouritesManager(QWidget* parent) = 0;
    // The terminal program's files of telnet clients and remote desktops
    // written again, failures not reported.
    virtual void ExportTerminalDefinitions() = 0;
    // What the pane's HTML pages are written with.
    virtual html::HtmlPageContext PageContext() const = 0;
};

} // namespace tw::selection
