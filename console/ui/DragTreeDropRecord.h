#pragma once
// The record of a drop on a CDragTreeCtrl: the dragged item and the item it
// was dropped on, in that order. It travels in the registered message the
// tree's owner chose and is owned by that message's event until the
// receiver's handler takes it (shell/MessageMap.h), so it is freed exactly
// once, also when the receiver has gone. The items are persistent indexes:
// they stay valid, or become invalid, as the tree changes meanwhile.

#include "console/messages/MessageRecord.h"

#include <QPersistentModelIndex>

namespace tw::ui {

class DragTreeDropRecord final : public shell::MessageRecord {
public:
    DragTreeDropRecord(const QPersistentModelIndex& dragged, const QPersistentModelIndex& target)
        : m_dragged(dragged)
        , m_target(target)
    {
    }

    const QPersistentModelIndex& DraggedItem() const { return m_dragged; }
    const QPersistentModelIndex& DropTarget() const { return m_target; }

private:
    QPersistentModelIndex m_dragged;
    QPersistentModelIndex m_target;
};

} // namespace tw::ui
