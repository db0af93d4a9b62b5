/*
 * Answers what script runs ask about the console by calling the supplied functions anew at each
 * request, and hands out run numbers and message indexes. The getters here keep no result and take
 * no lock. One mutex guards the run counter, the last index and the window target.
 */
#include "console/scripts/ScriptContext.h"

#include "console/base/Clock.h"
#include "console/messages/MessageRegistry.h"
#include "console/messages/ReceiverRegistry.h"

namespace tw::scripts {
namespace ScriptContext {

template <class T> T call(const std::function<T()>& input)
{
    // An unset function gives the type's zero value: an empty string, false, 0, or host facts with
    // empty strings.
    return input ? input() : T {};
}

} // namespace ScriptContext

CScriptContext::CScriptContext(ScriptInputs inputs, const Clock& clock)
    : m_inputs(std::move(inputs))
    , m_clock(clock)
{
}

QString CScriptContext::GetUserName() const
{
    return ScriptContext::call(m_inputs.userName);
}

QString CScriptContext::GetAuthSvrAddress() const
{
    return ScriptContext::call(m_inputs.authSvrAddress);
}

QString CScriptContext::GetAuthSvrPort() const
{
    return ScriptContext::call(m_inputs.authSvrPort);
}

bool CScriptContext::GetUseAuthSvrProxy() const
{
    return ScriptContext::call(m_inputs.useAuthSvrProxy);
}

QString CScriptContext::GetPerlFlags() const
{
    return ScriptContext::call(m_inputs.perlFlags);
}

bool CScriptContext::GetTraceScripts() const
{
    return ScriptContext::call(m_inputs.traceScripts);
}

bool CScriptContext::GetTraceOutput() const
{
    return ScriptContext::call(m_inputs.traceOutput);
}

ScriptHostFacts CScriptContext::GetHostFacts() const
{
    return ScriptContext::call(m_inputs.hostFacts);
}

QString CScriptContext::GetTempFolder() const
{
    return ScriptContext::call(m_inputs.tempFolder);
}

std::uint32_t CScriptContext::Tick() const
{
    // The cast keeps the low 32 bits, so the tick starts again at 0 after 4294967296 ms, about
    // 49.7 days.
    return static_cast<std::uint32_t>(ScriptContext::call(m_inputs.monotonicMs));
}

unsigned CScriptContext::TakeRunNumber()
{
    const std::lock_guard lock(m_lock);
    return m_runCounter++;
}

std::pair<std::uint32_t, std::uint32_t> CScriptContext::TakeMessageIndex()
{
    // A clock that has not moved on (or went back) gives the millisecond after
    // the last one, so the index is unique without spinning on the clock.
    qint64 ms = m_clock.now().toMSecsSinceEpoch();
    const std::lock_guard lock(m_lock);
    // The clock was read before the lock, so a thread can arrive with an older time than the last
    // one given; comparing under the lock keeps the order. If the last was 5999 and ms is 5999,
    // the pair is (6, 0).
    if (m_hasLastIndex && ms <= m_lastIndexMs)
        ms = m_lastIndexMs + 1;
    m_hasLastIndex = true;
    m_lastIndexMs = ms;
    return { static_cast<std::uint32_t>(ms / 1000), static_cast<std::uint32_t>(ms % 1000) };
}

void CScriptContext::SetMainWindow(const shell::ReceiverRegistry* registry, quint32 id)
{
    const std::lock_guard lock(m_lock);
    m_registry = registry;
    m_windowId = id;
}

void CScriptContext::NotifyScriptRunning(bool running, bool post) const
{
    const shell::ReceiverRegistry* registry = nullptr;
    quint32 id = 0;
    {
        // Copied out so that the lock is free during the call below: a receiver that calls back
        // into this context while send runs would otherwise deadlock.
        const std::lock_guard lock(m_lock);
        registry = m_registry;
        id = m_windowId;
    }
    if (!registry || id == 0)
        return;
    const QEvent::Type type = shell::MessageRegistry::type(shell::RegisteredMessage::Script);
    if (post)
        registry->post(id, type, 0, running ? 1 : 0);
    else
        registry->send(id, type, 0, running ? 1 : 0);
}

} // namespace tw::scripts
