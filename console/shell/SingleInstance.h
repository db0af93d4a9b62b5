#pragma once
// CSingleInstance: a display-window index, 0 to 249, unique among all
// consoles of the login session. Index i is held as an exclusive lock
// (flock) on "<runtime folder>/UKOUKR@PHOEFR@5278.display-<i>.lock"; a
// console that ends, even by a crash, frees its indexes with its descriptors.
// One object belongs to one thread.

#include <QString>

#include "platform/posix/UniqueFd.h"

namespace tw {

class CSingleInstance {
public:
    static constexpr int kIndexCount = 250;

    // Takes an index; `runtimeFolder` empty: the login session's.
    explicit CSingleInstance(QString runtimeFolder = {});
    ~CSingleInstance();
    CSingleInstance(const CSingleInstance&) = delete;
    CSingleInstance& operator=(const CSingleInstance&) = delete;

    // The lowest free index, now held; 250 when every index is taken
    // (holding none), -1 when a lock file cannot be opened.
    int AcquireIndex();
    void ReleaseIndex();
    int GetIndex() const { return m_index; }

private:
    QString m_runtimeFolder;
    UniqueFd m_lock;
    int m_index = -1;
};

// The login session's runtime folder: $XDG_RUNTIME_DIR when it names a
// folder, else Qt's runtime location (empty when Qt can make none).
QString SessionRuntimeFolder();

} // namespace tw
