/*
 * Turns messages and stored scripts into numbered files. Both record calls only build a name tail
 * and lines; write takes the next number from the shared atomic sequence and creates the file.
 * Prepare comes first, since it makes and checks the folder and moves the sequence past the files
 * already there. A failed write goes to the log and is not returned to the caller.
 */
#include "agent/MessageRecorder.h"

#include "agent/AgentLog.h"
#include "agent/WriteAll.h"
#include "common/net/AgentMessage.h"
#include "common/text/Format.h"
#include "platform/posix/UniqueFd.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>

namespace tw::agent {

MessageRecorder::MessageRecorder(std::string folder, AgentLog& log)
    : m_folder(std::move(folder))
    , m_log(log)
{
}

Status MessageRecorder::Prepare()
{
    if (!IsOn())
        return Status::ok();
    // An existing name passes here and is judged by the lstat below, which sees a link itself and
    // not its target.
    if (::mkdir(m_folder.c_str(), 0700) != 0 && errno != EEXIST)
        return Status::error("Cannot create the record folder " + m_folder + ": " + std::strerror(errno), errno);
    // In a shared folder the name may hold another user's link or folder.
    struct stat facts { };
    if (::lstat(m_folder.c_str(), &facts) != 0 || !S_ISDIR(facts.st_mode) || facts.st_uid != ::geteuid())
        return Status::error("The record folder " + m_folder + " is not a folder of this user");
    numberOnAfterFolder();
    return Status::ok();
}

void MessageRecorder::RecordMessage(std::uint32_t connection, bool received, net::CAgentMessage& message)
{
    if (!IsOn())
        return;
    const std::uint32_t opcode = message.GetOpcode();
    write(text::FormatText("-c%u-%s-%02u.txt", connection, received ? "in" : "out", opcode), message.Dump());
}

void MessageRecorder::RecordFile(
    std::uint32_t connection, const std::string& name, const std::vector<std::string>& lines)
{
    if (IsOn())
        write(text::FormatText("-c%u-file-%s", connection, name.c_str()), lines);
}

void MessageRecorder::numberOnAfterFolder()
{
    std::uint64_t highest = 0;
    std::error_code failed;
    // The error_code forms do not throw; a folder that cannot be read further ends the scan with
    // the highest number found so far.
    for (std::filesystem::directory_iterator entry(m_folder, failed), end; !failed && entry != end;
         entry.increment(failed)) {
        const std::string name = entry->path().filename().string();
        std::uint64_t number = 0;
        const auto [next, error] = std::from_chars(name.data(), name.data() + name.size(), number);
        // Something must follow the digits, or next would point past the name when it is read
        // below. "000041-c3-in-11.txt" gives 41.
        const bool numbered = error == std::errc() && next != name.data() && next != name.data() + name.size();
        if (numbered && *next == '-' && number > highest)
            highest = number;
    }
    std::uint64_t current = m_sequence.load();
    // The sequence is only ever raised. A failed exchange reloads current, so the loop also ends
    // when another thread has already gone past highest.
    while (current < highest && !m_sequence.compare_exchange_weak(current, highest)) { }
}

void MessageRecorder::write(const std::string& nameTail, const std::vector<std::string>& lines)
{
    // A number another agent recording into the folder took first is
    // never written over: the numbering goes on after the folder's files.
    UniqueFd fd;
    std::string path;
    while (!fd.isValid()) {
        path
            = text::FormatText("%s/%06llu", m_folder.c_str(), static_cast<unsigned long long>(++m_sequence)) + nameTail;
        // O_EXCL makes an existing name fail with EEXIST, the one error that leads to another try.
        fd = UniqueFd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!fd.isValid() && errno != EEXIST) {
            m_log.Info("Cannot create the record file " + path + ": " + std::strerror(errno));
            return;
        }
        // Jumps past the folder's highest number at once: from 5, with 40 in the folder, the next
        // try is 41.
        if (!fd.isValid())
            numberOnAfterFolder();
    }
    std::string content;
    for (const std::string& line : lines) {
        content += line;
        content += '\n';
    }
    if (!WriteAll(fd.get(), content.data(), content.size())) {
        // A cut record would read as the whole message.
        const int error = errno;
        ::unlink(path.c_str());
        m_log.Info("Cannot write the record file " + path + ": " + std::strerror(error));
    }
}

} // namespace tw::agent
