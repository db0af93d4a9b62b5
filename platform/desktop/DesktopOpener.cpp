#include "platform/desktop/DesktopOpener.h"

#include <QProcess>

#include <algorithm>

#include <signal.h>
#include <unistd.h>

namespace tw::desktop {

DesktopOpener::DesktopOpener() = default;

DesktopOpener::~DesktopOpener()
{
    // A QProcess deleted while its program runs kills the program and waits for it.
    for (const QPointer<QProcess>& program : m_kept)
        delete program.data();
}

void DesktopOpener::Keep(std::unique_ptr<QProcess> program)
{
    std::erase_if(m_kept, [](const QPointer<QProcess>& kept) { return kept.isNull(); });
    if (!program || program->state() == QProcess::NotRunning)
        return;
    // Deleted later, not at once: the program may end while the caller's own
    // handler of its end runs. A pending deletion goes with the object, so
    // the opener's delete of one that has not happened yet is safe.
    QProcess* running = program.release();
    QObject::connect(running, &QProcess::finished, running, &QObject::deleteLater);
    m_kept.emplace_back(running);
}

void ClearInheritedState()
{
    ::close_range(3, ~0u, CLOSE_RANGE_CLOEXEC);
    // Ignored signals stay ignored across exec, and the mask goes with the
    // program: a console started in the background ignores SIGINT, which a
    // program it started could then never be stopped by.
    struct sigaction standard { };
    standard.sa_handler = SIG_DFL;
    for (int signal = 1; signal < NSIG; ++signal)
        ::sigaction(signal, &standard, nullptr);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
}

} // namespace tw::desktop
