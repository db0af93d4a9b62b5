/*
 * Checks how the Perl command is picked out of a batch script's lines and which switches it may
 * carry. FindPerlCommand splits the first matching line into flags, script and the two redirection
 * targets; CheckPerlFlags then judges a list of flags by itself.
 */
#include "agent/PerlCommand.h"

#include <gtest/gtest.h>

namespace tw::agent {
namespace perl_command_test {

TEST(PerlCommandTest, TheFirstQuenraPerlLineIsTakenApart)
{
    // The quoted ECHO line mentions the command but does not start with it, so index 2 is the
    // match, despite its lower case; the later b.pl line is ignored.
    const auto command = FindPerlCommand({ "ECHO OFF", "ECHO \"QuenraPerl  a.pl 1> o.txt 2> e.txt\"",
        "quenraperl -w -T a.pl 1> o.txt 2> e.txt", "QuenraPerl b.pl 1> x 2> y" });
    ASSERT_TRUE(command) << command.status().message();
    EXPECT_EQ(command->flags, (std::vector<std::string> { "-w", "-T" }));
    EXPECT_EQ(command->script, "a.pl");
    EXPECT_EQ(command->output, "o.txt");
    EXPECT_EQ(command->errors, "e.txt");
    EXPECT_EQ(command->line, 2u);
}

TEST(PerlCommandTest, TheGeneratedLineWithoutFlagsHasTwoBlanks)
{
    const auto command = FindPerlCommand({ "QuenraPerl  s.pl 1> o 2> e" });
    ASSERT_TRUE(command);
    EXPECT_TRUE(command->flags.empty());
    EXPECT_EQ(command->script, "s.pl");
}

TEST(PerlCommandTest, LinesThatAreNotTheCommandAreRefused)
{
    EXPECT_FALSE(FindPerlCommand({ "ECHO OFF", "perl s.pl" }));
    // Both redirections must be there, and the one for output must be spelled "1>".
    EXPECT_FALSE(FindPerlCommand({ "QuenraPerl s.pl > o 2> e" }));
    EXPECT_FALSE(FindPerlCommand({ "QuenraPerl s.pl 1> o" }));
}

struct FlagCase {
    std::vector<std::string> flags;
    bool allowed;
};

class PerlFlagsTest : public ::testing::TestWithParam<FlagCase> { };

TEST_P(PerlFlagsTest, OnlySwitchesWithoutModuleOrProgramLettersPass)
{
    EXPECT_EQ(CheckPerlFlags(GetParam().flags).isOk(), GetParam().allowed);
}

// Letters are checked inside a cluster too: "-wIlib" starts with the allowed w but is refused for
// its I. An empty list passes, while a bare "-" or "--" does not.
INSTANTIATE_TEST_SUITE_P(Flags, PerlFlagsTest,
    ::testing::Values(FlagCase { {}, true }, FlagCase { { "-w" }, true },
        FlagCase { { "-w", "-T", "-l", "-CS" }, true }, FlagCase { { "-I/tmp" }, false },
        FlagCase { { "-Mstrict" }, false }, FlagCase { { "-mPOSIX" }, false }, FlagCase { { "-e", "print 1" }, false },
        FlagCase { { "-E" }, false }, FlagCase { { "-x" }, false }, FlagCase { { "-d:Trace" }, false },
        FlagCase { { "-wIlib" }, false }, FlagCase { { "-lMPOSIX" }, false }, FlagCase { { "other.pl" }, false },
        FlagCase { { "-" }, false }, FlagCase { { "--" }, false }, FlagCase { { "-F," }, false },
        FlagCase { { "-waF:" }, false }));

} // namespace perl_command_test
} // namespace tw::agent
