/*
 * Tries the encoded path itself first, then a route through a descriptor of its folder; every
 * early return after that leaves m_path empty.
 */
#include "console/shell/LocalSocketAddress.h"

#include <QFile>

#include <fcntl.h>
#include <sys/un.h>

namespace tw {

LocalSocketAddress::LocalSocketAddress(const QString& path)
{
    const QByteArray encoded = QFile::encodeName(path);
    constexpr auto kRoom = qsizetype(sizeof(sockaddr_un::sun_path)) - 1;
    if (encoded.size() <= kRoom) {
        m_path = encoded;
        return;
    }
    const qsizetype slash = encoded.lastIndexOf('/');
    if (slash < 0)
        return;
    m_folder = UniqueFd(::open(slash == 0 ? "/" : encoded.left(slash).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!m_folder.isValid())
        return;
    // mid(slash) keeps the slash, so "/run/x/s" through descriptor 7 becomes "/proc/self/fd/7/s".
    const QByteArray reached = "/proc/self/fd/" + QByteArray::number(m_folder.get()) + encoded.mid(slash);
    if (reached.size() <= kRoom)
        m_path = reached;
}

} // namespace tw
