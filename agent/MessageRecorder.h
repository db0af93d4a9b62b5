#pragma once
// Record mode: every message the agent receives or sends (its field dump) and
// every script file it stores is written to a folder, one file each, named
// "<sequence>-c<connection>-in-<opcode>.txt", "...-out-<opcode>.txt" and
// "<sequence>-c<connection>-file-<file name>", the sequence going on after
// the highest one already in the folder (an earlier run's, or another
// agent's recording there), so that no record is lost or written over. The
// sequence is at least six digits and 64-bit, so it never starts again below
// the folder's records. The folder is created with mode 0700 and the files
// with mode 0600. A record that cannot be written (a full disk) is removed
// and told in the agent's log with its name and cause; the message goes on.
// Thread-safe; with no folder configured every call does nothing.

#include "base/Result.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace tw::net {
class CAgentMessage;
}

namespace tw::agent {

class AgentLog;

class MessageRecorder {
public:
    // `folder` empty: record mode off. `log` outlives the recorder.
    MessageRecorder(std::string folder, AgentLog& log);

    bool IsOn() const { return !m_folder.empty(); }
    // Creates the folder when record mode is on; an error when the name holds
    // a link or a folder of another user.
    Status Prepare();

    // Writes the dump of a parsed message (a reply before it is sent).
    void RecordMessage(std::uint32_t connection, bool received, net::CAgentMessage& message);
    void RecordFile(std::uint32_t connection, const std::string& name, const std::vector<std::string>& lines);

private:
    // Raises the sequence to the highest number of the folder's files.
    void numberOnAfterFolder();
    // Writes the file "<next sequence><nameTail>".
    void write(const std::string& nameTail, const std::vector<std::string>& lines);

    std::string m_folder;
    AgentLog& m_log;
    std::atomic<std::uint64_t> m_sequence { 0 };
};

} // namespace tw::agent
