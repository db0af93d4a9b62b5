#pragma once
// The style of one grid cell, of a column's base or of the whole grid: each
// attribute is either set or inherited from the style below it (cell over
// column base over standard). User attributes are texts keyed by number.
// Colours are 0x00BBGGRR numbers. A plain value.

#include "console/core/LOGFONT.h"

#include <QMap>
#include <QString>

#include <cstdint>
#include <optional>

namespace tw::grid {

// The cell kinds, by the control ids the grid registers them under.
enum GridControl : int {
    kLinePlotter = 141,
    kRadioButtons = 20136,
    kEditControl = 52512,
    kStaticText = 52513,
    kPushbutton = 52514,
    kHotspotEdit = 52518,
    kCheckBox3d = 52523,
    kComboBox = 52528,
    kDropDownList = 52529,
    kMaskedEdit = 52535,
    kProgressbar = 52536,
    kPasswordEdit = 52537,
    kDateTime = 52543,
};

// User attributes the cells read.
enum GridAttribute : int {
    kAttrShownText = 1, // the text a browse cell shows
    kAttrTitle = 2, // the field's title, the title of list dialogs
    kAttrType = 3, // the input-field type as decimal text
    kAttrValue = 4, // the value a browse cell hands to scripts
    kAttrCode = 5, // the code of the input field whose value cell it is
    kAttrLowerBound = 51025, // "Progress: Lower Bound"
    kAttrUpperBound = 51026, // "Progress: Upper Bound"
    kAttrRadioAlignment = 51057, // "RadioButton: Alignment": "1" lays the choices out in one row
};

enum class HAlign { Left, Centre, Right };
enum class VAlign { Top, Centre, Bottom };

struct GridStyle {
    std::optional<QString> value;
    std::optional<std::uint32_t> interior;
    std::optional<std::uint32_t> textColour;
    std::optional<LOGFONT> font;
    std::optional<int> control;
    std::optional<bool> readOnly;
    std::optional<bool> wordWrap;
    std::optional<HAlign> horizontal;
    std::optional<VAlign> vertical;
    // The items of list cells, one per line.
    std::optional<QString> choiceList;
    // The mask of a masked edit cell.
    std::optional<QString> mask;
    QMap<int, QString> userAttributes;

    // This style's set attributes over `below`'s.
    GridStyle Over(const GridStyle& below) const;
    // Sets every attribute that `other` sets.
    void Override(const GridStyle& other);
    bool IsEmpty() const;
    QString UserAttribute(int id) const { return userAttributes.value(id); }

    bool operator==(const GridStyle&) const = default;
};

} // namespace tw::grid
