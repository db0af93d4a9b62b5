#pragma once
// A sample frame with an MDI area and sample child windows, as the console's
// frame and document windows use the shell: each child has its own command
// map and registers in the frame's window registry; the frame routes its
// commands through a CommandRouter.

#include "console/core/SessionPrivileges.h"
#include "console/frame/CommandPrivileges.h"
#include "console/frame/CommandRouter.h"
#include "console/frame/WindowRegistry.h"
#include "console/messages/ReceiverRegistry.h"
#include "console/ui/CommandMap.h"

#include <QCloseEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <functional>
#include <set>

namespace sample_windows {

using namespace tw::shell;
using tw::ui::CommandMap;

// A session whose privileges the test grants.
class FakeSession final : public SessionPrivileges {
public:
    bool HasPrivilege(Privilege privilege) const override { return granted.contains(privilege); }
    std::set<Privilege> granted;
};

// A document window that records the commands it ran.
class SampleChild final : public QWidget {
public:
    explicit SampleChild(const QString& title)
    {
        setWindowTitle(title);
        setAttribute(Qt::WA_DeleteOnClose);
    }

    // Handles the command, recording it under the window's title.
    void Handle(int command)
    {
        commands.OnCommand(command, this, [this, command] { ran.append(command); });
    }

    CommandMap commands { this };
    QList<int> ran;
    bool refuseClose = false;
    std::function<void()> onClose; // runs before the window decides

protected:
    void closeEvent(QCloseEvent* event) override
    {
        if (onClose)
            onClose();
        if (refuseClose)
            event->ignore();
        else
            event->accept();
    }
};

class SampleFrame final : public QMainWindow {
public:
    explicit SampleFrame(const SessionPrivileges& session)
        : router(
            this, commands, [this] { return activeChildCommands(); }, privileges, session)
    {
        setCentralWidget(mdi);
    }

    // Opens a child window in the MDI area and registers it.
    SampleChild* Open(WindowKind kind, const QString& title, const QString& definition = {})
    {
        auto* child = new SampleChild(title);
        QMdiSubWindow* sub = mdi->addSubWindow(child);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        child->show();
        const auto added = windows.Add(child, kind, &child->commands, definition);
        return added.isOk() ? child : nullptr;
    }

    void Activate(SampleChild* child) { mdi->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(child->parentWidget())); }

    void HandleInFrame(int command)
    {
        commands.OnCommand(command, this, [this, command] { ran.append(command); });
    }

    CommandMap commands { this };
    QList<int> ran;
    QMdiArea* mdi = new QMdiArea(this);
    CommandPrivileges privileges;
    ReceiverRegistry receivers;
    WindowRegistry windows { receivers };
    CommandRouter router;

private:
    CommandMap* activeChildCommands() const
    {
        QMdiSubWindow* sub = mdi->activeSubWindow();
        const OpenWindow* open = sub != nullptr ? windows.Find(sub->widget()) : nullptr;
        return open != nullptr ? open->commands : nullptr;
    }
};

} // namespace sample_windows
