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
    bool cursorShown = false; // UI thread only
};

State& state()
{
    static State s;
    return s;
}

// Shows or hides the wait cursor to match the count.
void showCursor(bool busy)
{
    State& s = state();
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (app == nullptr || QThread::currentThread() != app->thread() || busy == s.cursorShown)
        return;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
    s.cursorShown = busy;
}

template <typename Change> void update(Change change)
{
    State& s = state();
    bool busy = false;
    {
        QMutexLocker lock(&s.mutex);
        change(s);
        busy = s.count > 0;
    }
    showCursor(busy);
}

} // namespace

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

void CBusyState::Raise()
{
    update([](State& s) { ++s.count; });
}

void CBusyState::Lower()
{
    update([](State& s) {
        if (s.count > 0)
            --s.count;
    });
}

bool CBusyState::IsProgramBusy()
{
    State& s = state();
    QMutexLocker lock(&s.mutex);
    return s.count > 0;
}

} // namespace tw::ui
