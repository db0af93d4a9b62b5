#pragma once
// A FIFO that no program writes to, for tests of code that opens a path to
// read it: such an open waits for a writer, for ever unless one comes.

#include <chrono>
#include <functional>
#include <string>

namespace tw::testsupport {

class WriterlessFifo {
public:
    // Makes the FIFO at `path`; made() tells whether it could.
    explicit WriterlessFifo(std::string path);

    bool made() const { return m_made; }
    const std::string& path() const { return m_path; }

    // Runs `read` on a thread of its own and tells whether it returned
    // within `limit`. A read still waiting then is let go by writers that
    // open the FIFO and close it again, so it has returned either way.
    bool ReturnsUnaided(const std::function<void()>& read, std::chrono::milliseconds limit) const;
    // Runs `read` on the calling thread (for code of the user interface)
    // while another thread lets go any read that opens the FIFO; true when
    // `read` opened it at no time.
    bool NeverOpenedBy(const std::function<void()>& read) const;

private:
    std::string m_path;
    bool m_made = false;
};

} // namespace tw::testsupport
