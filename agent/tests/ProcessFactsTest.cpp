#include "agent/ProcessFacts.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace process_facts_test {

using tw::agent::processFactsOf;

// A child of this process in a session of its own, named `name` (as a
// Perl script names itself through $0), waiting to be killed.
class NamedChild {
public:
    explicit NamedChild(const std::string& name)
    {
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::setsid();
            ::prctl(PR_SET_NAME, name.c_str());
            ::close(ready[0]);
            const char byte = 1;
            (void)!::write(ready[1], &byte, 1);
            ::pause();
            ::_exit(0);
        }
        ::close(ready[1]);
        char byte = 0;
        m_named = m_pid > 0 && ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
    }
    ~NamedChild()
    {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
    NamedChild(const NamedChild&) = delete;
    NamedChild& operator=(const NamedChild&) = delete;

    pid_t pid() const { return m_pid; }
    bool named() const { return m_named; }

private:
    pid_t m_pid = -1;
    bool m_named = false;
};

// Whatever a process calls itself, its family is read from the fields after
// its name: before, a name holding a line end ended the stat line there, so
// such a process of a run went unseen and outlived the run where the agent
// looks for a run's processes through /proc.
TEST(ProcessFactsTest, TheFamilyIsReadWhateverTheNameHolds)
{
    for (const std::string name : { "plain", "two words", "a) S 1 1 1", "a\n) S 1 1 1", "x\n" }) {
        SCOPED_TRACE(name);
        const NamedChild child(name);
        ASSERT_TRUE(child.named());
        const auto facts = processFactsOf(child.pid());
        ASSERT_TRUE(facts.has_value());
        EXPECT_EQ(facts->pid, child.pid());
        EXPECT_EQ(facts->parent, ::getpid());
        EXPECT_EQ(facts->group, ::getpgid(child.pid()));
        EXPECT_EQ(facts->session, ::getsid(child.pid()));
        EXPECT_EQ(facts->session, child.pid());
    }
}

} // namespace process_facts_test
