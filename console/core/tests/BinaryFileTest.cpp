/*
 * Checks reading and writing byte ranges of a file at given offsets, with failures reported as a
 * false result and a message. Each test gets its own temporary folder, which goes away with the
 * fixture, so every file starts out absent and the first write creates it.
 */
#include "console/core/BinaryFile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace tw {
namespace binary_file_test {

class BinaryFileTest : public testing::Test {
protected:
    QTemporaryDir m_dir;
    // Built from m_dir, which must therefore stay declared before it.
    const QString m_file = m_dir.filePath(QStringLiteral("data.bin"));
    QString m_error;
};

TEST_F(BinaryFileTest, WritesAtAnOffsetWithoutTruncating)
{
    ASSERT_TRUE(WriteBinaryFile(m_file, "0123456789", 0, m_error));
    // The explicit size keeps the zero byte as data; bytes 4 to 6 are replaced and "789" stays.
    ASSERT_TRUE(WriteBinaryFile(m_file, QByteArray("ab\0", 3), 4, m_error));
    QFile file(m_file);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The literal is split because "\07" would otherwise be read as a single octal escape, leaving
    // 9 characters instead of 10.
    EXPECT_EQ(file.readAll(),
        QByteArray("0123ab\0"
                   "789",
            10));
}

TEST_F(BinaryFileTest, ReadsARangeAndStopsAtTheEnd)
{
    ASSERT_TRUE(WriteBinaryFile(m_file, "0123456789", 0, m_error));
    QByteArray buffer;
    // Goes in as the number of bytes wanted and comes back as the number read, so it is set again
    // before each call.
    qint64 length = 4;
    ASSERT_TRUE(ReadBinaryFile(m_file, buffer, 3, length, m_error));
    EXPECT_EQ(buffer, QByteArray("3456"));
    EXPECT_EQ(length, 4);

    length = qint64(1) << 40; // never allocated: the file holds 2 more bytes
    ASSERT_TRUE(ReadBinaryFile(m_file, buffer, 8, length, m_error));
    EXPECT_EQ(buffer, QByteArray("89"));
    EXPECT_EQ(length, 2);

    length = 5;
    // Starting past the end is no error: the call succeeds with nothing read.
    ASSERT_TRUE(ReadBinaryFile(m_file, buffer, 20, length, m_error));
    EXPECT_EQ(length, 0);
}

TEST_F(BinaryFileTest, FailuresGiveTheSystemsMessage)
{
    QByteArray buffer;
    qint64 length = 4;
    EXPECT_FALSE(ReadBinaryFile(m_dir.filePath(QStringLiteral("absent")), buffer, 0, length, m_error));
    EXPECT_EQ(m_error, QStringLiteral("No such file or directory"));
    // Missing parent folders are not created.
    EXPECT_FALSE(WriteBinaryFile(m_dir.filePath(QStringLiteral("no/such/folder")), "x", 0, m_error));
    EXPECT_EQ(m_error, QStringLiteral("No such file or directory"));
    EXPECT_FALSE(WriteBinaryFile(m_file, "x", -1, m_error));
    EXPECT_EQ(m_error, QStringLiteral("Invalid argument"));
}

} // namespace binary_file_test
} // namespace tw
