#include "agent/MessageRecorder.h"

#include "agent/WriteAll.h"
#include "common/net/AgentMessage.h"
#include "common/text/Format.h"
#include "platform/posix/UniqueFd.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tw::agent {

MessageRecorder::MessageRecorder(std::string folder)
    : m_folder(std::move(folder))
{
}

Status MessageRecorder::Prepare() const
{
    if (!IsOn())
        return Status::ok();
    if (::mkdir(m_folder.c_str(), 0700) != 0 && errno != EEXIST)
        return Status::error("Cannot create the record folder " + m_folder + ": " + std::strerror(errno), errno);
    // In a shared folder the name may hold another user's link or folder.
    struct stat facts { };
    if (::lstat(m_folder.c_str(), &facts) != 0 || !S_ISDIR(facts.st_mode) || facts.st_uid != ::geteuid())
        return Status::error("The record folder " + m_folder + " is not a folder of this user");
    return Status::ok();
}

void MessageRecorder::RecordMessage(std::uint32_t connection, bool received, net::CAgentMessage& message)
{
    if (!IsOn())
        return;
    const std::uint32_t opcode = message.GetOpcode();
    write(text::FormatText("%06u-c%u-%s-%02u.txt", ++m_sequence, connection, received ? "in" : "out", opcode),
        message.Dump());
}

void MessageRecorder::RecordFile(
    std::uint32_t connection, const std::string& name, const std::vector<std::string>& lines)
{
    if (IsOn())
        write(text::FormatText("%06u-c%u-file-%s", ++m_sequence, connection, name.c_str()), lines);
}

void MessageRecorder::write(const std::string& name, const std::vector<std::string>& lines)
{
    const std::string path = m_folder + "/" + name;
    const UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd.isValid())
        return;
    std::string content;
    for (const std::string& line : lines) {
        content += line;
        content += '\n';
    }
    WriteAll(fd.get(), content.data(), content.size());
}

} // namespace tw::agent
