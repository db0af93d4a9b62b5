#pragma once
// AbsentScriptSteps: the script steps of a display while the console has
// no display scripts. No keyword acts and no line is taken out; neither the
// pre-processing nor the post-processing runs, and the first time a refresh
// would run one of them an Errors-tab entry, once for the display, says that
// the display refreshes without its pre- and post-processing.

#include "console/display/ui/DspScriptSteps.h"

namespace tw::display {

class CDspGridView;

class AbsentScriptSteps : public DspScriptSteps {
public:
    // The view's display name titles the entry; the view outlives the
    // object.
    explicit AbsentScriptSteps(const CDspGridView& view);

    void RunPreProcessing() override { notRun(); }
    bool QueuePostProcessing(std::unique_ptr<connections::CScriptOutputReply>& reply) override;
    std::optional<DspPostProcessed> TakePostProcessed(std::unique_ptr<shell::MessageRecord> record) override;

    void HandleStatusBarText(QStringList&, bool) override { }
    void HandleAddWindowTitle(QStringList&, bool) override { }
    bool HandleMessageBoxes(const QStringList&) override { return true; }
    void HandleRefreshKeywords(const QStringList&) override { }
    void CollectMenuOptLines(const QStringList&, QStringList&) override { }
    void HandleMenuOptionReply(const QStringList&) override { }
    void ParseCustomClass(const QStringList&) override { }

private:
    void notRun();

    const CDspGridView& m_view;
    bool m_logged = false;
};

} // namespace tw::display
