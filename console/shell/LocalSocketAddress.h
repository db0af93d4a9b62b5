#pragma once
// LocalSocketAddress: a form of a socket file's path that fits a Unix
// socket address (sun_path: 108 bytes with the closing NUL). A path that
// fits is its own form; a longer one (a runtime folder in a deep home or
// TMPDIR) is reached through a descriptor of its folder, as
// "/proc/self/fd/<n>/<name>", which only this process can use and which
// holds while the object lives. Nothing is ever cut: a path with no form
// (a folder that cannot be opened, a name too long by itself) gives an
// empty Path().
//
// Any thread; one object per bind or connect.

#include "platform/posix/UniqueFd.h"

#include <QByteArray>
#include <QString>

namespace tw {

class LocalSocketAddress {
public:
    explicit LocalSocketAddress(const QString& path);

    // The encoded form, without its NUL; empty when there is none.
    const QByteArray& Path() const { return m_path; }

private:
    UniqueFd m_folder;
    QByteArray m_path;
};

} // namespace tw
