#pragma once
// DspScriptSteps: what a display's refresh and reply intake call of the
// console-side scripts and of the control lines in the agents' output. The
// display-scripts part of the console implements it for each view: the
// pre-processing run before a refresh sends its requests, the
// post-processing run of each agent reply on the Perl background thread,
// the reply keywords ("@{{STATUS_BAR_TEXT", "@{{ADD_WINDOW_TITLE", the
// message boxes, the refresh keywords), the "@{{MENU_OPT_" lines of the
// menu options and the "@{{CUSTOM_CLASS_" directives. DisplayScriptSteps
// implements it over the console's services.
//
// Called on the user-interface thread by the view that owns the object. A
// step that runs Perl or shows a box may pump events meanwhile; the view
// never re-enters its refresh or its reply handling from such a pump.

#include <QStringList>

#include <memory>
#include <optional>

namespace tw::connections {
class CScriptOutputReply;
}
namespace tw::shell {
class MessageRecord;
}

namespace tw::display {

// A post-processing result as it comes back: the run's output lines and the
// agent reply it was queued with.
struct DspPostProcessed {
    QStringList lines;
    std::unique_ptr<connections::CScriptOutputReply> reply;
};

class DspScriptSteps {
public:
    virtual ~DspScriptSteps() = default;

    // The pre-processing of the refresh that starts now (the definition has
    // pre-processing code and this loop runs it).
    virtual void RunPreProcessing() = 0;
    // An agent reply of a display with post-processing code. True when the
    // post-processing was queued: it took the reply, which comes back with
    // its result as "RegisteredMessage::DisplayData" with lParam 1. False:
    // `reply` stays with the caller and goes on to the format.
    virtual bool QueuePostProcessing(std::unique_ptr<connections::CScriptOutputReply>& reply) = 0;
    // The result record of lParam 1; none when the record is not one.
    virtual std::optional<DspPostProcessed> TakePostProcessed(std::unique_ptr<shell::MessageRecord> record) = 0;

    // Reply keywords; those that take lines out of `lines` do so when
    // `remove` is set.
    virtual void HandleStatusBarText(QStringList& lines, bool remove) = 0;
    virtual void HandleAddWindowTitle(QStringList& lines, bool remove) = 0;
    // False when a box showed an error.
    virtual bool HandleMessageBoxes(const QStringList& lines) = 0;
    virtual void HandleRefreshKeywords(const QStringList& lines) = 0;
    // Appends the "@{{MENU_OPT_" lines to `options`; HandleMenuOptionReply
    // carries them out.
    virtual void CollectMenuOptLines(const QStringList& lines, QStringList& options) = 0;
    virtual void HandleMenuOptionReply(const QStringList& options) = 0;
    virtual void ParseCustomClass(const QStringList& lines) = 0;
};

} // namespace tw::display
