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
//                  the program (no word: it runs on)
//   other dialog   "dialog|<title>"; "cancel" cancels it (no word: wait);
//                  only modal ones: the progress windows of the start-up
//                  and of closing wait for nobody
// A process started from it (a restart) reports into the same file.

#include "console/access/ui/LogonDlg.h"
#include "console/app/ConsoleServices.h"
#include "console/app/WidgetMessageBoxes.h"
#include "console/base/Clock.h"
#include "console/guiservices/CLogfileView.h"
#include "console/shell/ui/SecClientApp.h"

#include <QAbstractButton>
#include <QAction>
#include <QEvent>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QTimer>
#include <QTreeWidget>

#include <unistd.h>

namespace console_driver {

class Watcher final : public QObject {
public:
    Watcher()
        : m_script(QString::fromLocal8Bit(qgetenv("TW_CONSOLE_SCRIPT")).split(u',', Qt::SkipEmptyParts))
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
            }
            return;
        }
        if (auto* dialog = qobject_cast<QDialog*>(window); dialog != nullptr && dialog->isModal()) {
            Report(QStringLiteral("dialog|%1").arg(dialog->windowTitle()));
            if (NextWord() == QLatin1String("cancel"))
                dialog->reject();
        }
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
};

} // namespace console_driver

int main(int argc, char** argv)
{
    tw::shell::CSecClientApp application(argc, argv);
    console_driver::Watcher watcher;
    application.installEventFilter(&watcher);
    tw::WidgetMessageBoxes messageBoxes;
    tw::ConsoleServices services(tw::systemClock(), messageBoxes);
    const tw::ServiceRootRegistration root(services.root());
    return application.Run(services);
}
