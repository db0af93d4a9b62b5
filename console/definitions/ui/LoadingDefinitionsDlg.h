#pragma once
// CLoadingDefinitionsDlg: the modeless "Loading Definitions" window with
// three bars that every bulk load of definitions shows. Top to bottom: the
// set bar (for example one set per library mapping), the kind bar (the kinds
// within a set) and the item bar (the lines of one kind's file, in percent).
//
// SetSetPos, SetKindPos and SetItemPos repaint their bar at once and then
// let pending events through, so the console stays alive during long loads;
// callers must tolerate being re-entered by those events. SetItemPercent,
// which parsers call for every line, moves the item bar only when the whole
// percentage changes (at most 101 moves per file) and never lets events
// through. The last percentage shown carries over from one kind to the next
// until SetItemPos, CompleteItems or Finish sets it again (ResetItems keeps it).
//
// The bars carry their control ids (CBaseDialog::GetDlgItem). The busy
// state and its wait cursor stay as they are while the window is open.
// Its creator shows it, owns it and destroys it; UI thread only.

#include "console/definitions/DefinitionLoadWindow.h"
#include "console/ui/CBaseDialog.h"

class QProgressBar;

namespace tw::definitions {

class LabelledProgressBar;

class CLoadingDefinitionsDlg final : public ui::CBaseDialog, public DefinitionLoadWindow {
    Q_OBJECT

public:
    static constexpr int IDD = 419;
    static constexpr int kSetBarId = 1082;
    static constexpr int kKindBarId = 1083;
    static constexpr int kItemBarId = 1081;

    // x = y = -1: centred on the parent when first shown; else moved to (x, y).
    explicit CLoadingDefinitionsDlg(QWidget* parent, int x = -1, int y = -1);

    // Ranges 0 to n + 1.
    void SetSetCount(int count) override;
    void SetKindCount(int count) override;
    // Bars to i + 1.
    void SetSetPos(int index) override;
    void SetKindPos(int index) override;
    // Item bar to the percentage, which becomes the last one shown.
    void SetItemPos(int percent) override;
    // done * 100 / total (0 when total is 0), shown only when it differs
    // from the last percentage.
    void SetItemPercent(qsizetype done, qsizetype total) override;
    // Steps the kind bar once and sets the item bar to 0.
    void ResetItems() override;
    // The texts shown in the set bar and the kind bar (repainted at once).
    void SetSource(const QString& text) override;
    void SetStatus(const QString& text) override;
    void FillSets();
    void FillKinds() override;
    // Item bar full; 100 becomes the last percentage.
    void CompleteItems() override;
    // Fills all three bars and shows "Finished" in each.
    void Finish() override;

    // The whole window, now (no erase).
    void RepaintNow() override;

    // The bar of a control id, for tests and callers that watch it.
    QProgressBar* GetBar(int controlId) const;

protected:
    void OnInitDialog() override;

private:
    static void RepaintBar(QProgressBar* bar);
    static void PumpPendingMessages();

    LabelledProgressBar* m_setBar;
    LabelledProgressBar* m_kindBar;
    LabelledProgressBar* m_itemBar;
    QPoint m_position;
    int m_lastPercent = 0;
};

} // namespace tw::definitions
