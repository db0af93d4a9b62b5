/*
 * Feeds ParseToolbarResource hand-built arrays of little-endian 16-bit words. A well-formed record
 * has to yield its button size and command list, and five malformed ones have to yield an empty
 * result.
 */
#include "console/ui/core/ToolbarResourceFormat.h"

#include <QtEndian>

#include <gtest/gtest.h>

namespace toolbar_resource_format_test {

using namespace tw::ui;

QByteArray words(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (int value : values) {
        char word[2];
        qToLittleEndian<quint16>(quint16(value), word);
        bytes.append(word, 2);
    }
    return bytes;
}

TEST(ToolbarResourceFormat, ReadsSizeAndCommands)
{
    // Word order is version 1, width 16, height 15, count 4, then the four ids. The 0 among them
    // stays in the list as an entry of its own.
    const auto record = ParseToolbarResource(words({ 1, 16, 15, 4, 32920, 0, 32919, 57600 }));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->buttonSize, QSize(16, 15));
    EXPECT_EQ(record->commands, (QList<int> { 32920, 0, 32919, 57600 }));
}

TEST(ToolbarResourceFormat, RefusesDamagedFiles)
{
    const QByteArray damaged[] = {
        words({ 1, 16, 16 }), // no count
        words({ 2, 16, 16, 1, 100 }), // unknown version
        words({ 1, 16, 16, 3, 100, 101 }), // fewer ids than counted
        words({ 1, 16, 16, 1, 100, 101 }), // more
        words({ 1, 0, 16, 1, 100 }), // buttons of no width
    };
    for (const QByteArray& bytes : damaged)
        EXPECT_FALSE(ParseToolbarResource(bytes)) << bytes.toHex().constData();
}

} // namespace toolbar_resource_format_test
