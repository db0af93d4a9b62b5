#pragma once
// The console's toolbar: flat buttons laid out by the toolbar algorithms
// (rows wrapped to a length, separators that end a row, border insets and
// an optional gripper), as a control bar docked in a window or floating.
//
// The buttons are the actions of a CommandMap; each button follows its
// action (enabled, checked, visible, tooltip). The toolbar behaves as the
// modern toolbar library (version 6.0) does. UI thread only.

#include "console/ui/CommandMap.h"
#include "console/ui/UiResources.h"

#include "console/ui/core/ToolbarBarLayout.h"
#include "console/ui/core/ToolbarLayout.h"

#include <QList>
#include <QWidget>

#include <vector>

namespace tw::ui {

class FlatToolButton;

class CFlatToolBar : public QWidget {
    Q_OBJECT

public:
    static constexpr int kComCtlVersion = 600;
    static constexpr int kSeparatorWidth = 8;

    explicit CFlatToolBar(QWidget* parent = nullptr);

    // Replaces the buttons with those of the resource: one per item, images
    // from the strip, prompts into the commands' tooltips. False, and
    // nothing changed, when the strip lacks an image for a button.
    bool LoadToolBar(const ToolbarResource& resource, CommandMap& commands);

    // Control-bar style (CBRS_ bits). A change lays the buttons out again
    // for the new orientation or float state.
    std::uint32_t GetBarStyle() const { return m_bar.barStyle(); }
    void SetBarStyle(std::uint32_t style);

    // 1: a gripper is painted and room is made for it; 0: none.
    int GetGripperStyle() const { return m_bar.hasGripper() ? 1 : 0; }
    void SetGripperStyle(int style);

    QSize CalcFixedLayout(bool stretch, bool horizontal) const;
    // With LM_COMMIT the wrapped rows are kept and the buttons placed.
    QSize CalcDynamicLayout(int length, std::uint32_t mode);

    // The border insets for the bar's current orientation, plus the
    // gripper's room: where the first button starts.
    QPoint ButtonOrigin() const;

    QSize ButtonSize() const { return m_buttonSize; }
    const std::vector<ToolbarButton>& Buttons() const { return m_buttons; }
    QList<QAction*> Actions() const;
    FlatToolButton* ButtonOf(int command) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void SyncButtonStates();
    void PlaceButtons();
    bool Horizontal() const { return (m_bar.barStyle() & CBRS_ORIENT_VERT) == 0; }

    QSize m_imageSize { 16, 15 };
    QSize m_buttonSize { 23, 22 };
    std::vector<ToolbarButton> m_buttons;
    QList<FlatToolButton*> m_widgets; // one per button, null for separators
    ToolbarLayout m_layout;
    ToolbarBarLayout m_bar;
};

} // namespace tw::ui
