#pragma once
// A dialog's resize table: which controls grow and move, and by how much,
// when the dialog's size changes.
//
// Each entry names a control and four modes (width, height, x-move, y-move):
// 0 unchanged, 1 half of the change, 2 the whole change. The change is one
// more than the growth of the client area beyond the reference rectangle, so
// it is 1 at the size the rectangles were taken at: a control that takes the
// whole change is one pixel larger or lower than in its template. Halves are
// truncated toward zero. Property pages add thirds: a size mode of 4 takes a
// third of the change and 5 two thirds; a move mode of 6 a third and 7 two
// thirds (two thirds multiply first, then truncate). Pure: the dialog
// captures and places the controls.

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>
#include <optional>

namespace tw::ui {

struct ResizeEntry {
    qint32 controlId;
    qint32 widthMode;
    qint32 heightMode;
    qint32 xMoveMode;
    qint32 yMoveMode;
};

struct ResizeItem {
    ResizeEntry entry;
    QRect rect; // the control's rectangle relative to the reference rectangle's top-left
    QSize border; // window size less client size of the control (kept, not used here)
};

// What happens to one control: a new size, a new position (client
// coordinates), both or neither.
struct ResizePlacement {
    std::optional<QSize> size;
    std::optional<QPoint> position;
};

class ResizeTable {
public:
    // The fractions a table knows: halves and the whole change, or thirds too.
    enum class Fractions { Halves, Thirds };

    // Replaces the table; modes are kept as given.
    void SetEntries(const ResizeEntry* entries, int count);
    // Replaces the table; each non-zero mode becomes 2.
    void SetEntriesFlags(const ResizeEntry* entries, int count);

    const QList<ResizeItem>& items() const { return m_items; }
    bool contains(int controlId) const;

    // Takes each control's rectangle (relative to the reference) and border
    // through lookup; a control lookup does not find keeps its old values.
    using Lookup = std::function<std::optional<std::pair<QRect, QSize>>(int controlId)>;
    void Capture(const Lookup& lookup);

    // The change shared out for a client size: (cx - reference width + 1,
    // cy + cyTopNonClient - reference height + 1).
    static QSize Delta(QSize client, QSize reference, int cyTopNonClient);
    // The part of a change a mode takes (halves and the whole change).
    static int Share(int delta, int mode);
    // The part of a change a size mode and a move mode take.
    static int SizeShare(int delta, int mode, Fractions fractions);
    static int MoveShare(int delta, int mode, Fractions fractions);
    // Where one control goes for a change.
    static ResizePlacement Place(
        const ResizeItem& item, QSize delta, int cyTopNonClient, Fractions fractions = Fractions::Halves);

private:
    QList<ResizeItem> m_items;
};

} // namespace tw::ui
