#pragma once
// The pids of a list the kernel writes as decimal numbers separated by white
// space (a control group's cgroup.procs, /proc/<pid>/task/<tid>/children),
// read in pieces as they come. Only a pid > 0 is given out: the kernel lists
// 0 for a member outside the reader's PID namespace, and kill() takes 0 for
// the caller's own process group and a negative pid for a group or every
// process. A word that is not wholly digits, or past the largest pid the
// kernel gives (PID_MAX_LIMIT, 2^22), is skipped whole.
//
// Header only and without the C library: the run keeper (RunKeeperMain.cpp)
// links none. One object per list, used by one thread.

namespace tw::agent {

class ListedPids {
public:
    static constexpr long kLargestPid = 1L << 22;

    // `each(long pid)` for every pid of a whole list of `length` bytes.
    template <class Each> static void ForEachIn(const char* text, long length, Each&& each)
    {
        ListedPids pids;
        pids.Feed(text, length, each);
        pids.Finish(each);
    }

    // Reads `length` bytes of the list; `each(long pid)` for every pid that
    // a white space ends in them.
    template <class Each> void Feed(const char* text, long length, Each&& each)
    {
        for (long i = 0; i < length; ++i) {
            const char c = text[i];
            if (c == ' ' || c == '\n' || c == '\t' || c == '\r') {
                Finish(each);
            } else if (c >= '0' && c <= '9' && !m_refused) {
                m_value = m_value * 10 + (c - '0');
                m_inWord = true;
                m_refused = m_value > kLargestPid;
            } else {
                m_inWord = true;
                m_refused = true;
            }
        }
    }

    // The end of the list: `each` for the pid its last word holds, if any.
    template <class Each> void Finish(Each&& each)
    {
        if (m_inWord && !m_refused && m_value > 0)
            each(m_value);
        m_value = 0;
        m_inWord = false;
        m_refused = false;
    }

private:
    long m_value = 0;
    bool m_inWord = false;
    bool m_refused = false;
};

} // namespace tw::agent
