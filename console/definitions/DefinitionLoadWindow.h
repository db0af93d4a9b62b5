#pragma once
// The "Loading Definitions" window as the bulk loads that drive it see it:
// three bars, top to bottom the sets (one per library mapping, say), the
// kinds within a set and the items (the lines of one kind's file). The
// user interface implements it (CLoadingDefinitionsDlg); each call repaints
// what it changed at once, so long loads show progress without an event
// loop of their own.

#include "console/definitions/DefinitionLoadProgress.h"

#include <QString>

namespace tw::definitions {

class DefinitionLoadWindow : public DefinitionLoadProgress {
public:
    // Ranges 0 to n + 1.
    virtual void SetSetCount(int count) = 0;
    virtual void SetKindCount(int count) = 0;
    // Bars to i + 1.
    virtual void SetSetPos(int index) = 0;
    virtual void SetKindPos(int index) = 0;
    // The item bar to the percentage.
    virtual void SetItemPos(int percent) = 0;
    // Steps the kind bar once and sets the item bar to 0.
    virtual void ResetItems() = 0;
    // The texts of the set bar and of the kind bar.
    virtual void SetSource(const QString& text) = 0;
    virtual void SetStatus(const QString& text) = 0;
    virtual void FillKinds() = 0;
    virtual void CompleteItems() = 0;
    // All three bars full, each showing "Finished".
    virtual void Finish() = 0;
    // Repaints the whole window now.
    virtual void RepaintNow() = 0;
};

} // namespace tw::definitions
