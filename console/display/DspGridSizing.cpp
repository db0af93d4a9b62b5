/*
 * Works out how a display's grid looks and is measured: its appearance, the colour of its bars,
 * its column widths and row height, and the keys under which list and tree geometry are kept.
 * ChooseDspAppearance takes a whole set of values from one source and then limits the extra
 * height. The other functions compute from their arguments alone and share no state.
 */
#include "console/display/DspGridSizing.h"

#include "console/core/TitleKey.h"
#include "console/customdisplay/CusDspDef.h"
#include "console/settings/CPrefs.h"
#include "console/ui/grid/core/GridAppearance.h"

#include <algorithm>
#include <numeric>

namespace tw::display {
namespace dsp_grid_sizing {

constexpr int kCustomDisplayType = 2;
constexpr int kNarrowestClient = 50;
constexpr int kLowestDraggedRow = 10;

QString geometryKey(const char* kind, int displayType, const QString& title)
{
    // Custom displays share one type number, so the title's checksum tells them apart. Other types
    // ignore the title: type 3 gives "List Display Geometry 00000003 00000000".
    const quint32 checksum = displayType == kCustomDisplayType ? ui::TitleKey(title) : 0;
    return QString::asprintf("%s Display Geometry %08X %08X", kind, std::uint32_t(displayType), checksum);
}

DspAppearance fromPrefs(const settings::CPrefs& prefs)
{
    using namespace settings;
    DspAppearance appearance;
    appearance.extraHeight = int(prefs.GetValue(kListDisplayCustomExtraHeight));
    appearance.rowsPerBar = int(prefs.GetValue(kListDisplayCustomRowsPerBar));
    appearance.alternateBars = prefs.GetValue(kListDisplayCustomAltBars) != 0;
    appearance.fillBackground = prefs.GetValue(kListDisplayCustomFillBack) != 0;
    appearance.gridLines = prefs.GetValue(kListDisplayCustomGridLines) != 0;
    appearance.font = prefs.GetGridFont();
    appearance.background = std::int32_t(prefs.GetValue(kListDisplayCustomBack));
    appearance.gridColour = std::int32_t(prefs.GetValue(kListDisplayCustomGrid));
    appearance.textColour = std::int32_t(prefs.GetValue(kListDisplayCustomText));
    return appearance;
}

DspAppearance chosenAppearance(const customdisplay::CCusDspDef* definition, const settings::CPrefs& prefs)
{
    // The definition's own appearance comes first, then the user's preferences if switched on,
    // then the values of a default-constructed CPrefs. Sources are never mixed field by field.
    if (definition != nullptr && definition->GetCustomAppearance() != 0) {
        DspAppearance own;
        own.extraHeight = int(definition->GetExtraRowHeight());
        own.rowsPerBar = int(definition->GetRowsPerBar());
        own.alternateBars = definition->GetAlternateBars() != 0;
        own.fillBackground = definition->GetFillBackground() != 0;
        own.gridLines = definition->GetGridLines() != 0;
        own.font = definition->GetFont();
        own.background = std::int32_t(definition->GetBackgroundColour());
        own.gridColour = std::int32_t(definition->GetGridLineColour());
        own.textColour = std::int32_t(definition->GetTextColour());
        return own;
    }
    if (prefs.GetValue(settings::kListDisplayCustom) != 0)
        return dsp_grid_sizing::fromPrefs(prefs);
    return dsp_grid_sizing::fromPrefs(settings::CPrefs());
}

} // namespace dsp_grid_sizing

DspAppearance ChooseDspAppearance(const customdisplay::CCusDspDef* definition, const settings::CPrefs& prefs)
{
    DspAppearance chosen = dsp_grid_sizing::chosenAppearance(definition, prefs);
    // A damaged or hand-edited height past the one digit the editors take
    // would overflow a row's height, or take from it.
    chosen.extraHeight = std::clamp(chosen.extraHeight, 0, grid::GridAppearance::kMaxExtraHeight);
    return chosen;
}

std::int32_t BarTint(std::int32_t background, std::int32_t window)
{
    std::int32_t tint = 0;
    for (const int shift : { 0, 8, 16 }) {
        // Weights the window colour six to one. Channels 0 and 255 give 1530 / 7 = 218, and two of
        // 255 give exactly 255, so no channel spills into the next.
        const std::int32_t channel = (((background >> shift) & 0xFF) + 6 * ((window >> shift) & 0xFF)) / 7;
        tint |= channel << shift;
    }
    return tint;
}

std::vector<int> FitWidthsToWindow(std::vector<int> widths, int clientWidth)
{
    // The empty test also protects the divisions by `count` below.
    if (clientWidth < dsp_grid_sizing::kNarrowestClient || widths.empty())
        return widths;
    const int count = int(widths.size());
    const int available = clientWidth - 1;
    const int total = std::accumulate(widths.begin(), widths.end(), 0);
    // Growth rounds down and shrinking rounds up, so the columns never sum to more than
    // `available`. Three columns of 100 with a client width of 351 grow by 50 / 3 = 16 each; with
    // 201 they shrink by 102 / 3 = 34 each.
    const int delta = total < available ? (available - total) / count : -((total - available + count - 1) / count);
    if (delta != 0)
        for (int& width : widths)
            width += delta;
    // The rounding remainder goes to the last column: the two cases above end as 116, 116, 118 and
    // 66, 66, 68.
    const int left = available - std::accumulate(widths.begin(), widths.end(), 0);
    if (widths.back() + left > 0)
        widths.back() += left;
    return widths;
}

int DraggedRowHeight(int dragged)
{
    return std::max(dragged, dsp_grid_sizing::kLowestDraggedRow);
}

std::optional<std::uint32_t> PictureCellBitmap(QStringView text)
{
    constexpr QStringView kPrefix = u"#BMP(";
    if (!text.startsWith(kPrefix))
        return std::nullopt;
    std::uint32_t bitmap = 0;
    // At most nine digits are read, since 999999999 still fits 32 bits and a longer run could
    // overflow. "#BMP(12)" gives 12, while "#BMP()" gives 0 rather than no value, so the prefix
    // alone marks a picture cell.
    for (const QChar c : text.sliced(kPrefix.size()).first(std::min<qsizetype>(text.size() - kPrefix.size(), 9))) {
        if (!c.isDigit())
            break;
        bitmap = bitmap * 10 + std::uint32_t(c.digitValue());
    }
    return bitmap;
}

QString ListGeometryKey(int displayType, const QString& title)
{
    return dsp_grid_sizing::geometryKey("List", displayType, title);
}

QString TreeGeometryKey(int displayType, const QString& title)
{
    return dsp_grid_sizing::geometryKey("Tree", displayType, title);
}

} // namespace tw::display
