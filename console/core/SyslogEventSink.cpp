/*
 * Formats an event entry as one syslog datagram and sends it without blocking over a socket opened
 * for that write. Failures come back as a Status carrying the errno value. Three send errors are
 * instead handed to the fallback sink when there is one, and its result then becomes the result of
 * the write.
 */
#include "console/core/SyslogEventSink.h"

#include "platform/posix/UniqueFd.h"

#include <cerrno>
#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>
#include <syslog.h>
#include <unistd.h>

namespace tw::tools {
namespace {

// Information leaves the switch and shares the final return with any value outside the
// enumerators.
int severityOf(EventType type)
{
    switch (type) {
    case EventType::Error:
        return LOG_ERR;
    case EventType::Warning:
    case EventType::AuditFailure:
        return LOG_WARNING;
    case EventType::AuditSuccess:
        return LOG_NOTICE;
    case EventType::Information:
        break;
    }
    return LOG_INFO;
}

Status errnoStatus(const std::string& what, int error)
{
    return Status::error(what + ": " + std::strerror(error), error);
}

} // namespace

SyslogEventSink::SyslogEventSink(QString source, std::string socketPath, EventLogSink* fallback)
    : m_source(std::move(source))
    , m_socketPath(std::move(socketPath))
    , m_fallback(fallback)
{
}

QByteArray SyslogEventSink::Datagram(const EventEntry& entry) const
{
    // LOG_USER is already shifted (8), so OR adds the severity: an error gives 8 | 3 = 11, sent as
    // "<11>".
    const int priority = LOG_USER | severityOf(entry.type);
    return QStringLiteral("<%1>%2[%3]: [category %4, event %5] %6")
        .arg(priority)
        .arg(m_source)
        .arg(::getpid())
        .arg(entry.category)
        .arg(entry.eventId)
        .arg(entry.strings.join(u'\n'))
        .toUtf8();
}

Status SyslogEventSink::Write(const EventEntry& entry)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // The path must leave room for its NUL, which the copy below includes; a path that exactly
    // fills sun_path is refused too.
    if (m_socketPath.size() >= sizeof(address.sun_path))
        return errnoStatus("syslog socket " + m_socketPath, ENAMETOOLONG);
    std::memcpy(address.sun_path, m_socketPath.c_str(), m_socketPath.size() + 1);

    const UniqueFd socket(::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    if (!socket.isValid())
        return errnoStatus("socket()", errno);
    const QByteArray datagram = Datagram(entry);
    // A daemon that takes no more (its queue is full) does not hold the
    // writer up: the entry goes to the fallback as where there is no daemon.
    const ssize_t sent = ::sendto(socket.get(), datagram.constData(), std::size_t(datagram.size()),
        MSG_NOSIGNAL | MSG_DONTWAIT, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    if (sent < 0) {
        // Saved at once, since later calls may change errno. Other errors, such as a datagram that
        // is too long, are returned even when a fallback is set.
        const int error = errno;
        if (m_fallback != nullptr && (error == ENOENT || error == ECONNREFUSED || error == EAGAIN))
            return m_fallback->Write(entry);
        return errnoStatus("sendto(" + m_socketPath + ")", error);
    }
    return Status::ok();
}

} // namespace tw::tools
