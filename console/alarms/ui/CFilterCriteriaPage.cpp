/*
 * Edits a filter's three flag choices and its criteria on a working copy, m_working, which reaches
 * the caller's filter only through Save. Load fills the copy and the combo boxes, and Refill
 * rebuilds the list from the copy so that source row i shows criterion i. Check marks changed by
 * the user live only in those rows until TakeCheckMarks writes them back, so each button handler
 * calls it first. OnNew and OnEdit pass a criterion through the dialog in EditCriterion, then
 * change the copy and call Refill, which ends in UpdateButtons.
 */
#include "console/alarms/ui/CFilterCriteriaPage.h"

#include "console/alarms/FlagPairChoice.h"
#include "console/alarms/ui/CCriteriaDlg.h"
#include "console/core/MessageBoxPresenter.h"
#include "console/ui/CColorListCtrl.h"
#include "console/ui/CMyXTButton.h"

#include <QComboBox>
#include <QLabel>
#include <QStandardItemModel>

#include <array>

namespace tw::alarms {
namespace filter_criteria_page {

// One pair of flag bits: its drop list's two entries in order and the bit
// shown when the stored flags hold neither.
struct FlagPair {
    ui::CBaseDialog::ComboItem first;
    ui::CBaseDialog::ComboItem second;
    quint32 fallback;
};

// The constructor and Load match a pair to its combo box by position 0, 1 or 2, so the order
// matters. Each fallback must be one of its pair's two entries, or findData in Load would return
// -1 and the box would show no choice.
const std::array<FlagPair, 3> kPairs { {
    { { kFilterShow, QStringLiteral("Show") }, { kFilterHide, QStringLiteral("Hide") }, kFilterShow },
    { { kFilterDo, QStringLiteral("Do") }, { kFilterDoNot, QStringLiteral("Do not") }, kFilterDo },
    { { kFilterAny, QStringLiteral("Any") }, { kFilterAll, QStringLiteral("All") }, kFilterAll },
} };

// Save passes this as the set of bits the page deals with, so a bit added to kPairs must be added
// here too.
const quint32 kPairBits = kFilterShow | kFilterHide | kFilterDo | kFilterDoNot | kFilterAll | kFilterAny;

// The pair's entry the flags select: the second when its bit is set (also
// when both are), else the first when its bit is set, else the fallback.
quint32 shownBit(const FlagPair& pair, quint32 flags)
{
    if ((flags & pair.second.itemData) != 0)
        return pair.second.itemData;
    if ((flags & pair.first.itemData) != 0)
        return pair.first.itemData;
    return pair.fallback;
}

} // namespace filter_criteria_page

CFilterCriteriaPage::CFilterCriteriaPage(QWidget* parent, const FilterEditorContext& context)
    : CBaseJockWizardPage(IDD, parent)
    , m_context(context)
{
    SetTemplateSize(330, 170);
    m_show = PlaceControl(new QComboBox(this), IDC_SHOW, { 7, 7, 46, 14 });
    PlaceControl(new QLabel(QStringLiteral("entries which"), this), 0, { 57, 9, 52, 8 });
    m_do = PlaceControl(new QComboBox(this), IDC_DO, { 111, 7, 50, 14 });
    PlaceControl(new QLabel(QStringLiteral("match"), this), 0, { 165, 9, 26, 8 });
    m_any = PlaceControl(new QComboBox(this), IDC_ANY, { 193, 7, 40, 14 });
    PlaceControl(new QLabel(QStringLiteral("of the criteria below:"), this), 0, { 237, 9, 86, 8 });
    m_list = PlaceControl(new ui::CColorListCtrl(this), IDC_LIST, { 7, 25, 316, 120 });
    const auto button = [this](int id, const QString& text, int x) {
        auto* made = PlaceControl(new ui::CMyXTButton(text, this), id, { x, 150, 50, 14 });
        made->SetupButton(0);
        return made;
    };
    m_new = button(IDC_NEW, QStringLiteral("Ne&w"), 7);
    m_copy = button(IDC_COPY, QStringLiteral("&Copy"), 61);
    m_edit = button(IDC_EDIT, QStringLiteral("&Edit"), 115);
    m_delete = button(IDC_DELETE, QStringLiteral("&Delete"), 169);
    static constexpr ResizeEntry kResize[] = {
        { IDC_LIST, 2, 2, 0, 0 },
        { IDC_NEW, 0, 0, 0, 2 },
        { IDC_COPY, 0, 0, 0, 2 },
        { IDC_EDIT, 0, 0, 0, 2 },
        { IDC_DELETE, 0, 0, 0, 2 },
    };
    SetResizeTable(kResize, int(std::size(kResize)));

    for (auto [combo, pair] : { std::pair { m_show, 0 }, std::pair { m_do, 1 }, std::pair { m_any, 2 } }) {
        const filter_criteria_page::FlagPair& flags = filter_criteria_page::kPairs[std::size_t(pair)];
        combo->addItem(flags.first.text, flags.first.itemData);
        combo->addItem(flags.second.text, flags.second.itemData);
    }
    m_list->EnableCheckBoxes();
    m_list->SetFullRowSelect(true);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Refill builds its cells in this column order, the check box first, so the two must change
    // together.
    m_list->SetColumns(
        { { QStringLiteral("Enable") }, { QStringLiteral("Display Type") }, { QStringLiteral("Column Title") },
            { QStringLiteral("Type") }, { QStringLiteral("Match") }, { QStringLiteral("Value") } });

    connect(m_new, &QPushButton::clicked, this, &CFilterCriteriaPage::OnNew);
    connect(m_edit, &QPushButton::clicked, this, &CFilterCriteriaPage::OnEdit);
    connect(m_copy, &QPushButton::clicked, this, &CFilterCriteriaPage::OnCopy);
    connect(m_delete, &QPushButton::clicked, this, &CFilterCriteriaPage::OnDelete);
    // Editing needs the right and one row, as the Edit button does.
    connect(m_list, &QAbstractItemView::doubleClicked, this, [this] {
        if (m_edit->isEnabled())
            OnEdit();
    });
    connect(
        m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, &CFilterCriteriaPage::UpdateButtons);
}

void CFilterCriteriaPage::Load(const CFilterDefinition& filter)
{
    m_working = filter;
    m_loadedFlags = filter.GetFlags();
    for (auto [combo, pair] : { std::pair { m_show, 0 }, std::pair { m_do, 1 }, std::pair { m_any, 2 } }) {
        const quint32 bit
            = filter_criteria_page::shownBit(filter_criteria_page::kPairs[std::size_t(pair)], m_loadedFlags);
        combo->setCurrentIndex(combo->findData(bit));
    }
    // Taken after the boxes are set, so it holds what the user sees first, which may differ from
    // the stored flags: loaded flags of 0 give Show, Do and All here while m_loadedFlags stays 0.
    // Save passes on both, along with the present choice.
    m_shownFlags = ChosenFlags();
    Refill();
}

// Relies on Load having set m_loadedFlags and m_shownFlags. The check marks are fetched before the
// criteria are copied out, or recent changes to them would be lost. Criteria are added to those
// the given filter already holds, as nothing here clears it.
void CFilterCriteriaPage::Save(CFilterDefinition& filter)
{
    TakeCheckMarks();
    filter.SetFlags(StoredPairFlags(m_loadedFlags, filter_criteria_page::kPairBits, m_shownFlags, ChosenFlags()));
    for (int i = 0; i < m_working.GetCriteriaCount(); ++i)
        filter.AddCriterion(m_working.GetCriterion(i));
}

// Each box carries its flag bit as item data, so the three choices combine with OR. A box without
// a current item contributes 0.
quint32 CFilterCriteriaPage::ChosenFlags() const
{
    return m_show->currentData().toUInt() | m_do->currentData().toUInt() | m_any->currentData().toUInt();
}

void CFilterCriteriaPage::TakeCheckMarks()
{
    const QAbstractItemModel* rows = m_list->SourceModel();
    // Reads the source model, so the row number is the criterion's index whatever order the view
    // shows. The loop stops at the shorter of the two lists, which keeps both indexes in range.
    for (int row = 0; row < rows->rowCount() && row < m_working.GetCriteriaCount(); ++row)
        m_working.GetCriterion(row).SetEnabled(rows->index(row, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked);
}

// Throws away the rows together with their selection and any check marks not yet fetched, so
// TakeCheckMarks must come first when the user may have changed some.
void CFilterCriteriaPage::Refill()
{
    // The cast is unchecked and needs the list's source model to be a QStandardItemModel.
    auto* rows = static_cast<QStandardItemModel*>(m_list->SourceModel());
    m_list->setUpdatesEnabled(false);
    rows->removeRows(0, rows->rowCount());
    for (int i = 0; i < m_working.GetCriteriaCount(); ++i) {
        const CCriterion& criterion = m_working.GetCriterion(i);
        QString displayType;
        QString column;
        QString valueType;
        QString match;
        QString value;
        criterion.GetTexts(displayType, column, valueType, match, value);
        auto* enable = new QStandardItem;
        enable->setData(criterion.IsEnabled() ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
        enable->setData(i, Qt::UserRole);
        QList<QStandardItem*> cells { enable };
        for (const QString& text : { displayType, column, valueType, match, value })
            cells.append(new QStandardItem(text));
        // The model takes ownership of the cells and deletes them when removeRows drops the row.
        rows->appendRow(cells);
    }
    m_list->AutoSizeColumns();
    m_list->setUpdatesEnabled(true);
    UpdateButtons();
}

// Turns the view's rows into criterion indexes, in ascending order. OnEdit and OnCopy use the
// first one, and OnDelete walks back from the last.
QList<int> CFilterCriteriaPage::SelectedCriteria() const
{
    QList<int> selected;
    for (const QModelIndex& shown : m_list->selectionModel()->selectedRows())
        selected.append(m_list->SourceRow(shown.row()));
    std::sort(selected.begin(), selected.end());
    return selected;
}

bool CFilterCriteriaPage::EditCriterion(CCriterion& criterion)
{
    CCriteriaDlg dialog(this, criterion, m_context.simpleUi, m_context.CustomDisplayLists(), m_context.boxes);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Written only after the dialog is accepted, so a result of false means the caller's criterion
    // is unchanged.
    criterion = dialog.GetCriterion();
    return true;
}

void CFilterCriteriaPage::OnNew()
{
    TakeCheckMarks();
    CCriterion criterion;
    // Set before the dialog opens, because the dialog has no control for this flag and hands it
    // back as it was.
    criterion.SetEnabled(true);
    if (!EditCriterion(criterion))
        return;
    m_working.AddCriterion(criterion);
    Refill();
}

void CFilterCriteriaPage::OnEdit()
{
    TakeCheckMarks();
    const QList<int> selected = SelectedCriteria();
    if (selected.isEmpty())
        return;
    // A copy is edited and assigned back by index, so a cancelled dialog leaves the working list
    // as it was.
    CCriterion criterion = m_working.GetCriterion(selected.front());
    if (!EditCriterion(criterion))
        return;
    m_working.GetCriterion(selected.front()) = criterion;
    Refill();
}

void CFilterCriteriaPage::OnCopy()
{
    TakeCheckMarks();
    const QList<int> selected = SelectedCriteria();
    if (selected.isEmpty())
        return;
    // The explicit CCriterion makes a separate object first, so the argument does not refer into
    // the list that is being extended.
    m_working.AddCriterion(CCriterion(m_working.GetCriterion(selected.front())));
    Refill();
    // The copy is the last criterion, but the view may show it elsewhere, so the loop looks for
    // the row that maps to it. Copying one of 3 criteria gives a count of 4 and looks for source
    // row 3.
    const int last = m_working.GetCriteriaCount() - 1;
    for (int row = 0; row < m_list->model()->rowCount(); ++row) {
        if (m_list->SourceRow(row) == last) {
            m_list->SelectItem(row, true);
            m_list->scrollTo(m_list->model()->index(row, 0));
        }
    }
}

void CFilterCriteriaPage::OnDelete()
{
    TakeCheckMarks();
    const QList<int> selected = SelectedCriteria();
    if (selected.isEmpty())
        return;
    if (m_context.boxes.ask(QStringLiteral("Delete"), QStringLiteral("Really delete these definitions ?"), {})
        != BoxAnswer::Yes)
        return;
    // Goes from the highest index down, since each removal shifts the later criteria. For 1 and 3,
    // removing 3 first leaves 1 valid; removing 1 first would move criterion 3 to index 2.
    for (auto it = selected.crbegin(); it != selected.crend(); ++it)
        m_working.RemoveCriterion(*it);
    Refill();
}

// Runs on each selection change and after Refill, which drops the selection. Edit and Copy need
// exactly one row because their handlers take only the first index, while Delete accepts several.
// The double click follows the state of the Edit button set here.
void CFilterCriteriaPage::UpdateButtons()
{
    const bool right = m_context.CanDefineFilters();
    const qsizetype selected = m_list->selectionModel()->selectedRows().size();
    m_new->setEnabled(right);
    m_edit->setEnabled(right && selected == 1);
    m_copy->setEnabled(right && selected == 1);
    m_delete->setEnabled(right && selected > 0);
}

} // namespace tw::alarms
