#pragma once
// CDocumentFrame: the base of the console's document windows, the widgets
// the main frame shows as tabs of its MDI area. A document window has
//  - a MessageMap (m_messages) for the registered messages sent or posted
//    to it, dispatched by its event();
//  - a CommandMap, registered with the WindowRegistry, so that the frame's
//    command router hands it the commands it handles while it is active;
//  - its tab text (TabTitleSource; the window title unless a window answers
//    otherwise), the title of the definition it shows and its slot among the
//    open windows of its kind.
//
// Every document window opens through Open<T> (the main frame's
// OpenDocument): made, put into its sub-window with the attributes its
// Style() asks for, registered, initialised (OnInitialUpdate) and shown. A
// window the registry refuses is deleted and the refusal is the result.
//
// Closing: the window's receiver is marked closing while it decides, so a
// worker inside a send to it is answered at once; every descendant is sent
// "RegisteredMessage::SaveGeometry"; then OnClosing decides. A window that
// closes leaves the window registry and the receiver registry at once; one
// that stays is unmarked again. UI thread only; the registry must outlive
// its windows.
//
//     auto opened = CDocumentFrame::Open<CSampleDocument>(area, windows, WindowKind::Display, u"CPU"_s, prefs);
//     if (!opened)
//         LogLines(u"Display"_s, { QString::fromStdString(opened.status().message()) }, 0, 1);

#include "console/frame/WindowKind.h"
#include "console/frame/WindowRegistry.h"
#include "console/messages/MessageMap.h"
#include "console/ui/CommandMap.h"
#include "console/ui/TabTitleSource.h"

#include "base/Result.h"

#include <QSize>
#include <QString>
#include <QWidget>

#include <memory>
#include <type_traits>
#include <utility>

class QMdiArea;

namespace tw::shell {

class CDocumentFrame : public QWidget, public ui::TabTitleSource {
public:
    // How a document window's sub-window looks and first shows.
    struct SubWindowStyle {
        // The sub-window's flags; none: the area's usual window.
        Qt::WindowFlags flags;
        // A size the user cannot change; invalid: resizable.
        QSize fixedSize;
        // Closed sub-windows are deleted with their document window.
        bool deleteOnClose = true;
        // Shown minimised instead of normal.
        bool minimised = false;
    };

    explicit CDocumentFrame(QWidget* parent = nullptr);

    // Makes a T from `args` and opens it in the area, registered under the
    // kind and the definition's title.
    template <typename T, typename... Args>
    static Result<T*> Open(
        QMdiArea& area, WindowRegistry& windows, WindowKind kind, const QString& definition, Args&&... args)
    {
        static_assert(std::is_base_of_v<CDocumentFrame, T>);
        auto window = std::make_unique<T>(std::forward<Args>(args)...);
        T* opened = window.get();
        const Status status = Place(std::move(window), area, windows, kind, definition);
        if (!status)
            return status;
        return opened;
    }

    // The map the registry hands the command router: the window's own unless
    // a window answers another (its view's).
    virtual ui::CommandMap& Commands() { return m_commands; }
    // The window title, unless a window answers otherwise.
    QString TabTitle() const override { return windowTitle(); }
    // The title of the definition shown (empty for none) and the slot among
    // the open windows of its kind; -1 while the window is not registered.
    const QString& Definition() const { return m_definition; }
    int Slot() const { return m_slot; }

protected:
    // The style Open gives the sub-window; the default is a resizable
    // window deleted when closed, shown normal.
    virtual SubWindowStyle Style() const { return {}; }
    // Runs once the window is registered, before it first shows.
    virtual void OnInitialUpdate() { }
    // Decides whether the window closes, while its receiver is marked
    // closing and after its descendants saved their geometry; true closes it.
    virtual bool OnClosing() { return true; }

    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) final;

    // First, so that it exists when the children of derived windows send
    // their events.
    MessageMap m_messages { this };

private:
    static Status Place(std::unique_ptr<CDocumentFrame> window, QMdiArea& area, WindowRegistry& windows,
        WindowKind kind, const QString& definition);

    ui::CommandMap m_commands { this };
    WindowRegistry* m_registry = nullptr;
    QString m_definition;
    int m_slot = -1;
};

} // namespace tw::shell
