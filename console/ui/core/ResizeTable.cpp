/*
 * Computes how a dialog's controls grow and move. The entries are set first, then Capture records
 * the rectangles; on a resize, Delta gives the change and Place applies each entry's modes to it.
 * Setting entries again clears the rectangles, so Capture must follow.
 */
#include "console/ui/core/ResizeTable.h"

namespace tw::ui {

void ResizeTable::SetEntries(const ResizeEntry* entries, int count)
{
    m_items.clear();
    for (int i = 0; i < count; ++i)
        m_items.append({ entries[i], QRect(), QSize() });
}

void ResizeTable::SetEntriesFlags(const ResizeEntry* entries, int count)
{
    const auto flag = [](qint32 mode) { return mode != 0 ? 2 : 0; };
    m_items.clear();
    for (int i = 0; i < count; ++i) {
        const ResizeEntry& e = entries[i];
        m_items.append({ { e.controlId, flag(e.widthMode), flag(e.heightMode), flag(e.xMoveMode), flag(e.yMoveMode) },
            QRect(), QSize() });
    }
}

bool ResizeTable::contains(int controlId) const
{
    for (const ResizeItem& item : m_items) {
        if (item.entry.controlId == controlId)
            return true;
    }
    return false;
}

void ResizeTable::Capture(const Lookup& lookup)
{
    for (ResizeItem& item : m_items) {
        if (const auto found = lookup(item.entry.controlId)) {
            item.rect = found->first;
            item.border = found->second;
        }
    }
}

QSize ResizeTable::Delta(QSize client, QSize reference, int cyTopNonClient)
{
    // A reference of 200 x 100 and a client area of 250 x 100 with no top non-client height give
    // (51, 1).
    return { client.width() - reference.width() + 1, client.height() + cyTopNonClient - reference.height() + 1 };
}

int ResizeTable::Share(int delta, int mode)
{
    switch (mode) {
    case 1:
        return delta / 2;
    case 2:
        return delta;
    default:
        return 0;
    }
}

namespace {

// A third or two thirds of a change, truncated toward zero.
int thirds(int delta, int count)
{
    // Multiplying first keeps precision: two thirds of 50 is 100 / 3 = 33, while 2 * (50 / 3)
    // would be 32.
    return count * delta / 3;
}

} // namespace

int ResizeTable::SizeShare(int delta, int mode, Fractions fractions)
{
    // Modes 4 and 5 become counts 1 and 2. With Halves they fall through to Share, which gives 0.
    if (fractions == Fractions::Thirds && (mode == 4 || mode == 5))
        return thirds(delta, mode - 3);
    return Share(delta, mode);
}

int ResizeTable::MoveShare(int delta, int mode, Fractions fractions)
{
    if (fractions == Fractions::Thirds && (mode == 6 || mode == 7))
        return thirds(delta, mode - 5);
    return Share(delta, mode);
}

ResizePlacement ResizeTable::Place(const ResizeItem& item, QSize delta, int cyTopNonClient, Fractions fractions)
{
    const ResizeEntry& e = item.entry;
    ResizePlacement placement;
    // One non-zero mode is enough to set the whole size; the other dimension then keeps its
    // captured value.
    if (e.widthMode != 0 || e.heightMode != 0) {
        placement.size = QSize(item.rect.width() + SizeShare(delta.width(), e.widthMode, fractions),
            item.rect.height() + SizeShare(delta.height(), e.heightMode, fractions));
    }
    if (e.xMoveMode != 0 || e.yMoveMode != 0) {
        // Subtracting cyTopNonClient turns the captured top into client coordinates: top 60,
        // height 20 and a whole change of 51 give 91.
        placement.position = QPoint(item.rect.left() + MoveShare(delta.width(), e.xMoveMode, fractions),
            item.rect.top() - cyTopNonClient + MoveShare(delta.height(), e.yMoveMode, fractions));
    }
    return placement;
}

} // namespace tw::ui
