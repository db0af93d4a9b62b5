#include "agentlibs/support/openfiles/QuenraOpenFiles.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

#include "platform/posix/UniqueFd.h"
#include "testing/SharedLibrary.h"
#include "testing/TempFolder.h"

namespace quenra_open_files_test {

using List = int (*)(char**);
using FreeText = void (*)(char*);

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

} // namespace quenra_open_files_test
