#pragma once
// CDspGridView: the grid of a display window, a table view over the display
// format's rows (DisplayRowsModel). Nothing is copied into the view: every
// painted cell is read from the format at paint time. Whole rows are
// selected, several at once, and no cell is editable. A click on a column
// header sorts the format by that column (a second click reverses it); the
// zoom scales the grid's font in the 13 steps of DisplayZoom.h.
//
// The format must outlive the view. UI thread only.

#include "console/display/DisplayRowsModel.h"
#include "console/display/DspCellColours.h"

#include <QFont>
#include <QTableView>

#include <vector>

namespace tw::display {

class CDspBaseFormat;

class CDspGridView final : public QTableView {
public:
    explicit CDspGridView(CDspBaseFormat& format, QWidget* parent = nullptr);

    DisplayRowsModel& Model() { return m_model; }

    // The appearance's alternating bars; the Events display's age colours.
    void SetBarAppearance(const DspBarAppearance& appearance);
    void SetEventsDisplay(bool events, bool colourCoding, std::vector<DspAgeColour> ageRanges);

    // The colours of the cell at the model index; `selected` as the view
    // paints it.
    DspCellColours CellColours(const QModelIndex& index, bool selected) const;

    // Brings the rows and columns up to date with the format.
    void RefreshGrid();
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

private:
    void ApplyZoom();

    CDspBaseFormat& m_format;
    DisplayRowsModel m_model;
    QFont m_baseFont;
    int m_nZoom = 100;
    DspBarAppearance m_bars;
    bool m_bEventsDisplay = false;
    bool m_bColourCoding = false;
    std::vector<DspAgeColour> m_ageRanges;
};

} // namespace tw::display
