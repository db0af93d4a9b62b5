#pragma once
// The ODBC worker: the program "TarnwellOdbcWorker" beside the server, which
// runs the ODBC proxy's ops that open a data source (OdbcCall.h), so that no
// driver and no client SQL runs in the server itself.
//
// The worker confines itself with Landlock (LandlockConfinement.h) before
// it loads a driver:
// - it may read and change files only in the folders of the registered data
//   sources' database files (RegisteredDatabaseFiles), and where such a
//   folder holds the server's folder or lies in it, only the database file
//   itself;
// - besides, it may read (and run) only what lies in the system's library
//   folders, and read only the driver manager's configuration files, the
//   registered drivers' files (OdbcConfigurationFiles), the loader's cache
//   and the random source, and the resolver's files where a data source
//   names a port;
// - where the kernel has Landlock's network rule, it binds no TCP port and
//   connects only to the ports the data sources name (RegisteredPorts);
// - SQLite extensions do not load in it (OdbcWorkerMain.cpp).
// Everything else, the server's key files and settings first, is out of its
// reach, whatever SQL it is given: no library from elsewhere loads, and no
// other database can be attached.
//
// One worker serves the whole server, one call at a time, and keeps the
// library's read cursor between calls. It is started with the first call and
// started again with new rules when the registered files have changed and
// the caller allows it (no read loop is open), or after it ended. It ends
// when the server closes its channel; the object kills and reaps it when it
// is replaced or destroyed.
//
// Called under the request lock.

#include <sys/types.h>

#include <cstdint>
#include <mutex>
#include <string>

#include "authserver/LandlockConfinement.h"
#include "authserver/OdbcCall.h"
#include "platform/posix/UniqueFd.h"

namespace tw::authserver {

class OdbcWorker {
public:
    // Text of the refusal on kernels without Landlock.
    static constexpr const char* kNoLandlockText
        = "The ODBC proxy is not available: this kernel offers no Landlock, which keeps the SQL it runs away "
          "from the server's files.";

    OdbcWorker() = default;
    ~OdbcWorker();
    OdbcWorker(const OdbcWorker&) = delete;
    OdbcWorker& operator=(const OdbcWorker&) = delete;

    // Runs the call in the worker; a worker that cannot be started or ends
    // during the call leaves result 0 and the reason in the call.
    // `serverFolder`: the server's program folder; `mayRestart`: whether a
    // running worker may be replaced (it loses its read cursor);
    // `callerSocket`: the asking client's connection. A client that hangs up
    // (or whose connection the server shuts down) before the answer ends the
    // worker: no one waits for that answer any more.
    void Run(std::uint32_t op, OdbcCall& call, const std::string& serverFolder, bool mayRestart, int callerSocket);
    // Kills a running worker from another thread, as the server stops: a
    // call waiting for it ends at once, as when the worker ended during the
    // call, and its caller reaps the worker.
    void Interrupt();

private:
    // Empty when started; otherwise the refusal text.
    std::string start(const ConfinementRules& rules);
    void stop();

    std::mutex m_pidLock; // Interrupt signals no pid that has been reaped
    pid_t m_pid = -1;
    UniqueFd m_channel;
    ConfinementRules m_rules;
};

// The process-wide instance.
OdbcWorker& GetOdbcWorker();

} // namespace tw::authserver
