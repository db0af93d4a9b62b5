#pragma once
// A column of short texts (a wizard's page titles) over a tiled background
// picture (bitmap 593): the current entry in white, the others in light
// grey, and the entry under the mouse lit in pale yellow when the owner
// allows it. A view over a WizardStepModel: the entries are its rows and
// the current entry its CurrentRole.
//
// The owner (the parent widget) is asked through a synchronous
// "RegisteredMessage::ButtonPress" with wParam the entry: lParam 0 asks
// whether the entry may be lit (a non-zero result is yes), lParam 1 reports
// a click on it (result ignored). An entry the owner refuses is neither lit
// nor clicked. While the control is painted, a 200 ms timer checks the
// cursor, so that an entry is unlit once the mouse has left. UI thread only.

#include "console/ui/core/StepListLayout.h"
#include "console/ui/core/WizardStepModel.h"

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QTimer>

namespace tw::ui {

class CWizardStepList : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr int kHotTimerMs = 200;
    static const QColor kSelected; // 255, 255, 255
    static const QColor kNormal; // 200, 200, 200
    static const QColor kHot; // 255, 255, 175

    explicit CWizardStepList(QWidget* parent = nullptr);

    void SetEntries(const QStringList& entries) { m_model.SetEntries(entries); }
    // The current entry; the control repaints itself.
    void SetSelectedEntry(int index) { m_model.SetCurrent(index); }
    int GetSelectedEntry() const { return m_model.Current(); }
    // The lit entry, -1 for none.
    int GetHotEntry() const { return m_nHot; }
    // Where each entry was last drawn (client coordinates, borders included).
    QList<QRect> HitRects() const;
    // The colour an entry is drawn in now.
    QColor EntryColour(int index) const;

    WizardStepModel& Model() { return m_model; }

    // Lights the entry at the point (client coordinates) when the owner
    // allows it; returns the lit entry or -1.
    int UpdateHot(const QPoint& point);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void OnHotTimer();
    // The owner's answer to a ButtonPress question.
    qint64 AskOwner(int index, qint64 lParam);
    QList<StepEntryPlace> Layout() const;

    WizardStepModel m_model;
    int m_nHot = -1;
    QFont m_font;
    QPixmap m_bmBackground;
    QList<StepEntryPlace> m_places;
    QTimer m_hotTimer;
};

} // namespace tw::ui
