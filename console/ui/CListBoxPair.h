#pragma once
// CListBoxPair: the engine behind a dialog's pair of lists, the entries
// available and the entries chosen, with buttons that move the selected
// entry or all entries from one list to the other and buttons that move the
// second list's selected entry up and down. Each list is a single-selection
// view over an EntriesModel; a sorted model (EntriesModel::SetSorted) takes
// entries in sorted order. The dialog owns the lists, which must outlive
// the pair, routes its buttons to the pair and asks it which buttons to
// enable. A list that does not show an EntriesModel is left as it is.
// UI thread only.

#include <QStringList>

class QAbstractItemView;
class QWidget;

namespace tw::ui {

class EntriesModel;

class CListBoxPair {
public:
    // Buttons of the dialogs that use the pair.
    enum { IDC_TO_FIRST = 1006, IDC_ALL_TO_FIRST = 1007, IDC_TO_SECOND = 1008, IDC_ALL_TO_SECOND = 1057 };
    // Kinds of EnableButton.
    enum ButtonKind {
        SecondHasEntries = 0,
        FirstHasEntries = 1,
        FirstHasSelection = 2,
        SecondHasEntriesToo = 3,
        SecondHasSelection = 4,
        CanMoveUp = 5,
        CanMoveDown = 6,
    };

    CListBoxPair(QAbstractItemView* first, QAbstractItemView* second);

    // Moves the source's selected entry to the target: sorted in, or after
    // the target's selection (appended without one), and selected there;
    // the source selects the entry that took its place (or its new last).
    void MoveSelected(QAbstractItemView* source, QAbstractItemView* target);
    // Moves every entry of the source the same way; in an unsorted target
    // they keep the source's order. The source ends empty.
    void MoveAll(QAbstractItemView* source, QAbstractItemView* target);
    void MoveSelectedToFirst() { MoveSelected(m_second, m_first); }
    void MoveAllToFirst() { MoveAll(m_second, m_first); }
    void MoveSelectedToSecond() { MoveSelected(m_first, m_second); }
    void MoveAllToSecond() { MoveAll(m_first, m_second); }
    // The second list's selected entry one place up or down, staying
    // selected; nothing at the ends or without a selection.
    void MoveUp();
    void MoveDown();
    void AddToFirst(const QString& text);
    void AddToSecond(const QString& text);
    // Every entry of the second list, top to bottom; the array is emptied first.
    void GetEntries(QStringList& entries) const;
    // Moves everything back to the first list, then each text in order to
    // the second: the first list's entry equal to it (case ignored), or else
    // the first that begins with it.
    void SelectEntries(const QStringList& texts);
    // Enables the button by the kind (see ButtonKind); another kind changes nothing.
    void EnableButton(int kind, QWidget* button) const;
    // Whether EnableButton enables a button of that kind.
    bool ButtonEnabled(int kind) const;

    // The selected row of a list, or -1; selecting row -1 clears the selection.
    static int Selection(const QAbstractItemView* list);
    static void Select(QAbstractItemView* list, int row);

private:
    static EntriesModel* Entries(const QAbstractItemView* list);
    // Puts the text into the target after `after` (-1: at the end) or
    // sorted in; the row it went to.
    static int Put(EntriesModel& target, int after, const QString& text);

    QAbstractItemView* m_first;
    QAbstractItemView* m_second;
};

} // namespace tw::ui
