#pragma once
// What the console's own databases (archive, playback, security) take from
// the rest of the console: "now", the archive indicator's notice, and the
// data source name the settings give (empty for the built-in name). The
// archive also takes the console user's names and the agents' addresses.
// The functions are called under the database's lock, on the thread of the
// operation that needs them, and must not wait for another thread. The
// trending and report operations, which also run on worker threads, use
// only the clock, which is thread-safe.

#include <QString>

#include <functional>

namespace tw {
class Clock;
}

namespace tw::archive {

class ArchiveNotice;

struct DatabaseServices {
    const Clock& clock;
    const ArchiveNotice& notice;
    std::function<QString()> configuredName;
};

struct ArchiveSources {
    // The user of the console process, this computer, the logged-on account.
    std::function<QString()> processUser;
    std::function<QString()> computerName;
    std::function<QString()> accountName;
    // The address of the agent definition with exactly that title; empty when none.
    std::function<QString(const QString&)> serverAddress;
};

// Where ArchiveUserFile reports what it stores: the progress window of the
// definitions manager that saves.
class ArchiveProgress {
public:
    virtual ~ArchiveProgress() = default;
    virtual QString GetMessage() const = 0;
    virtual void SetMessage(const QString& message) = 0;
};

} // namespace tw::archive
