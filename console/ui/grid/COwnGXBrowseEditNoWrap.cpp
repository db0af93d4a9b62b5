/*
 * Runs the dialog that belongs to a cell's field type and writes the outcome back into the cell's
 * style. Mouse presses on read-only text and the button handler both end in Browse, which reads
 * the composed style, lets one case of a switch fill a value and shown-text pair, and stores that
 * pair in one place at the end. The colour helpers turn a cell's text into a colour for the picker
 * and back again.
 */
#include "console/ui/grid/COwnGXBrowseEditNoWrap.h"

#include "console/ui/grid/GridServices.h"
#include "console/ui/grid/GridTableModel.h"

#include "console/settings/CSettingsStore.h"
#include "console/settings/ui/CPwdGen.h"
#include "console/ui/BusyState.h"
#include "console/ui/CEditListDlg.h"
#include "console/ui/CMultiSelect.h"
#include "console/ui/CSingleSelect.h"
#include "console/ui/OwnColorDialog.h"
#include "console/ui/OwnFileDialog.h"

#include "console/scripts/LineValues.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRegularExpression>

#include <optional>

namespace tw::grid {

namespace COwnGXBrowseEditNoWrapDetail {

// The two texts of one result: value goes to the attribute scripts use, shown to the displayed
// text. They differ only for a multiple selection that is shown on one line.
struct BrowseTexts {
    QString value;
    QString shown;
};

// The numbers of a "%u %u %u" colour text; missing ones are 0.
QColor ColourFromText(const QString& text)
{
    const QStringList parts = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    // Reading stops at the first part that is not an unsigned number, and larger numbers are cut
    // to 255: "300 20" gives 255, 20, 0 and "10 x 30" gives 10, 0, 0.
    int rgb[3] = { 0, 0, 0 };
    for (int i = 0; i < 3 && i < parts.size(); ++i) {
        bool ok = false;
        const uint number = parts[i].toUInt(&ok);
        if (!ok)
            break;
        rgb[i] = int(std::min(number, 255U));
    }
    return QColor(rgb[0], rgb[1], rgb[2]);
}

// Writes the form ColourFromText reads, so a stored colour opens the picker on itself.
QString ColourText(const QColor& colour)
{
    return QStringLiteral("%1 %2 %3").arg(colour.red()).arg(colour.green()).arg(colour.blue());
}

} // namespace COwnGXBrowseEditNoWrapDetail

using namespace COwnGXBrowseEditNoWrapDetail;

QWidget* COwnGXBrowseEditNoWrap::CreateEditor(QWidget* parent, const GridCellPaint& cell) const
{
    // A null editor keeps the cell from being typed in; for the other types the text changes
    // through Browse.
    if (IsReadOnly(cell) || scripts::LeadingDecimal(cell.style.UserAttribute(kAttrType)) != kPasswordCreate)
        return nullptr;
    return new QLineEdit(parent);
}

bool COwnGXBrowseEditNoWrap::MouseEvent(QEvent* event, const GridCellPaint& cell)
{
    // The base class goes first and claims a left release on the button, which reaches Browse
    // through OnButton.
    if (COwnGXHotSpotEditNoWrap::MouseEvent(event, cell))
        return true;
    const bool press = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    if (!press || static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton || !IsReadOnly(cell))
        return false;
    // A press on the button is left alone because its release opens the dialog; without this test
    // one click on a read-only cell would run Browse twice.
    if (ButtonRect(cell.rect).contains(static_cast<QMouseEvent*>(event)->position().toPoint()))
        return false;
    Browse(cell.row, cell.column);
    // The press is reported as not handled even though the dialog has run, so the caller's own
    // handling of it still follows.
    return false;
}

void COwnGXBrowseEditNoWrap::OnButton(const GridCellPaint& cell)
{
    // Browse returns after its dialog has closed, so the base class sends the button notice with
    // any new value already stored. The notice goes out after a cancelled dialog too.
    Browse(cell.row, cell.column);
    COwnGXHotSpotEditNoWrap::OnButton(cell);
}

void COwnGXBrowseEditNoWrap::Browse(int row, int column)
{
    ui::CBusyCursor busy;
    GridTableModel& model = Host().Model();
    const GridStyle style = model.Core().Composed(row, column);
    const QRect place = Host().CellScreenRect(row, column);
    QWidget* parent = Host().HostWidget();
    const GridServices& services = Host().Services();
    BrowseTexts texts { style.UserAttribute(kAttrValue), style.UserAttribute(kAttrShownText) };
    const QString title = style.UserAttribute(kAttrTitle);
    const unsigned type = scripts::LeadingDecimal(style.UserAttribute(kAttrType));
    const QString choices = style.choiceList.value_or(QString());

    // Each case must either fill this or return, since the code after the switch dereferences it.
    // Cancelling the password, single-select or multi-select dialog returns and leaves the cell
    // untouched; the file, folder, list and colour cases go on with the texts they started from.
    std::optional<BrowseTexts> chosen;
    switch (type) {
    case kPasswordCreate: {
        if (services.settings == nullptr)
            return;
        settings::CPwdGen dialog(parent, place, *services.settings);
        if (dialog.exec() != QDialog::Accepted)
            return;
        chosen = BrowseTexts { dialog.GetPassword(), dialog.GetPassword() };
        break;
    }
    case kFileOpen:
    case kFileSave: {
        const bool open = type == kFileOpen;
        ui::COwnFileDialog dialog(open, open ? QStringLiteral("*.TXT") : QString(), texts.shown, {},
            open ? QStringLiteral("Text files (*.TXT)|*.TXT|All Files (*.*)|*.*||")
                 : QStringLiteral("Text Files (*.TXT)|*.TXT|All Files (*.*)|*.*||"),
            parent);
        if (dialog.DoModal() == QDialog::Accepted)
            texts.value = texts.shown = dialog.GetPathName();
        chosen = texts;
        break;
    }
    case kFolder: {
        QFileDialog dialog(parent, QStringLiteral("Select Folder"), texts.shown);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            texts.value = texts.shown = dialog.selectedFiles().constFirst();
        chosen = texts;
        break;
    }
    case kEditableList:
    case kEditableListNoWrap: {
        // The shown text holds one entry per line. An empty text splits into one empty entry, not
        // into an empty list.
        ui::CEditListDlg dialog(parent, nullptr, title, place, texts.shown.split(QLatin1Char('\n')));
        if (dialog.exec() == QDialog::Accepted)
            texts.value = texts.shown = dialog.Strings().join(QLatin1Char('\n'));
        chosen = texts;
        break;
    }
    case kColourPicker: {
        if (services.settings == nullptr)
            return;
        ui::COwnColorDialog dialog(ColourFromText(texts.shown), {}, parent, *services.settings);
        if (dialog.DoModal() == QDialog::Accepted)
            texts.value = texts.shown = ColourText(dialog.GetColor());
        chosen = texts;
        break;
    }
    case kSingleSelect: {
        ui::CSingleSelect dialog(parent, nullptr, services.settings, title, place, choices, texts.value);
        if (dialog.exec() != QDialog::Accepted)
            return;
        chosen = BrowseTexts { dialog.GetSelection(), dialog.GetSelection() };
        break;
    }
    // Takes both multiple-selection types and also any type number without a case of its own.
    default: {
        ui::CMultiSelect dialog(parent, nullptr, services.settings, title, place, choices, texts.value);
        if (dialog.exec() != QDialog::Accepted)
            return;
        const QStringList selected = dialog.GetSelected();
        const QString lines = selected.join(QLatin1Char('\n'));
        // Choosing A and B stores the value as two lines. The column type shows those same two
        // lines, the others show "A, B".
        chosen = BrowseTexts { lines, type == kMultiSelectColumn ? lines : selected.join(QStringLiteral(", ")) };
        break;
    }
    }

    GridStyle result;
    result.userAttributes.insert(kAttrValue, chosen->value);
    result.userAttributes.insert(kAttrShownText, chosen->shown);
    result.value = chosen->shown;
    // The table's read-only state is lifted for this one write and then put back to what it was,
    // so a table that was not locked stays unlocked.
    const bool locked = model.Core().IsReadOnly();
    model.SetReadOnly(false);
    model.SetStyle(row, column, result);
    model.SetReadOnly(locked);
    // Posted after the result is stored and the lock is back. A cancelled selection has returned
    // earlier and runs no script.
    if (type == kMultiSelect || type == kSingleSelect || type == kMultiSelectColumn)
        Host().PostRunScript(row, column);
}

} // namespace tw::grid
