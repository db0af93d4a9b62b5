#pragma once
// CModuleList: a snapshot, taken on construction, of what the console
// process is made of: the files mapped into it, the version lines of the
// console executable and the lines that describe the host. Built where the
// information is needed and thrown away after. Missing version information
// or host facts give empty lists. Any thread.

#include <QStringList>

namespace tw::ui {

class CModuleList {
public:
    CModuleList();

    // Full paths, each once, sorted without regard to case.
    const QStringList& Modules() const { return m_modules; }
    // The labelled version lines of the running executable.
    const QStringList& Executable() const { return m_executable; }
    // The host report lines (platform/hostinfo's CHostInfo).
    const QStringList& Host() const { return m_host; }

    // Whether one of the names ends, in any case, with "\winex11.drv", the
    // display driver of the Windows compatibility layer; never on a native
    // build, whose paths use "/".
    static bool HasCompatibilityDisplayDriver(const QStringList& modules);

private:
    QStringList m_modules;
    QStringList m_executable;
    QStringList m_host;
};

} // namespace tw::ui
