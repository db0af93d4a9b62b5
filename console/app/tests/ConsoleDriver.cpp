// The console program as its tests run it: the same start-up as
// TarnwellConsole, with a watcher that writes every window the console shows
// into the report file named by TW_CONSOLE_REPORT, one line each, and
// answers them with the words of TW_CONSOLE_SCRIPT (separated by ","), in
// order:
//   message box    "box|<caption>|<text>" (line ends as "~"); "yes", "no" or "ok" press that
//                  button (no word: OK)
//   logon dialog   "logon|<user>|<address>|<port>|<password set 0/1>|
//                  <trusted 0/1>"; "cancel" cancels it, "wait" leaves it
//                  (no word: wait)
//   main window    "main|<pid>|<runtime installation 0/1>"; "quit" ends the program; "trigger:<text>"
//                  triggers the menu command of that text, then ends the
//                  program; "log:<title>" waits until the log window shows
//                  an entry of that title, reports "log|<title>" and ends
//                  the program; once the start-up has ended: "panes"
//                  reports "panes|<main pane's buttons>|<favourites pane's
//                  buttons>|<the main pane's open button>|<selection state
//                  word, hexadecimal>" (buttons joined by ";") and ends the
//                  program, "choose:<button>" opens that button of the main
//                  pane first; "open:<category>:<path>" double-clicks the
//                  node of that path (texts joined by "\") in the main
//                  pane's tree of that category, waits for a display window
//                  with rows, reports "rows|<definition>|<origin>|<cells of
//                  its first row joined by ;>" and ends the program;
//                  "expand:<category>:<path>" expands the nodes of that path,
//                  reports "expand|<path>" and closes the main window (the
//                  program's own close), "expanded:<category>" reports
//                  "expanded|<the tree's expansion keys joined by ;>" and
//                  ends the program; "welcome" reports "welcome|<welcome
//                  pages open>" and ends the program, "welcome:untick" the
//                  same, then unticks the page's "Show this screen next
//                  time" once the page shows it and closes the main window
//                  (the program's own close); "logging" reports
//                  "logging|<received>|<sent>|<files loaded>|<files
//                  saved>", the four logging flags as 0 or 1, and ends the
//                  program (no word: it runs on)
//   other dialog   "dialog|<title>"; "cancel" cancels it, "ok" presses its
//                  OK (no word: wait); only modal ones: the progress windows
//                  of the start-up and of closing wait for nobody
// A process started from it (a restart) reports into the same file.

#include "console/access/ui/LogonDlg.h"
#include "console/app/ConsoleServices.h"
#include "console/app/WidgetMessageBoxes.h"
#include "console/base/Clock.h"
#include "console/display/ui/CDspFrame.h"
#include "console/display/ui/CDspGridView.h"
#include "console/guiservices/CLogfileView.h"
#include "console/html/ui/CHTMLViewerFrame.h"
#include "console/html/ui/CHTMLViewerView.h"
#include "console/selection/ExpansionKeys.h"
#include "console/selection/ui/CSelectOptionBarTreeCtrl.h"
#include "console/selection/ui/CSelectionDlg.h"
#include "console/settings/CPrefs.h"
#include "console/shell/displays/DspTemplateWindows.h"
#include "console/shell/ui/CMainFrame.h"
#include "console/shell/ui/SecClientApp.h"
#include "console/ui/CMyXTOutBarCtrl.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <unistd.h>

namespace console_driver {

class Watcher final : public QObject {
public:
    // `prefs` must outlive the watcher.
    explicit Watcher(const tw::settings::CPrefs& prefs)
        : m_script(QString::fromLocal8Bit(qgetenv("TW_CONSOLE_SCRIPT")).split(u',', Qt::SkipEmptyParts))
        , m_prefs(prefs)
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget != nullptr && widget->isWindow() && !widget->property(kSeen).toBool()) {
                widget->setProperty(kSeen, true);
                QTimer::singleShot(0, widget, [this, widget] { Answer(widget); });
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QString NextWord() { return m_script.isEmpty() ? QString() : m_script.takeFirst(); }

    static void Report(const QString& line)
    {
        QFile report(QString::fromLocal8Bit(qgetenv("TW_CONSOLE_REPORT")));
        if (report.open(QIODevice::Append | QIODevice::Text))
            report.write(line.toUtf8() + '\n');
    }

    void Answer(QWidget* window)
    {
        if (auto* box = qobject_cast<QMessageBox*>(window)) {
            Report(QStringLiteral("box|%1|%2").arg(box->windowTitle(), box->text().replace(u'\n', u'~')));
            const QString word = NextWord();
            const QMessageBox::StandardButton button = word == QLatin1String("yes") ? QMessageBox::Yes
                : word == QLatin1String("no")                                       ? QMessageBox::No
                                                                                    : QMessageBox::Ok;
            if (QAbstractButton* pressed = box->button(button))
                pressed->click();
            return;
        }
        if (auto* logon = qobject_cast<tw::access::CLogonDlg*>(window)) {
            const auto text = [logon](int id) { return qobject_cast<QLineEdit*>(logon->GetDlgItem(id))->text(); };
            Report(
                QStringLiteral("logon|%1|%2|%3|%4|%5")
                    .arg(text(tw::access::CLogonDlg::IDC_USER_NAME), logon->GetServerAddress(), logon->GetServerPort())
                    .arg(int(!text(tw::access::CLogonDlg::IDC_PASSWORD).isEmpty()))
                    .arg(int(logon->IsTrusted())));
            if (NextWord() == QLatin1String("cancel"))
                logon->reject();
            return;
        }
        if (qobject_cast<QMainWindow*>(window) != nullptr) {
            const auto* application = static_cast<tw::shell::CSecClientApp*>(QCoreApplication::instance());
            Report(QStringLiteral("main|%1|%2").arg(::getpid()).arg(int(application->IsRuntimeInstallation())));
            const QString word = NextWord();
            if (word.startsWith(QLatin1String("trigger:"))) {
                for (QAction* action : window->findChildren<QAction*>()) {
                    if (action->text() == word.mid(8))
                        action->trigger();
                }
                QCoreApplication::quit();
            } else if (word == QLatin1String("quit")) {
                QCoreApplication::quit();
            } else if (word.startsWith(QLatin1String("log:"))) {
                WaitForLogEntry(window, word.mid(4));
            } else if (word == QLatin1String("panes") || word.startsWith(QLatin1String("choose:"))) {
                WhenStarted(window, [this, word](tw::shell::CMainFrame& frame) { ReportPanes(frame, word.mid(7)); });
            } else if (word.startsWith(QLatin1String("expand:"))) {
                WhenStarted(window, [word](tw::shell::CMainFrame& frame) {
                    ExpandAndClose(frame, word.section(u':', 1, 1).toInt(), word.section(u':', 2));
                });
            } else if (word.startsWith(QLatin1String("expanded:"))) {
                WhenStarted(window, [word](tw::shell::CMainFrame& frame) {
                    const tw::selection::CSelectOptionBarTreeCtrl* tree
                        = frame.GetSelectionBar()->Tree(word.section(u':', 1, 1).toInt());
                    Report(QStringLiteral("expanded|")
                        + tw::selection::CollectExpandedPaths(tree->Model(), *tree).join(u';'));
                    QCoreApplication::quit();
                });
            } else if (word.startsWith(QLatin1String("welcome"))) {
                WhenStarted(window, [word](tw::shell::CMainFrame& frame) {
                    ReportWelcome(frame, word == QLatin1String("welcome:untick"));
                });
            } else if (word == QLatin1String("logging")) {
                WhenStarted(window, [this](tw::shell::CMainFrame&) {
                    Report(QStringLiteral("logging|%1|%2|%3|%4")
                               .arg(int(m_prefs.GetLogRxMessages()))
                               .arg(int(m_prefs.GetLogTxMessages()))
                               .arg(int(m_prefs.GetFileLoadStatus()))
                               .arg(int(m_prefs.GetFileSaveStatus())));
                    QCoreApplication::quit();
                });
            } else if (word.startsWith(QLatin1String("open:"))) {
                WhenStarted(window, [word](tw::shell::CMainFrame& frame) {
                    OpenNode(frame, word.section(u':', 1, 1).toInt(), word.section(u':', 2).split(u'\\'));
                });
            }
            return;
        }
        if (auto* dialog = qobject_cast<QDialog*>(window); dialog != nullptr && dialog->isModal()) {
            Report(QStringLiteral("dialog|%1").arg(dialog->windowTitle()));
            const QString word = NextWord();
            if (word == QLatin1String("cancel"))
                dialog->reject();
            else if (word == QLatin1String("ok"))
                dialog->findChild<QPushButton*>(QStringLiteral("1"))->click();
        }
    }

    // Runs `act` on the main frame once its start-up has ended, looking
    // every 100 ms.
    static void WhenStarted(QWidget* window, const std::function<void(tw::shell::CMainFrame&)>& act)
    {
        auto* poll = new QTimer(window);
        QObject::connect(poll, &QTimer::timeout, window, [window, poll, act] {
            auto* frame = qobject_cast<tw::shell::CMainFrame*>(window);
            if (frame == nullptr || !frame->IsTimerActive(tw::shell::CMainFrame::kHousekeepingTimer))
                return;
            poll->stop();
            act(*frame);
        });
        poll->start(100);
    }

    static QString ButtonTexts(const tw::selection::CSelectionDlg& pane)
    {
        QStringList texts;
        for (int folder = 0; folder < pane.OutBar()->GetFolderCount(); ++folder)
            texts << pane.OutBar()->GetFolderText(folder);
        return texts.join(u';');
    }

    void ReportPanes(tw::shell::CMainFrame& frame, const QString& choose) const
    {
        tw::selection::CSelectionDlg& main = *frame.GetSelectionBar();
        frame.ShowPane(tw::shell::CMainFrame::kSelectionPane);
        for (int folder = 0; !choose.isEmpty() && folder < main.OutBar()->GetFolderCount(); ++folder) {
            if (main.OutBar()->GetFolderText(folder) == choose)
                main.OutBar()->SetSelFolder(folder);
        }
        Report(QStringLiteral("panes|%1|%2|%3|%4")
                   .arg(ButtonTexts(main), ButtonTexts(*frame.GetFavouritesWindow()), main.OutBar()->GetFolderText())
                   .arg(m_prefs.GetSelectionState(), 0, 16));
        QCoreApplication::quit();
    }

    // The main pane's tree of the category, its button open, and the node
    // of the path in it (invalid when there is none).
    static QModelIndex FindPath(tw::shell::CMainFrame& frame, int category, const QStringList& path,
        tw::selection::CSelectOptionBarTreeCtrl*& tree)
    {
        tw::selection::CSelectionDlg& main = *frame.GetSelectionBar();
        frame.ShowPane(tw::shell::CMainFrame::kSelectionPane);
        for (int folder = 0; folder < main.OutBar()->GetFolderCount(); ++folder) {
            if (int(main.OutBar()->GetFolderData(folder)) == category)
                main.OutBar()->SetSelFolder(folder);
        }
        tree = main.Tree(category);
        QModelIndex node;
        for (const QString& text : path) {
            QModelIndex next;
            for (int row = 0; tree != nullptr && row < tree->Model().rowCount(node) && !next.isValid(); ++row) {
                if (tree->Model().Text(tree->Model().index(row, 0, node)) == text)
                    next = tree->Model().index(row, 0, node);
            }
            node = next;
        }
        return node;
    }

    static void ExpandAndClose(tw::shell::CMainFrame& frame, int category, const QString& path)
    {
        tw::selection::CSelectOptionBarTreeCtrl* tree = nullptr;
        const QModelIndex node = FindPath(frame, category, path.split(u'\\'), tree);
        for (QModelIndex level = node; level.isValid(); level = level.parent())
            tree->expand(level);
        Report(QStringLiteral("expand|") + (node.isValid() ? path : QStringLiteral("no node")));
        frame.close();
    }

    static void ReportWelcome(tw::shell::CMainFrame& frame, bool untick)
    {
        const QList<tw::shell::OpenWindow> viewers = frame.Windows().Windows(tw::shell::WindowKind::HtmlViewer);
        Report(QStringLiteral("welcome|%1").arg(viewers.size()));
        const QPointer<tw::html::CHTMLViewerFrame> viewer
            = viewers.isEmpty() ? nullptr : dynamic_cast<tw::html::CHTMLViewerFrame*>(viewers.front().window.data());
        if (!untick || viewer.isNull()) {
            QCoreApplication::quit();
            return;
        }
        auto* poll = new QTimer(&frame);
        QObject::connect(poll, &QTimer::timeout, &frame, [&frame, viewer, poll] {
            if (viewer.isNull() || viewer->View().ShowAgain().isHidden())
                return;
            poll->stop();
            viewer->View().ShowAgain().setChecked(false);
            frame.close();
        });
        poll->start(100);
    }

    // Double-clicks the node and reports the first display window with rows.
    static void OpenNode(tw::shell::CMainFrame& frame, int category, const QStringList& path)
    {
        tw::selection::CSelectOptionBarTreeCtrl* tree = nullptr;
        const QModelIndex node = FindPath(frame, category, path, tree);
        if (!node.isValid()) {
            Report(QStringLiteral("rows|no node"));
            QCoreApplication::quit();
            return;
        }
        tree->expandAll();
        tree->scrollTo(node);
        const QRect rect = tree->visualRect(node);
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, QPoint(rect.left() + 8, rect.center().y()));
        auto* poll = new QTimer(&frame);
        QObject::connect(poll, &QTimer::timeout, &frame, [&frame] {
            for (const tw::shell::OpenWindow& open : frame.Windows().Windows(tw::shell::WindowKind::Display)) {
                auto* display = dynamic_cast<tw::display::CDspFrame*>(open.window.data());
                if (display == nullptr)
                    continue;
                tw::display::CDspGridView& view = display->GetGridView();
                if (view.Model().rowCount() == 0)
                    continue;
                QStringList cells;
                for (int column = 0; column < view.Model().columnCount(); ++column)
                    cells << view.Model().index(0, column).data().toString();
                Report(QStringLiteral("rows|%1|%2|%3")
                           .arg(view.GetDefinition().GetTitle(), view.GetDefinition().GetOrigin(), cells.join(u';')));
                QCoreApplication::quit();
                return;
            }
        });
        poll->start(100);
    }

    // Looks at the log window's trees every 100 ms.
    static void WaitForLogEntry(QWidget* window, const QString& title)
    {
        auto* poll = new QTimer(window);
        QObject::connect(poll, &QTimer::timeout, window, [window, title] {
            for (const QWidget* child : window->findChildren<QWidget*>()) {
                // The view has no meta-object of its own.
                const auto* view = dynamic_cast<const tw::ui::CLogfileView*>(child);
                if (view == nullptr)
                    continue;
                for (int tab = 0; tab < tw::ui::CLogfileView::TabCount; ++tab) {
                    const QTreeWidget* tree = view->Tree(tab);
                    for (int item = 0; item < tree->topLevelItemCount(); ++item) {
                        if (tree->topLevelItem(item)->text(0).endsWith(title)) {
                            Report(QStringLiteral("log|") + title);
                            QCoreApplication::quit();
                            return;
                        }
                    }
                }
            }
        });
        poll->start(100);
    }

    static constexpr const char* kSeen = "consoleDriverSeen";
    QStringList m_script;
    const tw::settings::CPrefs& m_prefs;
};

} // namespace console_driver

int main(int argc, char** argv)
{
    tw::shell::CSecClientApp application(argc, argv);
    tw::WidgetMessageBoxes messageBoxes;
    tw::ConsoleServices services(tw::systemClock(), messageBoxes);
    console_driver::Watcher watcher(services.prefs());
    application.installEventFilter(&watcher);
    const tw::ServiceRootRegistration root(services.root());
    tw::shell::SetConsoleDisplayTemplates(application, services);
    return application.Run(services);
}
