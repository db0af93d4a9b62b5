// The display grid view's appearance, sizing and geometry: the nine
// appearance values from the definition, the preferences or the defaults;
// column widths and row heights from the cells' texts and pictures (each
// cell measured once until the appearance changes); the column tracking
// modes; the users' border drags; the window geometry per display kind in
// the local settings; and the display's activity in its status bar.

#include "console/display/ui/CDspGridView.h"

#include "console/display/CSavedDisplay.h"
#include "console/display/DspBaseFormat.h"
#include "console/display/DspGridSizing.h"
#include "console/display/IconNameTable.h"
#include "console/display/ui/CDspFrame.h"
#include "console/display/ui/CDspStatusBar.h"
#include "console/settings/CPrefs.h"
#include "console/settings/CSettingsStore.h"
#include "console/ui/ColorRef.h"
#include "console/ui/grid/GridFonts.h"
#include "console/ui/grid/core/GridAppearance.h"
#include "platform/syscolors/SysColors.h"

#include <QHeaderView>
#include <QMdiSubWindow>

#include <algorithm>
#include <tuple>
#include <utility>

namespace tw::display {

namespace cdsp_grid_view_appearance {

// The margins measured texts get on each side.
constexpr int kTextMargin = 3;
// Only the first rows are measured for column widths.
constexpr int kMeasuredRows = 500;
constexpr int kHeaderExtraHeight = 4;

// Gives the colour in the #rrggbb form that a style sheet accepts.
QString ColourName(std::int32_t colour)
{
    return ui::FromColorRef(colour).name();
}

// The range a fit covers: a negative first means from the start, a
// negative last to the end of count.
std::pair<int, int> FitRange(int first, int last, int count)
{
    // With a count of 10, (-1, -1) gives 0 to 9 and (2, 20) gives 2 to 9. A count of 0 gives a
    // last of -1, so loops from first to last do nothing.
    return { std::max(first, 0), last < 0 ? count - 1 : std::min(last, count - 1) };
}

} // namespace cdsp_grid_view_appearance

// Chooses the appearance, applies it to the widget, then marks the cells as unmeasured and fits
// the rows again. The marking has to come before ResetRowHeights, which otherwise would reuse
// sizes measured in the old font.
qint64 CDspGridView::OnAppearance(qint64, qint64)
{
    using namespace cdsp_grid_view_appearance;
    // Default preferences stand in when the view has none, so a choice can be made in every case.
    const settings::CPrefs fresh;
    const DspAppearance appearance
        = ChooseDspAppearance(m_bDefinitionLoaded ? &m_definition : nullptr, m_prefs != nullptr ? *m_prefs : fresh);
    m_appearance = appearance;
    const auto systemColour = [](int index) { return std::int32_t(grid::SysColorRef(index)); };
    const std::int32_t window = systemColour(syscolors::Window);
    DspBarAppearance bars;
    bars.bars = appearance.alternateBars;
    bars.rowsPerBar = appearance.rowsPerBar;
    bars.windowColour = window;
    bars.barTint = BarTint(appearance.background, window);
    bars.barTextColour = systemColour(syscolors::BtnText);
    {
        const SizingScope sizing(*this);
        setShowGrid(appearance.gridLines);
        QPalette colours = palette();
        colours.setColor(QPalette::Base, ui::FromColorRef(appearance.background));
        colours.setColor(QPalette::Text, ui::FromColorRef(appearance.textColour));
        // The area outside the cells.
        colours.setColor(
            QPalette::Window, ui::FromColorRef(appearance.fillBackground ? window : systemColour(syscolors::BtnFace)));
        // The style sheet first: a widget takes its palette again when one is set.
        setStyleSheet(QStringLiteral("QTableView { gridline-color: %1; }").arg(ColourName(appearance.gridColour)));
        setPalette(colours);
        // The viewport paints its background from the Window role, which puts the colour chosen
        // above for the area outside the cells into effect.
        viewport()->setBackgroundRole(QPalette::Window);
        m_baseFont = grid::FontFromLogFont(appearance.font);
        ApplyZoom();
        // Every cell is measured again in the new font.
        for (int i = 0; i < m_format.GetEntryCount(); ++i) {
            CDspEntry* entry = m_format.GetEntry(i);
            for (int cell = 0; entry != nullptr && cell < entry->GetCellCount(); ++cell) {
                entry->GetCell(cell)->SetTextWidth(CDspCell::kNotMeasured);
                // 255 is the height FitRowHeights reads as not measured yet.
                if (entry->GetCell(cell)->HasExtra())
                    entry->GetCell(cell)->SetTextHeight(255);
            }
        }
    }
    SetBarAppearance(bars);
    ResetRowHeights();
    return 0;
}

// Each column gets the widest of its header and its measured cells. A header 40 pixels wide starts
// the column at 46. A cell text of 60 is stored as 66 and widens it to 69. A column beyond those
// of m_format gets its header's width alone.
void CDspGridView::FitColumnWidths(int first, int last)
{
    using namespace cdsp_grid_view_appearance;
    std::tie(first, last) = FitRange(first, last, m_model.columnCount());
    const QFontMetrics metrics(font());
    const int rows = std::min(m_format.GetRowCount(), kMeasuredRows);
    const SizingScope sizing(*this);
    for (int column = first; column <= last; ++column) {
        int width = metrics.horizontalAdvance(m_model.headerData(column, Qt::Horizontal).toString()) + 2 * kTextMargin;
        const int cellIndex = column < m_format.GetColumnCount() ? m_format.GetColumn(column).GetCellIndex() : -1;
        for (int row = 0; row < rows && cellIndex >= 0; ++row) {
            CDspEntry* entry = m_format.GetRowEntry(row);
            CDspCell* cell = entry != nullptr ? entry->GetCell(cellIndex) : nullptr;
            if (cell == nullptr)
                continue;
            // The measured width is kept in the cell, so later fits skip the font metrics until
            // OnAppearance resets it. A picture cell is flagged instead and has no say in the
            // width.
            if (cell->GetTextWidth() == CDspCell::kNotMeasured && !cell->IsImage()) {
                if (PictureCellBitmap(cell->GetTextView()))
                    cell->SetImage(true);
                else
                    cell->SetTextWidth(metrics.horizontalAdvance(cell->GetText()) + 2 * kTextMargin);
            }
            if (!cell->IsImage() && cell->GetTextWidth() != CDspCell::kNotMeasured)
                width = std::max(width, int(cell->GetTextWidth()) + 3);
        }
        setColumnWidth(column, width);
    }
}

// A row's height is the tallest of its cells over all columns, plus the appearance's extra height.
// With a font height of 16 a text cell needs 18, a 24 pixel bitmap beside it raises the row to 24,
// and an extra height of 2 makes it 26.
void CDspGridView::FitRowHeights(int first, int last)
{
    using namespace cdsp_grid_view_appearance;
    std::tie(first, last) = FitRange(first, last, m_model.rowCount());
    const QFontMetrics metrics(font());
    // Indexed by row number from 0, not from first, so rows before first are measured too but not
    // resized. An empty grid has a last of -1 and gets an empty vector.
    std::vector<int> heights(std::size_t(std::max(last + 1, 0)), 0);
    for (int column = 0; column < m_format.GetColumnCount() && column < m_model.columnCount(); ++column) {
        const int cellIndex = m_format.GetColumn(column).GetCellIndex();
        for (int row = 0; row <= last; ++row) {
            CDspEntry* entry = m_format.GetRowEntry(row);
            CDspCell* cell = entry != nullptr ? entry->GetCell(cellIndex) : nullptr;
            if (cell == nullptr)
                continue;
            const std::optional<std::uint32_t> bitmap = PictureCellBitmap(cell->GetTextView());
            if (cell->GetTextHeight() == 255 && !cell->IsImage()) {
                if (bitmap)
                    cell->SetImage(true);
                else
                    cell->SetTextHeight(metrics.height() + 2);
            }
            int& height = heights[std::size_t(row)];
            // A bitmap's height is looked up on every fit and not stored in the cell, unlike a
            // text's height.
            if (cell->IsImage() && bitmap)
                height = std::max(height, GetDisplayIconTable().GetBitmapSize(*bitmap).height());
            else if (!cell->IsImage() && cell->GetTextHeight() != 255)
                height = std::max(height, cell->GetTextHeight());
        }
    }
    const SizingScope sizing(*this);
    // The header is sized only when the range starts at the top row. Resizing its sections to
    // their contents also changes the column widths, so a caller that wants to keep them must save
    // them first, as ResetRowHeights does.
    if (first == 0) {
        horizontalHeader()->resizeSections(QHeaderView::ResizeToContents);
        horizontalHeader()->setFixedHeight(horizontalHeader()->sizeHint().height() + kHeaderExtraHeight);
    }
    for (int row = std::max(first, 0); row <= last; ++row)
        setRowHeight(row, heights[std::size_t(row)] + m_appearance.extraHeight);
}

// Fits all rows while leaving the columns as wide as they were. Both fits below change column
// widths, so the widths are read before them and put back afterwards.
void CDspGridView::ResetRowHeights()
{
    std::vector<int> widths;
    for (int column = 0; column < m_model.columnCount(); ++column)
        widths.push_back(columnWidth(column));
    FitColumnWidths(-1, -1);
    FitRowHeights(-1, -1);
    const SizingScope sizing(*this);
    for (int column = 0; column < int(widths.size()); ++column)
        setColumnWidth(column, widths[std::size_t(column)]);
}

// Fits the columns as the current mode asks. In fit-to-window mode a viewport narrower than 50
// pixels leaves the widths alone, and in the other modes nothing happens.
void CDspGridView::ApplyColumnSizing()
{
    if (m_nColumnSizing == kSizingFitContents) {
        FitColumnWidths(-1, -1);
        return;
    }
    if (m_nColumnSizing != kSizingFitWindow || viewport()->width() < 50)
        return;
    // The content widths are set first because they are the input from which the window widths are
    // worked out.
    FitColumnWidths(-1, -1);
    std::vector<int> widths;
    for (int column = 0; column < m_model.columnCount(); ++column)
        widths.push_back(columnWidth(column));
    const std::vector<int> fitted = FitWidthsToWindow(widths, viewport()->width());
    const SizingScope sizing(*this);
    for (int column = 0; column < int(fitted.size()); ++column)
        setColumnWidth(column, fitted[std::size_t(column)]);
}

// Resizes made while m_bSizing is set are the view's own and keep the mode. Any other resize
// switches it to kSizingNone, after which ApplyColumnSizing changes nothing.
void CDspGridView::OnColumnResized()
{
    // The user's widths stay from now on.
    if (!m_bSizing)
        m_nColumnSizing = kSizingNone;
}

// Dragging one row's border gives every row the same height.
void CDspGridView::OnRowHeightDragEnd(int height)
{
    if (m_bSizing)
        return;
    const SizingScope sizing(*this);
    const int rowHeight = DraggedRowHeight(height);
    for (int row = 0; row < m_model.rowCount(); ++row)
        setRowHeight(row, rowHeight);
}

// Needs the settings, the preferences and the custom geometry preference switched on. Otherwise
// saved keeps the geometry it came with.
void CDspGridView::RestoreGeometry(CSavedDisplay& saved, int type, const QString& title)
{
    if (m_settings == nullptr || m_prefs == nullptr || m_prefs->GetValue(settings::kListDisplayCustomGeometry) == 0)
        return;
    const settings::CSettingsStore local = m_settings->LocalHandle();
    const settings::SettingsRect stored = local.GetRect(ListGeometryKey(type, title), {});
    // The stored right and bottom lie one past the edge, while QRect's corner points are
    // inclusive. A left of 10 and a right of 110 give a width of 100, and equal edges give 0,
    // which the test below takes as nothing to restore.
    const QRect rect(QPoint(stored.left, stored.top), QPoint(stored.right - 1, stored.bottom - 1));
    if (rect.width() != 0 && rect.height() != 0) {
        saved.SetWindowRect(rect);
        saved.SetOption(CSavedDisplay::WindowRect, true);
    }
    // A width of -1 marks a frame without a tree pane width to set, and also a setting that was
    // never stored. In both cases the pane is left alone.
    if (auto* frame = dynamic_cast<CDspFrame*>(CaptionWindow()); frame != nullptr && frame->GetTreePaneWidth() != -1) {
        const int width = local.GetInt(TreeGeometryKey(type, title), -1);
        if (width != -1)
            frame->SetTreePaneWidth(width);
    }
}

qint64 CDspGridView::OnSaveGeometry(qint64, qint64)
{
    if (m_settings == nullptr || m_prefs == nullptr || m_prefs->GetValue(settings::kListDisplayCustomGeometry) == 0)
        return 0;
    QWidget* frame = CaptionWindow();
    auto* sub = qobject_cast<QMdiSubWindow*>(frame->parentWidget());
    // Inside an MDI area the sub-window around the frame is what the user moves and sizes, so its
    // geometry is the one to save.
    const QWidget* placed = sub != nullptr ? static_cast<QWidget*>(sub) : frame;
    // Only custom displays are kept apart by title. The other kinds share one geometry per type,
    // and RestoreGeometry must be given the same type and title to find it.
    const QString title = m_nDisplayType == kCustom ? m_definition.GetTitle() : QString();
    settings::CSettingsStore local = m_settings->LocalHandle();
    // A sub-window has no normal geometry of its own: its geometry is the one.
    const QRect rect
        = placed->isWindow() && !placed->normalGeometry().isEmpty() ? placed->normalGeometry() : placed->geometry();
    // Adding 1 turns QRect's inclusive edges into the stored form, which RestoreGeometry reverses:
    // a right edge of 109 is saved as 110.
    local.SetRect(
        ListGeometryKey(m_nDisplayType, title), { rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1 });
    if (auto* display = dynamic_cast<CDspFrame*>(frame); display != nullptr && display->GetTreePaneWidth() != -1)
        local.SetInt(TreeGeometryKey(m_nDisplayType, title), display->GetTreePaneWidth());
    return 0;
}

void CDspGridView::OnActivateView(bool active)
{
    if (auto* frame = dynamic_cast<CDspFrame*>(CaptionWindow()))
        frame->GetStatusBar().SetActive(active);
}

} // namespace tw::display
