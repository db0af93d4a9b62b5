#pragma once
// CSingleInstanceApp: one console per login session, and the console's
// restart as a new or the same user.
//
// The running console holds an exclusive lock (flock) on
// "<runtime folder>/UKOUKR@PHOEFR@5278.lock" and, once its main window
// exists, listens on the local socket beside it. A second start finds the
// lock taken: with "-m", or when the user agrees, it starts anyway (holding
// no lock); otherwise it asks the running console, through the socket, to
// come to the front and ends. The runtime folder is $XDG_RUNTIME_DIR, or
// Qt's runtime location.
//
// A restart starts the console's own program with "-m" from an argument
// vector (never a shell), as does a start as another user (StartAsUser). A same-user restart adds the server's address
// and port, and hands user name and password to the new console through a pipe it inherits (TakeRestartCredentials),
// never on its command line. A start that fails is logged to standard error, since the windows are gone.
//
// UI thread only.

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/posix/UniqueFd.h"

namespace tw {

class LocalListener;
class MessageBoxPresenter;

struct RestartCredentials {
    QString userName;
    QString password;
};

class CSingleInstanceApp {
public:
    static constexpr const char* kInstanceName = "UKOUKR@PHOEFR@5278";
    // The environment variable that names the inherited credentials pipe.
    static constexpr const char* kCredentialsVariable = "TARNWELL_RESTART_FD";

    // `runtimeFolder` empty: the login session's runtime folder.
    // `program` empty: this process's own program.
    explicit CSingleInstanceApp(QString runtimeFolder = {}, QString program = {});
    ~CSingleInstanceApp();
    CSingleInstanceApp(const CSingleInstanceApp&) = delete;
    CSingleInstanceApp& operator=(const CSingleInstanceApp&) = delete;

    // True: go on starting. False: another console runs and was asked to come
    // to the front; end. With `boxes`, the user is first asked whether to
    // start another console, and Yes goes on; null asks nothing.
    bool CheckSingleInstance(bool multipleAllowed, MessageBoxPresenter* boxes);
    // Answers the raise requests of later starts with `raise` (the main
    // window comes to the front). Only the console that holds the lock
    // listens.
    void ListenForRaise(std::function<void()> raise);
    void ReleaseInstanceMutex();
    bool HoldsInstance() const { return m_lock.isValid(); }

    void SetRestartAsNewUser(bool restart) { m_restartAsNewUser = restart; }
    void SetRestartAsSameUser(bool restart) { m_restartAsSameUser = restart; }
    bool IsRestartAsNewUser() const { return m_restartAsNewUser; }
    bool IsRestartAsSameUser() const { return m_restartAsSameUser; }
    void SetLogonDetails(QString serverAddress, QString serverPort, QString userName, QString password);
    // Releases the instance and, when a restart was asked for, starts the
    // console again. True when a console was started.
    bool RestartIfRequested();

    // Starts the console as `account` ("-b" with full privileges, else
    // "-sb") on this console's server, with a restart ticket of `launcher`
    // (the logged-on user), which alone makes the new console trust the
    // start. A blank in the name travels as "@". The password is asked for
    // there. True when a console was started.
    bool StartAsUser(const QString& account, bool fullPrivileges, const QString& launcher) const;

    // In a console started by a same-user restart: the user name and
    // password from the inherited pipe, which is closed and forgotten.
    // Nothing when this console was not started so.
    static std::optional<RestartCredentials> TakeRestartCredentials();

    QString LockPath() const;
    QString SocketPath() const;

private:
    // This process's environment without the restart's variables.
    static std::vector<std::string> InheritedEnvironment();
    bool Spawn(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
        int passedDescriptor) const;

    QString m_runtimeFolder;
    QString m_program;
    UniqueFd m_lock;
    std::unique_ptr<LocalListener> m_server;
    bool m_restartAsNewUser = false;
    bool m_restartAsSameUser = false;
    QString m_serverAddress;
    QString m_serverPort;
    QString m_userName;
    QString m_password;
};

} // namespace tw
