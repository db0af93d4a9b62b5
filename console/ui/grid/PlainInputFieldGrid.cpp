/*
 * Fills a two-column grid from a list of input fields, then checks, reads and changes it by field
 * code. Build turns each field into cell styles, and user attributes on the value cell carry its
 * title, type, code and flags. After that the grid is the only store: the other methods find their
 * rows by scanning those attributes, and no field list is kept. A hidden field's value lives in an
 * attribute instead of the cell text, so reading goes through cellValue and SetValues has two ways
 * to write.
 */
#include "console/ui/grid/PlainInputFieldGrid.h"

#include "console/ui/grid/CDerivedGridWnd.h"

#include "console/core/MessageBoxPresenter.h"
#include "console/scripts/InputFieldTypes.h"
#include "console/scripts/LineValues.h"

namespace tw::grid {

namespace plain_input_field_grid {

using scripts::CInputField;
using scripts::CInputFieldTypes;

// A bit number, not a mask: ValidateEntries shifts the flags right by it, so 0 tests the lowest
// bit.
constexpr int kMustFill = 0;
// The field's flag mask, in hexadecimal as its record keeps it.
constexpr int kAttrFlags = 31;
constexpr int kReadOnlyFlag = 6;
constexpr int kWizardNext = 7;
constexpr int kWizardPrev = 8;

// The field's list values: split at every backslash, "[0x5C]" standing for
// one, joined with newlines.
QString choiceList(const CInputField& field)
{
    // Splitting comes before the replacement, so an escaped backslash never separates entries:
    // Red\A[0x5C]B gives the two entries Red and A\B.
    QStringList entries = field.GetListValues().split(u'\\');
    for (QString& entry : entries)
        entry.replace(QLatin1String("[0x5C]"), QLatin1String("\\"));
    return entries.join(u'\n');
}

// Builds the value cell in order: attributes, starting value, control by type, and last the hidden
// case, which overrides what the type chose.
GridStyle valueStyle(const CInputField& field)
{
    GridStyle style;
    style.userAttributes.insert(kAttrTitle, field.GetTitle());
    style.userAttributes.insert(kAttrType, QString::number(field.GetType()));
    style.userAttributes.insert(kAttrCode, field.GetCode());
    // Written in base 16 and read back in base 16 by ValidateEntries: a mask of 17 is stored as
    // "11".
    style.userAttributes.insert(kAttrFlags, QString::number(field.GetFlags(), 16));
    const std::uint32_t type = field.GetType();
    QString value = type == 16 || type == 20 ? field.GetValue() : field.GetDefaultValue();
    bool readOnly = !field.IsEnabled() || field.HasFlag(kReadOnlyFlag);
    if (type == CInputFieldTypes::kText && value.startsWith(QLatin1String("~F"))) {
        // "~F" and a face name choose the cell's font; the field starts empty.
        value.clear();
    } else if (type == CInputFieldTypes::kCheckbox) {
        // The box is ticked by the number its default holds: empty is 0.
        value = QString::number(scripts::LeadingDecimal(value));
    }
    if (CInputFieldTypes::IsPassword(type)) {
        style.control = kPasswordEdit;
    } else if (type == CInputFieldTypes::kScriptButton) {
        style.control = kPushbutton;
        style.choiceList = field.GetDefaultValue().isEmpty() ? QStringLiteral("Press") : field.GetDefaultValue();
        value.clear();
        // A button can be pressed even when its field is disabled or read-only, unless the field
        // is hidden.
        readOnly = false;
    } else if (type == CInputFieldTypes::kList || type == CInputFieldTypes::kListFixed) {
        style.control = type == CInputFieldTypes::kList ? kComboBox : kDropDownList;
        style.choiceList = choiceList(field);
        const QStringList entries = style.choiceList->split(u'\n');
        // A fixed list must hold one of its entries, while a combo box may hold other text. With
        // entries Red and Blue and the default Green, the fixed list starts at Red and the combo
        // box keeps Green.
        if (value.isEmpty() || (type == CInputFieldTypes::kListFixed && !entries.contains(value)))
            value = entries.value(0);
    } else if (type == CInputFieldTypes::kNone || type >= CInputFieldTypes::kTypeCount) {
        style.control = kStaticText;
        value.clear();
        readOnly = true;
    } else {
        style.control = kEditControl;
    }
    if (field.IsHidden()) {
        // Nothing shows, and the value stays with the cell.
        style.control = kStaticText;
        // Saved before the cell is emptied, so the starting value worked out above, including a
        // list's first entry, is what later reads return.
        style.userAttributes.insert(kAttrValue, value);
        value.clear();
        readOnly = true;
    }
    style.readOnly = readOnly;
    style.value = value;
    return style;
}

// Tells whether a row takes part in setting, checking and reading values. A field without a code
// has no key to be addressed by, so it is left out.
bool takesValue(const GridStyle& style)
{
    const std::uint32_t type = style.UserAttribute(kAttrType).toUInt();
    return !style.UserAttribute(kAttrCode).isEmpty() && type != CInputFieldTypes::kNone
        && type != CInputFieldTypes::kScriptButton && type < CInputFieldTypes::kTypeCount;
}

// The value cell's style as composed; null for a row without one.
const GridStyle* ownStyle(const CDerivedGridWnd& grid, int row)
{
    return grid.Model().Core().CellStyle(row, PlainInputFieldGrid::kValueColumn);
}

QString cellValue(const CDerivedGridWnd& grid, int row, const GridStyle& style)
{
    // The attribute's presence, not its content, marks a kept value, so a hidden field with an
    // empty value still reads from the attribute.
    return style.userAttributes.contains(kAttrValue) ? style.UserAttribute(kAttrValue)
                                                     : grid.GetValue(row, PlainInputFieldGrid::kValueColumn);
}

// The first row whose value cell belongs to the field; 0 when none does.
int rowOf(const CDerivedGridWnd& grid, const QString& code)
{
    for (int row = 1; row <= grid.GetRowCount(); ++row)
        if (const GridStyle* style = ownStyle(grid, row); style && style->UserAttribute(kAttrCode) == code)
            return row;
    return 0;
}

} // namespace plain_input_field_grid

using namespace plain_input_field_grid;

void PlainInputFieldGrid::Build(CDerivedGridWnd& grid, const std::vector<scripts::CInputField>& fields)
{
    // These point into the caller's vector and are used only during this call.
    std::vector<const CInputField*> placed;
    for (const CInputField& field : fields)
        if (field.GetType() != CInputFieldTypes::kScriptButton
            || (!field.HasFlag(kWizardNext) && !field.HasFlag(kWizardPrev)))
            placed.push_back(&field);
    // The old rows are dropped before the new count is set, so rows are made afresh rather than
    // taken over from an earlier Build.
    grid.SetRowCount(0);
    grid.SetColCount(2);
    grid.SetRowCount(int(placed.size()));
    // The headings show no text; a screen reader reads what each column holds.
    grid.Model().SetSpokenHeading(kTitleColumn, QStringLiteral("Title"));
    grid.Model().SetSpokenHeading(kValueColumn, QStringLiteral("Value"));
    for (int row = 1; row <= int(placed.size()); ++row) {
        const CInputField& field = *placed[std::size_t(row - 1)];
        GridStyle title;
        title.control = kStaticText;
        title.readOnly = true;
        // The four characters {\n} in a title become a line break here; the title attribute on the
        // value cell keeps the raw text.
        title.value = field.IsHidden()
            ? QString()
            : QString(field.GetTitle()).replace(QLatin1String("{\\n}"), QStringLiteral("\n"));
        grid.SetStyle(row, kTitleColumn, title);
        grid.SetStyle(row, kValueColumn, valueStyle(field));
    }
}

void PlainInputFieldGrid::SetValues(CDerivedGridWnd& grid, const QStringList& codes, const QStringList& values)
{
    // Codes and values pair up by position, and surplus entries in the longer list are ignored.
    for (qsizetype i = 0; i < codes.size() && i < values.size(); ++i) {
        const int row = rowOf(grid, codes[i]);
        const GridStyle* style = row == 0 ? nullptr : ownStyle(grid, row);
        // Unknown codes, buttons and plain texts are passed over without an error.
        if (style == nullptr || !takesValue(*style))
            continue;
        if (style->userAttributes.contains(kAttrValue)) {
            // Only this attribute is filled in, counting on SetStyle to leave the unset parts of
            // the cell as they are. SetChoices and EnableField rely on the same.
            GridStyle kept;
            kept.userAttributes.insert(kAttrValue, values[i]);
            grid.SetStyle(row, kValueColumn, kept);
        } else if (style->control != kDropDownList
            || style->choiceList.value_or(QString()).split(u'\n').contains(values[i])) {
            // A fixed list reaches this only with one of its own entries; another value is dropped
            // and the cell keeps what it had.
            grid.SetValue(row, kValueColumn, values[i]);
        }
    }
}

void PlainInputFieldGrid::BestFitColumns(CDerivedGridWnd& grid)
{
    grid.SizeColumnsToContents(false);
}

// Stops at the first empty required cell, so the user sees one message at a time, and returns true
// only when no row fails.
bool PlainInputFieldGrid::ValidateEntries(CDerivedGridWnd& grid)
{
    for (int row = 1; row <= grid.GetRowCount(); ++row) {
        const GridStyle* style = ownStyle(grid, row);
        // The user cannot fill a read-only cell, so it must not block the page. Hidden fields are
        // built read-only and pass for the same reason.
        if (style == nullptr || !takesValue(*style) || style->readOnly.value_or(false))
            continue;
        const std::uint32_t flags = style->UserAttribute(kAttrFlags).toUInt(nullptr, 16);
        const bool mustFill = (flags >> kMustFill) & 1U;
        if (mustFill && style->UserAttribute(kAttrType).toUInt() != CInputFieldTypes::kCheckbox
            && cellValue(grid, row, *style).isEmpty()) {
            // The cell is made current before the message, so the user is already at the field it
            // speaks of.
            grid.SetCurrentCell(row, kValueColumn);
            m_boxes.showError(style->UserAttribute(kAttrTitle), QStringLiteral("A value is required for this field."));
            return false;
        }
    }
    return true;
}

// Entry i of the three lists comes from the same row, in row order. Read-only and hidden fields
// are included, although ValidateEntries skips them.
void PlainInputFieldGrid::GetEnteredValues(
    const CDerivedGridWnd& grid, QStringList& codes, QStringList& titles, QStringList& values, bool) const
{
    codes.clear();
    titles.clear();
    values.clear();
    for (int row = 1; row <= grid.GetRowCount(); ++row) {
        const GridStyle* style = ownStyle(grid, row);
        if (style == nullptr || !takesValue(*style))
            continue;
        codes << style->UserAttribute(kAttrCode);
        titles << style->UserAttribute(kAttrTitle);
        values << cellValue(grid, row, *style);
    }
}

void PlainInputFieldGrid::GetPageValues(const CDerivedGridWnd& grid, QStringList& codes, QStringList& values) const
{
    QStringList titles;
    GetEnteredValues(grid, codes, titles, values, true);
}

void PlainInputFieldGrid::SetChoices(CDerivedGridWnd& grid, const QString& code, const QString& text, bool append)
{
    const int row = rowOf(grid, code);
    if (row == 0)
        return;
    // Not null here, because rowOf returns only rows that have a style.
    const GridStyle* style = ownStyle(grid, row);
    GridStyle choices;
    // Appending C to a list of A and B gives three lines; without a list yet, appending is the
    // same as replacing. The cell's value is not touched, even if the new list lacks it.
    choices.choiceList = append && style->choiceList ? *style->choiceList + u'\n' + text : text;
    grid.SetStyle(row, kValueColumn, choices);
}

// Each grid is searched separately, and those without the field are passed over. The list must not
// hold null pointers.
void PlainInputFieldGrid::EnableField(const QString& code, const QList<CDerivedGridWnd*>& grids, bool enable)
{
    for (CDerivedGridWnd* grid : grids) {
        const int row = rowOf(*grid, code);
        if (row == 0)
            continue;
        GridStyle state;
        state.readOnly = !enable;
        grid->SetStyle(row, kTitleColumn, state);
        grid->SetStyle(row, kValueColumn, state);
    }
}

// Gives the field code only for the value cells of buttons, check boxes and lists; edit, password
// and static cells and the title column give an empty string.
QString PlainInputFieldGrid::ScriptCellCode(const CDerivedGridWnd& grid, int row, int column) const
{
    const GridStyle* style = column == kValueColumn ? ownStyle(grid, row) : nullptr;
    if (style == nullptr || !style->control)
        return {};
    const int control = *style->control;
    return control == kPushbutton || control == kCheckBox3d || control == kComboBox || control == kDropDownList
        ? style->UserAttribute(kAttrCode)
        : QString();
}

} // namespace tw::grid
