#pragma once
// The process-wide busy state behind the wait cursor.
//
// While the busy count is above 0 the application shows the wait cursor (the
// application's override cursor). CBusyCursor raises the count for its
// lifetime; nesting is free. A dialog suspends the state when it opens (the
// count reads 0, so the dialog shows the normal cursor even during a busy
// operation) and resumes it when it goes (the operations still running come
// back, and with them the wait cursor); dialogs opened inside dialogs nest.
// An operation that ends while a dialog is open is not counted again when the
// dialog goes, and a dialog that stays open may go before or after those
// opened later: each resumes its own suspension. The count never falls below
// 0, and a resume without a suspend does nothing.
//
// Every operation is thread-safe. The cursor itself changes on the
// application's thread: a change made on another thread reaches the cursor
// through that thread's event loop.

namespace tw::ui {

class CBusyState {
public:
    static void Increment();
    // A decrement at count 0 leaves the count at 0.
    static void Decrement();
    static bool IsBusy();
    // Suspends the state until the matching Pop; the suspension's token.
    static int Push();
    // Ends the last suspension; nothing when there is none.
    static void Pop();
    // Ends the suspension of `token`; nothing when it has ended.
    static void Pop(int token);
};

class CBusyCursor {
public:
    CBusyCursor() { CBusyState::Increment(); }
    virtual ~CBusyCursor() { CBusyState::Decrement(); }
    CBusyCursor(const CBusyCursor&) = delete;
    CBusyCursor& operator=(const CBusyCursor&) = delete;
};

inline bool IsProgramBusy()
{
    return CBusyState::IsBusy();
}
inline void SuspendProgramBusy()
{
    CBusyState::Push();
}
inline void ResumeProgramBusy()
{
    CBusyState::Pop();
}

} // namespace tw::ui
