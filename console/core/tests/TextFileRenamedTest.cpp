// Another writer puts a new file in place by rename just after an append
// opened the old one: the append goes to the file the name leads to, never
// to the old one, which no one reads again. A watch of the file's opens makes
// the rename land in that moment every run.

#include "console/core/TextFile.h"

#include "console/core/tests/OpenPermissions.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <cstdio>

namespace tw {
namespace text_file_renamed_test {

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

TEST(TextFileRenamedTest, AnAppendReachesTheFileThatReplacedTheOneItOpened)
{
    QTemporaryDir folder;
    const QString name = folder.filePath(QStringLiteral("appended.txt"));
    const QString replacement = folder.filePath(QStringLiteral("replacement.tmp"));
    writeBytes(name, "old\r\n");
    writeBytes(replacement, "new\r\n");
    std::atomic<bool> replaced = false;
    // Only the old file is watched: the rename, at its first open, is the
    // other writer's last step.
    test::OpenPermissions watch(name, test::OpenPermissions::Scope::File, [&](int) {
        if (!replaced)
            replaced
                = std::rename(QFile::encodeName(replacement).constData(), QFile::encodeName(name).constData()) == 0;
        return false;
    });
    if (!watch.watching())
        GTEST_SKIP() << "no fanotify permission events here";

    ASSERT_TRUE(CTextFile(name).WriteEx({ QStringLiteral("appended") }, kUtf8, false, true));

    ASSERT_TRUE(replaced);
    QStringList lines;
    ASSERT_TRUE(CTextFile(name).Read(lines, false, true));
    EXPECT_EQ(lines, (QStringList { QStringLiteral("new"), QStringLiteral("appended") }));
}

} // namespace text_file_renamed_test
} // namespace tw
