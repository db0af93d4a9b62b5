#pragma once
// The frame's open document windows. Each has a kind, a slot (the lowest
// number 0 to 249 free among open windows of its kind; a display's scripts
// see it as the window index), the title of the definition it shows (may be
// empty), its CommandMap (may be null) and its id in the ReceiverRegistry,
// under which workers send and post to it.
//
// A window leaves the registry when it is destroyed, removed, or closed by
// CloseAll; its receiver id leaves the receiver registry with it. Owned by
// the frame; UI thread only. The receiver registry must outlive it.

#include "console/frame/WindowKind.h"
#include "console/messages/ReceiverRegistry.h"
#include "console/ui/CommandMap.h"

#include "base/Result.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace tw::shell {

struct OpenWindow {
    QPointer<QWidget> window;
    WindowKind kind = WindowKind::Display;
    int slot = 0;
    QString definition;
    quint32 receiverId = 0;
    ui::CommandMap* commands = nullptr;
};

// One item of the Window menu's list: its command, its text and, for the
// listed windows, the window it activates.
struct WindowMenuItem {
    int command = 0;
    QString text;
    QPointer<QWidget> window;
};

class WindowRegistry {
public:
    static constexpr int kSlots = 250;
    static constexpr int kFirstListedCommand = 33560;
    static constexpr int kListedWindows = 20;
    static constexpr int kWindowListCommand = 121;

    explicit WindowRegistry(ReceiverRegistry& receivers);
    WindowRegistry(const WindowRegistry&) = delete;
    WindowRegistry& operator=(const WindowRegistry&) = delete;
    ~WindowRegistry();

    // Registers an open window. Fails when it is already registered or all
    // slots of its kind are taken.
    Result<OpenWindow> Add(
        QWidget* window, WindowKind kind, ui::CommandMap* commands = nullptr, const QString& definition = {});
    void Remove(const QWidget* window);

    // The open windows in the order they were added.
    QList<OpenWindow> Windows() const;
    QList<OpenWindow> Windows(WindowKind kind) const;
    // The entry of a window, or of the window of that kind in that slot;
    // null when there is none. Valid until the registry next changes.
    const OpenWindow* Find(const QWidget* window) const;
    const OpenWindow* Find(WindowKind kind, int slot) const;
    // The windows of a kind that show the definition with that title.
    QList<OpenWindow> FindByDefinition(WindowKind kind, const QString& definition) const;

    // The Window menu's list: the first kListedWindows windows by title
    // (case-sensitive), "&1 title" to "&9 title" and "10 title" on, with
    // commands from kFirstListedCommand; then "&Windows\tF11". Remembers the
    // listed windows for ListedWindow.
    QList<WindowMenuItem> BuildWindowMenu();
    // The window behind a listed command of the last BuildWindowMenu; null
    // when there is none or it has gone.
    QWidget* ListedWindow(int command) const;

    // Asks a registered window to close (its MDI sub-window when it has
    // one). While it decides, its receiver id is marked closing, so that
    // workers it waits for are not held up sending to it. A window that
    // accepts leaves the registry; true when it did.
    bool Close(QWidget* window);
    // Marks the receiver of a registered window as closing, or no longer,
    // for a window that decides to close by itself (its own close button).
    void SetClosing(const QWidget* window, bool closing);
    // Close for every open window; returns how many refused.
    int CloseAll();

private:
    struct Entry {
        OpenWindow open;
        const QWidget* key; // still comparable while the window is being destroyed
        QMetaObject::Connection watch;
    };

    const Entry* entryOf(const QWidget* window) const;
    // Drops the entry; `removeReceiver` when the window lives on.
    void forget(const QWidget* window, bool removeReceiver);

    ReceiverRegistry& m_receivers;
    QList<Entry> m_windows;
    QList<QPointer<QWidget>> m_listed;
};

} // namespace tw::shell
