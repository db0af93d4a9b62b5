/*
 * Answers a display's script requests without running anything: queueing is declined, no message
 * record is taken as a result, and the first request leaves one log entry.
 */
#include "console/display/ui/AbsentScriptSteps.h"

#include "console/agentlinks/ScriptOutputReply.h"
#include "console/core/LogFunctions.h"
#include "console/display/ui/CDspGridView.h"

namespace tw::display {

AbsentScriptSteps::AbsentScriptSteps(const CDspGridView& view)
    : m_view(view)
{
}

// The reply stays in the caller's pointer, and false tells the caller that no post-processed
// result will follow.
bool AbsentScriptSteps::QueuePostProcessing(std::unique_ptr<connections::CScriptOutputReply>&)
{
    notRun();
    return false;
}

std::optional<DspPostProcessed> AbsentScriptSteps::TakePostProcessed(std::unique_ptr<shell::MessageRecord>)
{
    // Nothing was queued, so no record is a result.
    return std::nullopt;
}

void AbsentScriptSteps::notRun()
{
    if (m_logged)
        return;
    m_logged = true;
    LogError(m_view.GetDisplayName(),
        QStringLiteral("The display's pre-processing and post-processing scripts are not part of this build; the "
                       "display refreshes without them."));
}

} // namespace tw::display
