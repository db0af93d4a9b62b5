#pragma once
// Lights the main window's archive indicator: posts
// "RegisteredMessage::Archive" (both parameters 0) through the receiver
// registry to the main window's receiver id. Posted, never sent, so a
// worker thread that has just written to a database never waits for the
// user-interface thread. Nothing is posted while no receiver is set.
// Thread-safe.

#include <QtGlobal>

#include <atomic>

namespace tw::shell {
class ReceiverRegistry;
}

namespace tw::archive {

class ArchiveNotice {
public:
    explicit ArchiveNotice(const shell::ReceiverRegistry& receivers)
        : m_receivers(receivers)
    {
    }
    ArchiveNotice(const ArchiveNotice&) = delete;
    ArchiveNotice& operator=(const ArchiveNotice&) = delete;

    // The main window's id in the registry; 0 posts nothing.
    void SetReceiver(quint32 id) { m_receiver.store(id); }
    void Post() const;
    // Posts when `done`, and answers `done`: an operation that lights the
    // indicator only when it succeeded ends with "return notice.PostIf(done);".
    bool PostIf(bool done) const
    {
        if (done) {
            Post();
        }
        return done;
    }

private:
    const shell::ReceiverRegistry& m_receivers;
    std::atomic<quint32> m_receiver { 0 };
};

} // namespace tw::archive
