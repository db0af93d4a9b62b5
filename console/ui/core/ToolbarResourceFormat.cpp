/*
 * Reads a toolbar resource in one pass, checking the size before each group of words is read, and
 * returns either a full record or an error.
 */
#include "console/ui/core/ToolbarResourceFormat.h"

namespace tw::ui {
namespace {

constexpr int kHeaderWords = 4;
constexpr int kVersion = 1;

// The little-endian word at `index`, read byte by byte: the caller has
// checked the length.
int wordAt(const QByteArray& bytes, int index)
{
    // Without quint8 a byte of 0x80 or more could be sign-extended where char is signed; the
    // result lies in 0 to 65535.
    return quint8(bytes[2 * index]) | quint8(bytes[2 * index + 1]) << 8;
}

} // namespace

Result<ToolbarLayoutRecord> ParseToolbarResource(const QByteArray& bytes)
{
    if (bytes.size() < 2 * kHeaderWords)
        return Status::error("toolbar resource too short");
    if (wordAt(bytes, 0) != kVersion)
        return Status::error("toolbar resource of an unknown version");
    const int count = wordAt(bytes, 3);
    // An exact match: 3 items need 2 * (4 + 3) = 14 bytes, and 8 bytes with a count of 0 give an
    // empty command list.
    if (bytes.size() != 2 * (kHeaderWords + count))
        return Status::error("toolbar resource length does not match its item count");
    ToolbarLayoutRecord record;
    record.buttonSize = QSize(wordAt(bytes, 1), wordAt(bytes, 2));
    if (record.buttonSize.isEmpty())
        return Status::error("toolbar resource with empty buttons");
    record.commands.reserve(count);
    for (int i = 0; i < count; ++i)
        record.commands.append(wordAt(bytes, kHeaderWords + i));
    return record;
}

} // namespace tw::ui
