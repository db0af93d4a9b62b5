/*
 * Keeps one entry per open document window and ties its life to an id in the receiver registry.
 * Add picks the slot, takes the id and watches for the window's destruction; removal, an accepted
 * close and destruction all end in forget, which drops the entry. Lookups go through the list from
 * the front, so results come in the order of adding. The Window menu works in two steps:
 * BuildWindowMenu records what it listed, and ListedWindow later turns a command back into that
 * window.
 */
#include "console/frame/WindowRegistry.h"
#include "console/ui/core/EscapeMnemonics.h"

#include <QMdiSubWindow>

#include <algorithm>
#include <array>

namespace tw::shell {

WindowRegistry::WindowRegistry(ReceiverRegistry& receivers)
    : m_receivers(receivers)
{
}

WindowRegistry::~WindowRegistry()
{
    // Windows may outlive the registry, and their destroyed handlers hold a pointer to it; still
    // connected, they would call into a dead object.
    for (const Entry& entry : std::as_const(m_windows))
        QObject::disconnect(entry.watch);
}

Result<OpenWindow> WindowRegistry::Add(
    QWidget* window, WindowKind kind, ui::CommandMap* commands, const QString& definition)
{
    if (window == nullptr || entryOf(window) != nullptr)
        return Status::error("the window is already registered");
    // Only slots of the same kind count as taken, and the lowest free one wins: with 0 and 2 in
    // use the next window gets 1, so the number of a closed window is used again.
    std::array<bool, kSlots> taken {};
    for (const Entry& entry : std::as_const(m_windows)) {
        if (entry.open.kind == kind)
            taken[static_cast<std::size_t>(entry.open.slot)] = true;
    }
    const auto free = std::find(taken.begin(), taken.end(), false);
    if (free == taken.end())
        return Status::error("all window slots are taken");

    Entry entry;
    entry.open.window = window;
    entry.open.kind = kind;
    entry.open.slot = static_cast<int>(free - taken.begin());
    entry.open.definition = definition;
    entry.open.receiverId = m_receivers.add(window);
    entry.open.commands = commands;
    // The QPointer is already null when destroyed is emitted, so forget has to find the entry by
    // this raw pointer, which it compares but never follows.
    entry.key = window;
    // The receiver registry forgets a destroyed window by itself.
    entry.watch = QObject::connect(window, &QObject::destroyed, window, [this, window] { forget(window, false); });
    m_windows.append(entry);
    return entry.open;
}

void WindowRegistry::Remove(const QWidget* window)
{
    forget(window, true);
}

void WindowRegistry::forget(const QWidget* window, bool removeReceiver)
{
    const auto found = std::find_if(
        m_windows.begin(), m_windows.end(), [window](const Entry& entry) { return entry.key == window; });
    if (found == m_windows.end())
        return;
    // A window removed while it lives on would otherwise keep its handler, and the destructor,
    // which goes through the remaining entries only, could no longer cut it.
    QObject::disconnect(found->watch);
    if (removeReceiver)
        m_receivers.remove(found->open.receiverId);
    m_windows.erase(found);
}

const WindowRegistry::Entry* WindowRegistry::entryOf(const QWidget* window) const
{
    for (const Entry& entry : m_windows) {
        if (entry.key == window)
            return &entry;
    }
    return nullptr;
}

QList<OpenWindow> WindowRegistry::Windows() const
{
    QList<OpenWindow> windows;
    for (const Entry& entry : m_windows)
        windows.append(entry.open);
    return windows;
}

QList<OpenWindow> WindowRegistry::Windows(WindowKind kind) const
{
    QList<OpenWindow> windows;
    for (const Entry& entry : m_windows) {
        if (entry.open.kind == kind)
            windows.append(entry.open);
    }
    return windows;
}

const OpenWindow* WindowRegistry::Find(const QWidget* window) const
{
    const Entry* entry = entryOf(window);
    return entry != nullptr ? &entry->open : nullptr;
}

const OpenWindow* WindowRegistry::Find(WindowKind kind, int slot) const
{
    for (const Entry& entry : m_windows) {
        if (entry.open.kind == kind && entry.open.slot == slot)
            return &entry.open;
    }
    return nullptr;
}

QList<OpenWindow> WindowRegistry::FindByDefinition(WindowKind kind, const QString& definition) const
{
    QList<OpenWindow> windows;
    for (const Entry& entry : m_windows) {
        if (entry.open.kind == kind && entry.open.definition == definition)
            windows.append(entry.open);
    }
    return windows;
}

QList<WindowMenuItem> WindowRegistry::BuildWindowMenu()
{
    QList<QWidget*> windows;
    for (const Entry& entry : std::as_const(m_windows)) {
        if (!entry.open.window.isNull())
            windows.append(entry.open.window);
    }
    // Being stable, the sort leaves windows with equal titles in the order they were added.
    std::stable_sort(windows.begin(), windows.end(),
        [](const QWidget* a, const QWidget* b) { return a->windowTitle() < b->windowTitle(); });

    QList<WindowMenuItem> items;
    m_listed.clear();
    for (QWidget* window : std::as_const(windows)) {
        if (m_listed.size() == kListedWindows)
            break;
        // Number and command both follow from the position in m_listed: the first item is 1 with
        // command 33560, the twentieth 20 with 33579.
        const int number = static_cast<int>(m_listed.size()) + 1;
        const QString prefix = number <= 9 ? QStringLiteral("&") : QString();
        // The number is the item's key: an ampersand of the title is shown.
        const QString title = ui::EscapeMnemonics(window->windowTitle());
        // The title is filled in last, so a "%1" inside it is not taken for a placeholder.
        items.append({ kFirstListedCommand + static_cast<int>(m_listed.size()),
            QStringLiteral("%1%2 %3").arg(prefix).arg(number).arg(title), window });
        m_listed.append(window);
    }
    items.append({ kWindowListCommand, QStringLiteral("&Windows\tF11"), nullptr });
    return items;
}

QWidget* WindowRegistry::ListedWindow(int command) const
{
    // Command 33562 gives index 2, the third listed window.
    const int index = command - kFirstListedCommand;
    if (index < 0 || index >= m_listed.size())
        return nullptr;
    return m_listed.at(index);
}

bool WindowRegistry::Close(QWidget* window)
{
    const Entry* entry = entryOf(window);
    if (entry == nullptr)
        return false;
    // Copied now, because closing may destroy the window and erase the entry, leaving the pointer
    // to it dangling.
    const quint32 id = entry->open.receiverId;
    QWidget* closing = window;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
        closing = sub;
    // Tells afterwards whether the window was destroyed during the close. If so, its destroyed
    // handler has already dropped the entry; if it still exists, hidden or waiting for deletion,
    // it is dropped below together with its receiver id.
    const QPointer<QWidget> guard(window);
    m_receivers.setClosing(id, true);
    if (!closing->close()) {
        // A window that refuses stays open, so its receiver must no longer count as closing.
        m_receivers.setClosing(id, false);
        return false;
    }
    if (!guard.isNull())
        forget(window, true);
    return true;
}

void WindowRegistry::SetClosing(const QWidget* window, bool closing)
{
    if (const Entry* entry = entryOf(window))
        m_receivers.setClosing(entry->open.receiverId, closing);
}

int WindowRegistry::CloseAll()
{
    // A copy of guarded pointers, because each close changes m_windows and may take other windows
    // with it. One destroyed in the meantime is skipped and does not count as refused.
    QList<QPointer<QWidget>> windows;
    for (const Entry& entry : std::as_const(m_windows))
        windows.append(entry.open.window);
    int refused = 0;
    for (const QPointer<QWidget>& window : std::as_const(windows)) {
        if (!window.isNull() && !Close(window))
            ++refused;
    }
    return refused;
}

} // namespace tw::shell
