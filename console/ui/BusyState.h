#pragma once
// The process-wide busy state behind the wait cursor.
//
// While the busy count is above 0 the application shows the wait cursor.
// CBusyCursor raises the count for its lifetime. A dialog pushes the state
// when it opens (the count is saved and set to 0, so the dialog shows the
// normal cursor even during a busy period) and pops it when it goes.
// The count is guarded by a lock and may be read from any thread; the
// cursor changes only on the UI thread.

namespace tw::ui {

class CBusyState {
public:
    static void Push();
    static void Pop();
    static void Raise();
    static void Lower();
    static bool IsProgramBusy();
};

class CBusyCursor {
public:
    CBusyCursor() { CBusyState::Raise(); }
    ~CBusyCursor() { CBusyState::Lower(); }
    CBusyCursor(const CBusyCursor&) = delete;
    CBusyCursor& operator=(const CBusyCursor&) = delete;
};

} // namespace tw::ui
