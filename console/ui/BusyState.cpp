#include "console/ui/BusyState.h"

#include <QApplication>
#include <QList>
#include <QMutex>
#include <QThread>

namespace tw::ui {
namespace {

struct State {
    QMutex mutex;
    int count = 0; // guarded by mutex
    QList<int> saved; // guarded by mutex
    bool cursorShown = false; // application thread only
};

State& state()
{
    static State s;
    return s;
}

bool isBusyNow()
{
    State& s = state();
    QMutexLocker lock(&s.mutex);
    return s.count > 0;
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
    update([](State& s) { ++s.count; });
}

void CBusyState::Decrement()
{
    update([](State& s) {
        if (s.count > 0)
            --s.count;
    });
}

bool CBusyState::IsBusy()
{
    return isBusyNow();
}

void CBusyState::Push()
{
    update([](State& s) {
        s.saved.append(s.count);
        s.count = 0;
    });
}

void CBusyState::Pop()
{
    update([](State& s) {
        if (!s.saved.isEmpty())
            s.count = s.saved.takeLast();
    });
}

} // namespace tw::ui
