#pragma once
// CDspGridView: the grid of a display window, a table view over the display
// format's rows (DisplayRowsModel). Nothing is copied into the view: every
// painted cell is read from the format at paint time. Whole rows are
// selected, several at once, and no cell is editable. A click on a column
// header sorts the format by that column (a second click reverses it); the
// zoom scales the grid's font in the 13 steps of DisplayZoom.h.
//
// Data changes are never painted at once: ScheduleRepaint (re)starts the
// repaint timer (named "1002"), so a burst of replies shows as one repaint
// one delay after its last reply. While the user was active in the last
// 250 ms the repaint is put off and the caption window shows " *".
//
// The format must outlive the view. UI thread only.

#include "console/display/DisplayRowsModel.h"
#include "console/display/DspCellColours.h"

#include <QFont>
#include <QPointer>
#include <QTableView>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

namespace tw::display {

class CDspBaseFormat;
class DisplayService;

class CDspGridView final : public QTableView {
public:
    static constexpr std::chrono::milliseconds kUserActiveWindow { 250 };
    // Whether the user was active within the time given; the console
    // answers from its ActivityStamp.
    using UserActivity = std::function<bool(std::chrono::milliseconds)>;

    // The view takes the next display id of `displays` and hands it to the
    // format. `repaintDelay`: 250 ms in the console.
    CDspGridView(CDspBaseFormat& format, DisplayService& displays, UserActivity userActivity,
        std::chrono::milliseconds repaintDelay, QWidget* parent = nullptr);

    std::uint32_t GetDisplayId() const { return m_nDisplayId; }

    DisplayRowsModel& Model() { return m_model; }

    // The appearance's alternating bars; the Events display's age colours.
    void SetBarAppearance(const DspBarAppearance& appearance);
    void SetEventsDisplay(bool events, bool colourCoding, std::vector<DspAgeColour> ageRanges);

    // The colours of the cell at the model index; `selected` as the view
    // paints it.
    DspCellColours CellColours(const QModelIndex& index, bool selected) const;

    // The tooltip of a line-plotter cell ("<title> = <text>"); empty for
    // every other cell.
    QString CellToolTip(const QModelIndex& index) const;

    // Brings the rows and columns up to date with the format.
    void RefreshGrid();
    // Restarts the repaint timer; the grid refreshes when it runs out.
    void ScheduleRepaint();
    bool IsRepaintPending() const { return m_bRepaintPending; }
    // The window whose caption carries the " *"; by default the view's
    // top-level window.
    void SetCaptionWindow(QWidget* window) { m_captionWindow = window; }
    // Sorts by the shown column at that position.
    void OnDspSort(int column);

    void ZoomIn();
    void ZoomOut();
    void ZoomNormal();
    // Takes one of the 13 zoom values; any other is ignored.
    void SetZoom(int zoom);
    int GetZoom() const { return m_nZoom; }
    bool CanZoomIn() const { return m_nZoom < 400; }
    bool CanZoomOut() const { return m_nZoom > 60; }
    bool CanZoomNormal() const { return m_nZoom != 100; }

protected:
    bool viewportEvent(QEvent* event) override;

private:
    void ApplyZoom();
    void OnRepaintTimer();
    QWidget* CaptionWindow() const;

    CDspBaseFormat& m_format;
    std::uint32_t m_nDisplayId;
    DisplayRowsModel m_model;
    UserActivity m_userActivity;
    QTimer m_repaintTimer { this };
    bool m_bRepaintPending = false;
    QPointer<QWidget> m_captionWindow;
    QFont m_baseFont;
    int m_nZoom = 100;
    DspBarAppearance m_bars;
    bool m_bEventsDisplay = false;
    bool m_bColourCoding = false;
    std::vector<DspAgeColour> m_ageRanges;
};

} // namespace tw::display
