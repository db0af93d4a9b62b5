/*
 * Builds a one-line text for a Windows error code when the object is constructed. The constructors
 * store the code, and the inserts or module if given, and then call Format, which tries the
 * message table, then for the console revision the socket texts, and last a generic text. The
 * traced class borrows the server revision's text and reports it line by line.
 */
#include "common/net/LastError.h"

#include "common/net/SocketError.h"
#include "common/text/Format.h"
#include "platform/winerror/LastErrorCode.h"
#include "platform/winerror/MessageFormatter.h"

namespace tw::text {
namespace {

std::string unknownError(std::uint32_t code)
{
    return FormatText("Unknown error %u", code);
}

} // namespace

template <LastErrorRevision Revision>
BasicLastError<Revision>::BasicLastError()
    : BasicLastError(winerror::GetLastError())
{
}

template <LastErrorRevision Revision>
BasicLastError<Revision>::BasicLastError(std::uint32_t code)
    : m_code(code)
{
    Format();
}

template <LastErrorRevision Revision>
BasicLastError<Revision>::BasicLastError(std::uint32_t code, Inserts inserts) requires(
    Revision == LastErrorRevision::Console)
    : m_code(code)
    , m_inserts(std::move(inserts))
{
    Format();
}

template <LastErrorRevision Revision>
BasicLastError<Revision>::BasicLastError(const winerror::MessageTable& module, std::uint32_t code)
    : m_code(code)
    , m_module(&module)
{
    Format();
}

template <LastErrorRevision Revision> void BasicLastError<Revision>::Clear()
{
    // The text is emptied directly and not rebuilt; calling Format afterwards would look up code 0
    // in the system's table.
    m_code = 0;
    m_module = nullptr;
    m_inserts = {};
    m_text.clear();
}

template <LastErrorRevision Revision> void BasicLastError<Revision>::Format()
{
    // A module's own messages are never given inserts; the server revision gives none at all.
    const bool expand = Revision == LastErrorRevision::Console && !m_module;
    // A null module selects the system's table. No result means the code has no message or the
    // text exceeds the buffer, and the fallbacks below take over.
    const auto message = winerror::FormatMessageText(m_module, m_code, { expand, m_inserts }, kBufferChars);
    if (message) {
        m_text = winerror::JoinLineEnds(*message);
        return;
    }
    // Decided at compile time, so the server revision contains no socket lookup. The console
    // revision reaches it for module codes too, when the module gave no text.
    if constexpr (Revision == LastErrorRevision::Console) {
        const net::CSocketError socketError(static_cast<int>(m_code));
        if (socketError.known()) {
            m_text = socketError.text();
            return;
        }
    }
    m_text = unknownError(m_code);
}

template <LastErrorRevision Revision>
void BasicLastError<Revision>::Log(std::string_view title, std::string_view caption, int entryCode,
    ErrorLogWriter& log) const requires(Revision == LastErrorRevision::Console)
{
    constexpr int kErrorsTab = 2;
    constexpr int kErrorStatus = 1;
    // Entry code 5 logs the title under 5 and then the details under 2; entry code 2 logs the
    // details alone, so the title is not entered twice under the same code.
    if (entryCode != kErrorsTab)
        log.LogMessage(title, entryCode, kErrorStatus);
    log.LogLines(title, { std::string(caption), m_text }, kErrorsTab, kErrorStatus);
}

// The member templates are defined in this source file, so both revisions must be instantiated
// here for other sources to link. Members whose requires clause excludes the server revision are
// left out of it.
template class BasicLastError<LastErrorRevision::Console>;
template class BasicLastError<LastErrorRevision::Server>;

// The members are initialised in the order they are declared: the code is captured before any
// string work could change the thread's last error, and the text is then built from that saved
// code. The trace function must not be empty, since calling an empty std::function throws.
CTracedLastError::CTracedLastError(std::string_view caller, const TraceWriter& trace)
    : m_code(winerror::GetLastError())
    , m_caller(caller.empty() ? "<unknown>" : caller)
    , m_text(CServerLastError(m_code).GetText())
{
    trace("CLastError()");
    trace(FormatText("  Called from ..: %s", m_caller.c_str()));
    trace(FormatText("  Error code ...: %u", m_code));
    trace(FormatText("  Error text ...: %s", m_text.c_str()));
    trace("");
}

} // namespace tw::text
