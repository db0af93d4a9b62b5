// GoogleTest comes before perl.h, whose macros would break it.
#include <gtest/gtest.h>

#include "agentmodule/src/perl/CallFrame.h"

#include "agentmodule/src/perl/tests/EmbeddedPerl.h"

#include <new>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace tw::quenra {
namespace call_frame_test {

std::size_t tableIndex(std::string_view name)
{
    return static_cast<std::size_t>(FindUsage(name) - UsageTable().data());
}

XS_INTERNAL(takesHash)
{
    dXSARGS;
    const CallFrame frame(aTHX_ cv, ax, items);
    frame.Hash(0);
    frame.Finish();
    XSRETURN_YES;
}

XS_INTERNAL(takesArrayAndOutput)
{
    dXSARGS;
    const CallFrame frame(aTHX_ cv, ax, items);
    frame.Array(0);
    frame.Outputs({ 1 });
    sv_setpvs(ST(1), "set");
    frame.Finish();
    XSRETURN_YES;
}

// Forks inside its call; the child makes a call of its own (a hang ends at
// its alarm) and the wait status of the child is the result.
XS_INTERNAL(forksInsideTheCall)
{
    dXSARGS;
    const CallFrame frame(aTHX_ cv, ax, items);
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(10);
        EnterModuleLock(aTHX);
        LEAVE;
        ::_exit(0);
    }
    int status = -1;
    if (child > 0)
        ::waitpid(child, &status, 0);
    frame.Finish();
    XSRETURN_IV(status);
}

// Lets out the C++ exception its argument names.
XS_INTERNAL(throwsInsideTheCall)
{
    dXSARGS;
    const CallFrame frame(aTHX_ cv, ax, items);
    const std::string kind = SvPV_nolen(ST(0));
    if (kind == "memory")
        throw std::bad_alloc();
    if (kind == "length")
        throw std::length_error("basic_string::_M_create");
    throw std::runtime_error("the reason");
}

// Binds the test's functions under the usage entries of real names.
void registerFunctions(pTHX)
{
    CallFrame::Bind(aTHX_ newXS("T::hash", takesHash, __FILE__), tableIndex("GetAllSharedResources"));
    CallFrame::Bind(aTHX_ newXS("T::array", takesArrayAndOutput, __FILE__), tableIndex("GetAllTerminalServerSessions"));
    CallFrame::Bind(aTHX_ newXS("T::forks", forksInsideTheCall, __FILE__), tableIndex("Hello"));
    CallFrame::Bind(aTHX_ newXS("T::throws", throwsInsideTheCall, __FILE__), tableIndex("WTSCheckSupport"));
}

class CallFrameTest : public ::testing::Test {
protected:
    void SetUp() override { registerFunctions(perl.Interpreter()); }

    testing::EmbeddedPerl perl;
};

// A call from a thread and interpreter of its own, which dies with
// "proceeded" once it has taken the lock.
std::string callFromAnotherThread(const testing::EmbeddedPerl& perl)
{
    std::string other;
    std::thread thread([&] {
        testing::EmbeddedPerl second;
        registerFunctions(second.Interpreter());
        other = second.Run("T::hash({}); die 'proceeded'");
    });
    thread.join();
    PERL_SET_CONTEXT(perl.Interpreter());
    return other;
}

TEST_F(CallFrameTest, AWrongCountOrANonReferenceDiesWithTheUsageText)
{
    const std::string hashUsage = "Usage: Quenra::GetAllSharedResources(shareRef) at (eval ";
    // A restricted or read-only hash could not take the results.
    for (const char* call : { "T::hash()", "T::hash({}, 1)", "T::hash(1)", "T::hash([])", "T::hash(undef)",
             "my %h = (a => 1); Internals::SvREADONLY(%h, 1); T::hash(\\%h)" })
        EXPECT_EQ(perl.Run(call).rfind(hashUsage, 0), 0u) << call;
    EXPECT_EQ(perl.Run("T::hash({})"), "");

    const std::string arrayUsage = "Usage: Quenra::GetAllTerminalServerSessions(data, error) at (eval ";
    for (const char* call : { "T::array({}, my $e)", "T::array('x', my $e)", "T::array([])" })
        EXPECT_EQ(perl.Run(call).rfind(arrayUsage, 0), 0u) << call;
    EXPECT_EQ(perl.Run("T::array([], our $e); die $e").rfind("set at", 0), 0u);
}

TEST_F(CallFrameTest, AReadOnlyOutputDiesBeforeTheWork)
{
    EXPECT_EQ(perl.Run("T::array([], 'constant')").rfind("Modification of a read-only value attempted", 0), 0u);
}

TEST_F(CallFrameTest, ACallThatDiesLeavesTheLockToOtherThreads)
{
    ASSERT_NE(perl.Run("T::hash(1)"), "");
    const std::string other = callFromAnotherThread(perl);
    EXPECT_EQ(other.rfind("proceeded", 0), 0u) << other;
}

// A C++ exception that leaves a function dies with its reason, which the
// script can catch, and leaves the lock to other threads: before, it ended
// the interpreter's process on its way through Perl's frames.
TEST_F(CallFrameTest, AnExceptionLeavingAFunctionDiesWithItsReason)
{
    const std::pair<const char*, const char*> cases[] = {
        { "T::throws('memory')", "Out of memory at (eval " },
        { "T::throws('length')", "Out of memory at (eval " },
        { "T::throws('other')", "the reason at (eval " },
    };
    for (const auto& [call, death] : cases)
        EXPECT_EQ(perl.Run(call).rfind(death, 0), 0u) << call;
    const std::string other = callFromAnotherThread(perl);
    EXPECT_EQ(other.rfind("proceeded", 0), 0u) << other;
}

// A fork from inside a call, on the thread that holds the lock, leaves the
// child a lock it can take again, and the parent's lock free once the call
// has returned.
TEST_F(CallFrameTest, AForkInsideACallLeavesBothProcessesAUsableLock)
{
    EXPECT_EQ(perl.Run("our $status = T::forks()"), "");
    EXPECT_EQ(perl.Variable("main::status"), "0");
    const std::string other = callFromAnotherThread(perl);
    EXPECT_EQ(other.rfind("proceeded", 0), 0u) << other;
}

} // namespace call_frame_test
} // namespace tw::quenra
