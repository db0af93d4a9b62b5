#pragma once
// fanotify's permission events for the opens of one file, or of every file
// in a folder: each open's descriptor is handed to `onOpen` before the opener
// gets the file, and the open is then allowed. `onOpen` runs on the watch's
// own thread; it returns true to keep the descriptor (it closes it then),
// false to have it closed. Needs CAP_SYS_ADMIN: `watching()` says whether
// the watch is on. The thread ends with the object.

#include <QFile>
#include <QString>

#include <fcntl.h>
#include <poll.h>
#include <sys/fanotify.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <thread>
#include <utility>

namespace tw::test {

class OpenPermissions {
public:
    enum class Scope { File, FilesInFolder };

    OpenPermissions(const QString& path, Scope scope, std::function<bool(int)> onOpen)
        : m_fan(::fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC, O_RDONLY | O_CLOEXEC))
        , m_onOpen(std::move(onOpen))
    {
        if (m_fan < 0)
            return;
        const std::uint64_t events = FAN_OPEN_PERM | (scope == Scope::FilesInFolder ? FAN_EVENT_ON_CHILD : 0);
        if (::fanotify_mark(m_fan, FAN_MARK_ADD, events, AT_FDCWD, QFile::encodeName(path).constData()) != 0) {
            ::close(m_fan);
            m_fan = -1;
            return;
        }
        m_thread = std::thread([this] { answer(); });
    }
    ~OpenPermissions()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_fan >= 0)
            ::close(m_fan);
    }
    OpenPermissions(const OpenPermissions&) = delete;
    OpenPermissions& operator=(const OpenPermissions&) = delete;

    bool watching() const { return m_fan >= 0; }

private:
    void answer()
    {
        alignas(fanotify_event_metadata) char buffer[4096];
        while (!m_stop) {
            pollfd ready { m_fan, POLLIN, 0 };
            if (::poll(&ready, 1, 20) <= 0)
                continue;
            const ssize_t got = ::read(m_fan, buffer, sizeof buffer);
            auto* event = reinterpret_cast<fanotify_event_metadata*>(buffer);
            for (ssize_t left = got; FAN_EVENT_OK(event, left); event = FAN_EVENT_NEXT(event, left)) {
                const bool kept = m_onOpen(event->fd);
                const fanotify_response allowed { event->fd, FAN_ALLOW };
                (void)::write(m_fan, &allowed, sizeof allowed);
                if (!kept)
                    ::close(event->fd);
            }
        }
    }

    int m_fan = -1;
    std::function<bool(int)> m_onOpen;
    std::atomic<bool> m_stop = false;
    std::thread m_thread;
};

} // namespace tw::test
