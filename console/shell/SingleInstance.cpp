#include "console/shell/SingleInstance.h"

#include "console/shell/SingleInstanceApp.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/file.h>

namespace tw {

QString SessionRuntimeFolder()
{
    // A folder that is gone (its session has ended) holds no lock of another
    // console: Qt's runtime location makes it again where it may, or gives
    // a folder of its own.
    const QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return QFileInfo(folder).isDir() ? folder : QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

CSingleInstance::CSingleInstance(QString runtimeFolder)
    : m_runtimeFolder(runtimeFolder.isEmpty() ? SessionRuntimeFolder() : std::move(runtimeFolder))
{
    AcquireIndex();
}

CSingleInstance::~CSingleInstance()
{
    ReleaseIndex();
}

int CSingleInstance::AcquireIndex()
{
    ReleaseIndex();
    // Without a runtime folder (Qt could make none) a path on the empty
    // folder would name a file in "/".
    if (m_runtimeFolder.isEmpty())
        return m_index = -1;
    for (int index = 0; index < kIndexCount; ++index) {
        const QString path
            = QStringLiteral("%1/%2.display-%3.lock")
                  .arg(m_runtimeFolder, QLatin1String(CSingleInstanceApp::kInstanceName), QString::number(index));
        UniqueFd lock(::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!lock.isValid())
            return m_index = -1;
        if (::flock(lock.get(), LOCK_EX | LOCK_NB) == 0) {
            m_lock = std::move(lock);
            return m_index = index;
        }
    }
    return m_index = kIndexCount;
}

void CSingleInstance::ReleaseIndex()
{
    m_lock.reset();
}

} // namespace tw
