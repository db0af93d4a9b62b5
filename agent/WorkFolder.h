#pragma once
// The agent's private work folder and the folder of each connection in it.
//
// The work folder is created with mode 0700 when missing; an existing one
// must be a real folder (not a symbolic link) owned by the agent's user,
// and is set to mode 0700. Each connection gets a folder of its own in it,
// made with mkdtemp ("connection-XXXXXX", mode 0700), flock'ed by the agent
// while the connection lasts, and removed with everything in it when the
// connection ends; the folders of an agent that was killed go at the next
// PrepareWorkFolder. Files of a connection are
// opened relative to its folder with O_NOFOLLOW, so that a symbolic link a
// script leaves behind is never followed. A run's output file is written
// over in place only when it is a regular file of the agent's user with no
// other name (as the agent's last write of it left it); anything else at its
// name (a link, a pipe, a file with another name), and every stored file, is
// replaced by a new file, renamed over it, so that nothing a script put
// there is written through.

#include "base/Result.h"
#include "platform/posix/UniqueFd.h"

#include <string>
#include <vector>

namespace tw::agent {

// Creates or checks the work folder, and removes the connection folders an
// agent that was killed left in it.
Status PrepareWorkFolder(const std::string& path);

class ConnectionFolder {
public:
    // Makes the folder in the work folder.
    static Result<ConnectionFolder> Create(const std::string& workFolder);
    ConnectionFolder(ConnectionFolder&& other) noexcept;
    ConnectionFolder& operator=(ConnectionFolder&&) = delete;
    ConnectionFolder(const ConnectionFolder&) = delete;
    // Removes the folder and everything in it.
    ~ConnectionFolder();

    const std::string& Path() const { return m_path; }
    // The path of a file in it; `name` must be a checked base name (FileNames.h).
    std::string FilePath(const std::string& name) const { return m_path + "/" + name; }

    // Replaces a file with the lines, each followed by "\n" (mode 0600, or
    // 0700 when `executable`).
    Status WriteLines(const std::string& name, const std::vector<std::string>& lines, bool executable = false) const;
    // Replaces a file with the bytes (mode 0600).
    Status WriteBytes(const std::string& name, const std::string& bytes) const;
    // Replaces a file the agent reads back (a stored script, its commands)
    // with the lines, like WriteLines, but always with a new file renamed
    // over the old one: a write that fails leaves the old file whole, never
    // the start of the new one for a later run to execute.
    Status StoreLines(const std::string& name, const std::vector<std::string>& lines) const;
    // At most `limit` bytes of a file; `truncated` tells whether more was there.
    // A missing file reads as empty; a file that cannot be read, or a folder,
    // is an error.
    Result<std::string> ReadBytes(const std::string& name, std::size_t limit, bool& truncated) const;
    // Sets a file's mode to 0700 (a link is not followed).
    Status MakeExecutable(const std::string& name) const;
    // Whether the file exists.
    bool Exists(const std::string& name) const;

private:
    ConnectionFolder(std::string path, UniqueFd lock);
    Status writeFile(const std::string& name, const std::string& content, unsigned mode, bool inPlace) const;

    std::string m_path;
    UniqueFd m_lock; // the folder, flock'ed while it is this connection's
};

// The lines of a text: split at "\n", a "\r" before it dropped, no empty line
// after a final line end.
std::vector<std::string> SplitLines(const std::string& text);

} // namespace tw::agent
