#pragma once
// CDroppedLines: what one drop on a CDropLinesTarget delivered, carried by
// its "RegisteredMessage::DropLines" event, which owns it.

#include "console/messages/MessageRecord.h"

#include <QStringList>

#include <cstdint>

namespace tw::tools {

class CDroppedLines final : public shell::MessageRecord {
public:
    static constexpr std::uint32_t kCopy = 1;
    static constexpr std::uint32_t kMove = 2;

    CDroppedLines(std::uint32_t dropEffect, QStringList lines)
        : m_dropEffect(dropEffect)
        , m_lines(std::move(lines))
    {
    }

    // kCopy or kMove.
    std::uint32_t GetDropEffect() const { return m_dropEffect; }
    // The dropped lines, possibly none.
    const QStringList& GetLines() const { return m_lines; }

private:
    std::uint32_t m_dropEffect;
    QStringList m_lines;
};

} // namespace tw::tools
