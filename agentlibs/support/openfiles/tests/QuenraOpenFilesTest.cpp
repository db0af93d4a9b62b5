#include "agentlibs/support/openfiles/QuenraOpenFiles.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Sanitizers.h"
#include "platform/posix/UniqueFd.h"
#include "testing/LimitedChild.h"
#include "testing/SharedLibrary.h"
#include "testing/TempFolder.h"

namespace quenra_open_files_test {

using List = int (*)(char**);
using FreeText = void (*)(char*);

// One page of a file mapped for reading while the object lives.
class MappedFile {
public:
    explicit MappedFile(int fd)
        : m_page(mmap(nullptr, kPage, PROT_READ, MAP_PRIVATE, fd, 0))
    {
    }
    ~MappedFile()
    {
        if (m_page != MAP_FAILED)
            munmap(m_page, kPage);
    }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    bool isMapped() const { return m_page != MAP_FAILED; }

private:
    static constexpr std::size_t kPage = 4096;
    void* m_page;
};

class QuenraOpenFilesTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_library.isLoaded()) << m_library.error();
        freeText = m_library.entry<FreeText>("FreeOpenFilesString");
        ASSERT_NE(freeText, nullptr);
    }
    std::string List(const char* name, int expected = 1)
    {
        char* text = nullptr;
        EXPECT_EQ(m_library.entry<::quenra_open_files_test::List>(name)(&text), expected);
        const std::string copy = text != nullptr ? text : "(null)";
        freeText(text);
        return copy;
    }

    const tw::testsupport::SharedLibrary m_library { QUENRA_OPENFILES_LIBRARY };
    FreeText freeText = nullptr;
};

TEST_F(QuenraOpenFilesTest, ListsThisProcesssFileAndModules)
{
    const tw::testsupport::TempFolder folder("tw-open");
    folder.write("held", "x");
    const tw::UniqueFd held(open(folder.file("held").c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_TRUE(held.isValid());
    const std::string prefix = std::to_string(getpid()) + "\tQuenraOpenFiles\t";
    const std::string files = List("AllOpenFiles");
    EXPECT_NE(files.find(prefix + folder.file("held") + "\n"), std::string::npos);
    EXPECT_EQ(files.find("socket:["), std::string::npos);
    const std::string modules = List("AllOpenModules");
    std::string library = QUENRA_OPENFILES_LIBRARY;
    library += '\n';
    EXPECT_NE(modules.find(library), std::string::npos);
    EXPECT_EQ(List("AllOpenWindows"), "");
    freeText(nullptr);
}

// The name of this process set to `name` while the object lives.
class ProcessName {
public:
    explicit ProcessName(const char* name)
    {
        prctl(PR_GET_NAME, m_old);
        prctl(PR_SET_NAME, name);
    }
    ~ProcessName() { prctl(PR_SET_NAME, m_old); }
    ProcessName(const ProcessName&) = delete;
    ProcessName& operator=(const ProcessName&) = delete;

private:
    char m_old[17] {};
};

// A tab or line end in a process's name or a file's path is written as the
// kernel writes it in /proc/<pid>/maps ("\011", "\012"), so each entry
// stays one line of three fields: before, a file under a folder named
// "x\n1\tinit\t" added a line of process 1 holding /etc/shadow, and a name
// with a tab moved every path of its process into another field.
TEST_F(QuenraOpenFilesTest, TabsAndLineEndsStayInTheirField)
{
    const tw::testsupport::TempFolder folder("tw-open");
    folder.makeFolder("x\n1\tinit\t/etc");
    const std::string name = "x\n1\tinit\t/etc/shadow";
    folder.write(name, "x");
    const tw::UniqueFd held(open(folder.file(name).c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_TRUE(held.isValid());
    const MappedFile mapped(held.get());
    ASSERT_TRUE(mapped.isMapped());
    const ProcessName renamed("tab\there");
    const std::string line
        = std::to_string(getpid()) + "\ttab\\011here\t" + folder.file("x\\0121\\011init\\011/etc/shadow") + "\n";
    for (const char* list : { "AllOpenFiles", "AllOpenModules" }) {
        SCOPED_TRACE(list);
        const std::string text = List(list);
        EXPECT_NE(text.find(line), std::string::npos);
        EXPECT_EQ(text.find("\n1\tinit\t/etc/shadow"), std::string::npos);
    }
}

// A listing of more lines than memory can hold fails with no text, where
// the allocation failure was thrown out of the export and ended the calling
// process.
TEST_F(QuenraOpenFilesTest, AListingMemoryCannotHoldFails)
{
    if (tw::kAddressSanitizer)
        GTEST_SKIP() << "the address sanitizer's allocator ends the process where an allocation fails";
    // Files of paths near the longest, each held open and mapped: some
    // 3.5 MB of lines in either listing.
    const tw::testsupport::TempFolder folder("tw-open");
    std::string deep;
    for (int level = 0; level < 14; ++level)
        deep += std::string(250, 'd') + "/";
    folder.makeFolder(deep);
    std::vector<tw::UniqueFd> held;
    std::vector<std::unique_ptr<MappedFile>> mapped;
    for (int file = 0; file < 900; ++file) {
        const std::string name = deep + std::string(200, 'f') + std::to_string(file);
        folder.write(name, "x");
        held.emplace_back(open(folder.file(name).c_str(), O_RDONLY | O_CLOEXEC));
        ASSERT_TRUE(held.back().isValid());
        mapped.push_back(std::make_unique<MappedFile>(held.back().get()));
        ASSERT_TRUE(mapped.back()->isMapped());
    }
    for (const char* name : { "AllOpenFiles", "AllOpenModules" }) {
        SCOPED_TRACE(name);
        const auto list = m_library.entry<::quenra_open_files_test::List>(name);
        const std::optional<bool> failed = tw::testsupport::RunsWithAddressSpaceLimit(1 << 20, [&] {
            char* text = nullptr;
            return list(&text) == 0 && text == nullptr;
        });
        EXPECT_EQ(failed, std::optional<bool>(true));
    }
}

} // namespace quenra_open_files_test
