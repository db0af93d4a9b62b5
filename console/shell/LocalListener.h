#pragma once
// LocalListener: a Unix stream socket that listens at a path for this user
// only (the socket file 0700) on the UI thread's event loop, and hands each
// caller it accepts, as a QLocalSocket it owns, to `accepted`.
//
// When the process has no descriptor or memory left for a caller, the caller
// stays queued and the listener pauses before it tries again, so it goes on
// serving once one is free instead of stopping or spinning meanwhile.
//
// UI thread only.

#include "platform/posix/UniqueFd.h"

#include <QObject>
#include <QString>

#include <functional>

class QLocalSocket;
class QSocketNotifier;

namespace tw {

class LocalListener : public QObject {
public:
    explicit LocalListener(std::function<void(QLocalSocket*)> accepted);
    ~LocalListener() override;
    LocalListener(const LocalListener&) = delete;
    LocalListener& operator=(const LocalListener&) = delete;

    // Listens at `path`, which must not exist, however long (LocalSocketAddress.h);
    // false when it cannot.
    bool Listen(const QString& path);

private:
    void acceptWaiting();

    std::function<void(QLocalSocket*)> m_accepted;
    UniqueFd m_socket;
    QSocketNotifier* m_readable = nullptr;
};

} // namespace tw
