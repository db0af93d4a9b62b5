#include "console/ui/BusyState.h"

#include <algorithm>

#include <QApplication>
#include <QList>
#include <QMutex>
#include <QThread>

namespace tw::ui {
namespace {

// A suspension: the operations running when it began, which read as idle
// while it lasts (fewer where some of them have ended since).
struct Suspension {
    int token = 0;
    int running = 0;
};

struct State {
    QMutex mutex;
    int running = 0; // the busy cursors alive; guarded by mutex
    QList<Suspension> suspensions; // in the order they began; guarded by mutex
    int nextToken = 0; // guarded by mutex
    bool cursorShown = false; // application thread only
};

// The count as it reads: the operations begun since the last suspension.
int countOf(const State& s)
{
    return s.suspensions.isEmpty() ? s.running : s.running - s.suspensions.last().running;
}

State& state()
{
    static State s;
    return s;
}

bool isBusyNow()
{
    State& s = state();
    QMutexLocker lock(&s.mutex);
    return countOf(s) > 0;
}

// Brings the override cursor in line with the count. The application holds
// at most one wait cursor of ours on its override stack, so a cursor another
// window pushed is never taken away.
void syncCursor()
{
    State& s = state();
    const bool busy = isBusyNow();
    if (busy == s.cursorShown)
        return;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
    s.cursorShown = busy;
}

void showCursor()
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (app == nullptr)
        return;
    if (QThread::currentThread() == app->thread())
        syncCursor();
    else
        QMetaObject::invokeMethod(app, &syncCursor, Qt::QueuedConnection);
}

template <typename Change> void update(Change change)
{
    State& s = state();
    {
        QMutexLocker lock(&s.mutex);
        change(s);
    }
    showCursor();
}

} // namespace

void CBusyState::Increment()
{
    update([](State& s) { ++s.running; });
}

void CBusyState::Decrement()
{
    update([](State& s) {
        if (s.running == 0)
            return;
        --s.running;
        // An operation begun before a suspension may end during it.
        for (Suspension& suspension : s.suspensions)
            suspension.running = std::min(suspension.running, s.running);
    });
}

bool CBusyState::IsBusy()
{
    return isBusyNow();
}

int CBusyState::Push()
{
    int token = 0;
    update([&token](State& s) {
        token = ++s.nextToken;
        s.suspensions.append({ token, s.running });
    });
    return token;
}

void CBusyState::Pop()
{
    update([](State& s) {
        if (!s.suspensions.isEmpty())
            s.suspensions.removeLast();
    });
}

void CBusyState::Pop(int token)
{
    update([token](State& s) {
        s.suspensions.removeIf([token](const Suspension& suspension) { return suspension.token == token; });
    });
}

} // namespace tw::ui
