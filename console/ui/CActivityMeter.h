#pragma once
// CActivityMeter: a strip that shows whether a background activity runs.
// Active, it shows a row (or column) of small blocks that moves by one
// pixel each time the owner calls Step; idle, a plain strip. The two
// strips are built once, at the first Build or Step (or the first paint),
// for the size the control has then; a later resize keeps that size.
// UI thread only.

#include "console/ui/core/ActivityMeterGeometry.h"

#include <QColor>
#include <QPixmap>
#include <QWidget>

namespace tw::ui {

class CActivityMeter : public QWidget {
    Q_OBJECT

public:
    explicit CActivityMeter(QWidget* parent = nullptr);

    // Builds the two strips for the current size; nothing once built.
    void Build();
    // Builds when needed, paints the current phase at once when active, then
    // moves the phase by one pixel.
    void Step();
    // Stores the state and paints at once.
    void SetActive(bool active);

    bool IsActive() const { return m_bActive; }
    int GetPhase() const { return m_nPhase; }
    // ActivityDecide until built, then the resolved orientation.
    int GetOrientation() const { return m_nOrientation; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_bActive = true;
    bool m_bBuilt = false;
    int m_nBlocks = 0;
    int m_nOrientation = ActivityDecide;
    int m_nThickness = 2;
    int m_nPhase = 0;
    int m_nBlockLength = 4;
    int m_nGap = 4;
    QSize m_client;
    QColor m_crBlock { 200, 0, 0 };
    QColor m_crActiveBack { 255, 255, 180 };
    QColor m_crIdleBack { 255, 255, 180 };
    QPixmap m_bmpActive;
    QPixmap m_bmpIdle;
};

} // namespace tw::ui
