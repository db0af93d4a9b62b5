#include "console/shell/LocalListener.h"

#include "console/shell/LocalSocketAddress.h"

#include <QFile>
#include <QLocalSocket>
#include <QSocketNotifier>
#include <QTimer>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <utility>

namespace tw {
namespace local_listener {

// The pause after an accept that failed for want of descriptors or memory.
constexpr std::chrono::milliseconds kAcceptPause { 100 };

} // namespace local_listener

LocalListener::LocalListener(std::function<void(QLocalSocket*)> accepted)
    : m_accepted(std::move(accepted))
{
}

LocalListener::~LocalListener()
{
    // The notifier goes before the socket it watches.
    delete m_readable;
}

bool LocalListener::Listen(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    const LocalSocketAddress reached(path);
    if (reached.Path().isEmpty())
        return false;
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, reached.Path().constData(), std::size_t(reached.Path().size()));
    UniqueFd socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!socket.isValid() || ::bind(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return false;
    // No caller can connect before the listen, so none finds the socket open
    // to others.
    if (::chmod(name.constData(), S_IRWXU) != 0 || ::listen(socket.get(), SOMAXCONN) != 0) {
        ::unlink(name.constData());
        return false;
    }
    m_socket = std::move(socket);
    m_readable = new QSocketNotifier(m_socket.get(), QSocketNotifier::Read, this);
    QObject::connect(m_readable, &QSocketNotifier::activated, this, [this] { acceptWaiting(); });
    return true;
}

void LocalListener::acceptWaiting()
{
    for (;;) {
        const int caller = ::accept4(m_socket.get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (caller >= 0) {
            auto* socket = new QLocalSocket(this);
            if (socket->setSocketDescriptor(caller)) {
                m_accepted(socket);
            } else {
                delete socket;
                ::close(caller);
            }
            continue;
        }
        if (errno == EINTR || errno == ECONNABORTED)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return;
        // Out of descriptors or memory, or another failure: the caller stays
        // queued, so the listener tries again after a pause.
        m_readable->setEnabled(false);
        QTimer::singleShot(local_listener::kAcceptPause, this, [this] { m_readable->setEnabled(true); });
        return;
    }
}

} // namespace tw
