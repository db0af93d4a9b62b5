/*
 * Moves texts between the models of two views by removing an entry from one and inserting it into
 * the other, with the views' selection models as the only record of position. Most operations
 * fetch model and selected row first and return without a change when either is missing. Put
 * chooses the insertion row and returns it, and Select then marks that row, so a run of moves
 * lands in order.
 */
#include "console/ui/CListBoxPair.h"

#include "console/ui/core/EntriesModel.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

#include <algorithm>

namespace tw::ui {

CListBoxPair::CListBoxPair(QAbstractItemView* first, QAbstractItemView* second)
    : m_first(first)
    , m_second(second)
{
}

EntriesModel* CListBoxPair::Entries(const QAbstractItemView* list)
{
    // The cast gives null for a view with no model or with another kind, such as a proxy; callers
    // take that null as the sign to do nothing.
    return list != nullptr ? dynamic_cast<EntriesModel*>(list->model()) : nullptr;
}

int CListBoxPair::Selection(const QAbstractItemView* list)
{
    if (list == nullptr || list->selectionModel() == nullptr)
        return -1;
    const QModelIndexList selected = list->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void CListBoxPair::Select(QAbstractItemView* list, int row)
{
    if (list == nullptr || list->selectionModel() == nullptr)
        return;
    // Row -1, or one past the end, gives an invalid index and so clears the selection; callers
    // rely on this for emptied lists.
    const QModelIndex index = list->model()->index(row, 0);
    if (index.isValid())
        list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    else
        list->selectionModel()->clear();
}

int CListBoxPair::Put(EntriesModel& target, int after, const QString& text)
{
    // A sorted model decides the place itself, so the returned row must be used rather than after
    // + 1.
    if (after < 0 || target.IsSorted())
        return target.AddEntry(text);
    return target.InsertEntry(after + 1, text);
}

void CListBoxPair::MoveSelected(QAbstractItemView* source, QAbstractItemView* target)
{
    EntriesModel* from = Entries(source);
    EntriesModel* to = Entries(target);
    const int row = Selection(source);
    if (from == nullptr || to == nullptr || row < 0)
        return;
    // The text is read before the removal, after which the row holds another entry.
    const QString text = from->Entry(row);
    from->RemoveEntry(row);
    // The entry that moved is selected, not the first whose text begins
    // like it, so that Up and Down move the entry the user just moved.
    Select(target, Put(*to, Selection(target), text));
    // Removing row 4 of five entries leaves rows 0 to 3 and selects 3; removing the sole entry
    // gives min(0, -1) = -1, which clears the selection.
    Select(source, std::min(row, from->Count() - 1));
}

void CListBoxPair::MoveAll(QAbstractItemView* source, QAbstractItemView* target)
{
    EntriesModel* from = Entries(source);
    EntriesModel* to = Entries(target);
    if (from == nullptr || to == nullptr)
        return;
    const QStringList moved = from->Entries();
    from->SetEntries({});
    int after = Selection(target);
    // Each returned row is the anchor for the next entry: with row 1 selected in an unsorted
    // target, three entries go to rows 2, 3 and 4.
    for (const QString& text : moved)
        after = Put(*to, after, text);
    Select(target, after);
}

void CListBoxPair::MoveUp()
{
    EntriesModel* entries = Entries(m_second);
    const int row = Selection(m_second);
    // Covers both no selection (-1) and the top entry (0).
    if (entries == nullptr || row < 1)
        return;
    const QString text = entries->Entry(row);
    entries->RemoveEntry(row);
    Select(m_second, entries->InsertEntry(row - 1, text));
}

void CListBoxPair::MoveDown()
{
    EntriesModel* entries = Entries(m_second);
    const int row = Selection(m_second);
    if (entries == nullptr || entries->Count() < 2 || row < 0 || row == entries->Count() - 1)
        return;
    const QString text = entries->Entry(row);
    entries->RemoveEntry(row);
    // The row counts in the shortened list: moving row 1 of four leaves three entries, and
    // inserting at 2 puts it after its former neighbour. The test above excludes the last entry,
    // so row + 1 stays within range.
    Select(m_second, entries->InsertEntry(row + 1, text));
}

void CListBoxPair::AddToFirst(const QString& text)
{
    if (EntriesModel* entries = Entries(m_first))
        entries->AddEntry(text);
}

void CListBoxPair::AddToSecond(const QString& text)
{
    if (EntriesModel* entries = Entries(m_second))
        entries->AddEntry(text);
}

void CListBoxPair::GetEntries(QStringList& entries) const
{
    // Cleared first, so the caller gets an empty list even when the second view shows no
    // EntriesModel.
    entries.clear();
    if (const EntriesModel* second = Entries(m_second))
        entries = second->Entries();
}

// Each MoveSelected leaves the moved entry selected in the second list, so the next one goes in
// after it and an unsorted list follows the order of the texts. A text without a match is skipped.
// Painting is held back until the moves are done.
void CListBoxPair::SelectEntries(const QStringList& texts)
{
    EntriesModel* first = Entries(m_first);
    if (first == nullptr || Entries(m_second) == nullptr)
        return;
    m_first->setUpdatesEnabled(false);
    m_second->setUpdatesEnabled(false);
    MoveAll(m_second, m_first);
    for (const QString& text : texts) {
        const int row = first->FindString(-1, text);
        if (row >= 0) {
            Select(m_first, row);
            MoveSelected(m_first, m_second);
        }
    }
    m_first->setUpdatesEnabled(true);
    m_second->setUpdatesEnabled(true);
}

void CListBoxPair::EnableButton(int kind, QWidget* button) const
{
    // The range test relies on the kinds being numbered without gaps from SecondHasEntries to
    // CanMoveDown.
    if (button != nullptr && kind >= SecondHasEntries && kind <= CanMoveDown)
        button->setEnabled(ButtonEnabled(kind));
}

// The two move kinds use the same conditions as the guards in MoveUp and MoveDown, so a change to
// one side needs the same change to the other.
bool CListBoxPair::ButtonEnabled(int kind) const
{
    const EntriesModel* first = Entries(m_first);
    const EntriesModel* second = Entries(m_second);
    if (first == nullptr || second == nullptr)
        return false;
    const int selected = Selection(m_second);
    switch (kind) {
    case SecondHasEntries:
    case SecondHasEntriesToo:
        return second->Count() > 0;
    case FirstHasEntries:
        return first->Count() > 0;
    case FirstHasSelection:
        return Selection(m_first) >= 0;
    case SecondHasSelection:
        return selected >= 0;
    case CanMoveUp:
        return selected > 0;
    case CanMoveDown:
        return second->Count() > 1 && selected >= 0 && selected < second->Count() - 1;
    default:
        return false;
    }
}

} // namespace tw::ui
