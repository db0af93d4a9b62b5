// Text files of the clients (opcodes 11 and 12): the system-wide area
// "System" or the registered user's own area (the lower-case user name),
// under the server's base folder. A file or area that is a symbolic link
// leading out of the base folder is refused.

#include "authserver/ConfinedPath.h"
#include "authserver/Connection.h"
#include "authserver/RequestHandlers.h"
#include "authserver/ServerFileUtilities.h"
#include "authserver/ServerLog.h"

#include "common/net/AuthSvrMessage.h"
#include "common/net/LastError.h"
#include "platform/winerror/WinErrorCodes.h"

namespace tw::authserver {

namespace {

constexpr const char* kSystemArea = "System";
constexpr const char* kInvalidFileNameText = "Invalid file name.";

// True when the file, with the symbolic links on its way followed, lies in the base folder.
bool staysInside(const std::string& baseFolder, const std::string& area, const std::string& fileName)
{
    return IsInside(CanonicalPath(baseFolder, std::filesystem::path(area) / fileName), CanonicalPath(baseFolder, "."));
}

// The area of a request, or why it cannot be used (with the Windows error
// code that stands for it, 0 when there is none).
bool chooseArea(const RequestContext& request, bool systemArea, const std::string& fileName, std::string& area,
    std::string& problem, std::uint32_t& cause)
{
    if (!IsPlainPathPart(fileName)) {
        problem = kInvalidFileNameText;
        return false;
    }
    if (systemArea) {
        area = kSystemArea;
    } else {
        problem = request.UserAreaProblem();
        area = request.connection.UserAreaName();
        if (!problem.empty())
            return false;
    }
    if (staysInside(request.connection.BaseFolder(), area, fileName))
        return true;
    cause = winerror::ERROR_ACCESS_DENIED;
    problem = text::CServerLastError(cause).GetText();
    GetServerLog().PrintBlock("File Refused",
        { "Area ......: " + area, "Filename ..: " + fileName,
            "Reason ....: a symbolic link leads out of the server's folder" });
    return false;
}

} // namespace

void ReadFile(RequestContext& request)
{
    net::CAuthSvrMessage& message = request.message;
    const bool systemArea = message.Get(net::authsvr::file::kSystemArea);
    const std::string fileName = message.Get(net::authsvr::file::kFileName);
    ServerLog& log = GetServerLog();
    log.TraceText(9, "ReadFile()");
    log.Trace(9, "  System .....: %u", systemArea ? 1u : 0u);
    log.Trace(9, "  Filename ...: %s", fileName.c_str());
    log.TraceText(9, "");

    std::string area;
    std::string error;
    std::uint32_t cause = 0;
    std::vector<std::string> lines;
    bool read = false;
    if (chooseArea(request, systemArea, fileName, area, error, cause))
        read = ServerFileUtilities(request.connection.BaseFolder()).ReadAsciiFile(fileName, area, lines, error, cause);
    message.Clear();
    message.Put(net::authsvr::reply::kStatus, read ? 1 : 0);
    message.Put(net::authsvr::file::kErrorCause, cause);
    message.Put(net::authsvr::reply::kErrorText, error);
    message.Put(net::authsvr::file::kLines, lines);
    request.Send();
}

void WriteFile(RequestContext& request)
{
    net::CAuthSvrMessage& message = request.message;
    const bool systemArea = message.Get(net::authsvr::file::kSystemArea);
    const std::string fileName = message.Get(net::authsvr::file::kFileName);
    const std::vector<std::string>& lines = message.Get(net::authsvr::file::kLines);
    ServerLog& log = GetServerLog();
    log.TraceText(9, "WriteFile()");
    log.Trace(9, "  System .....: %u", systemArea ? 1u : 0u);
    log.Trace(9, "  Filename ...: %s", fileName.c_str());
    log.Trace(9, "  Lines ......: %zu", lines.size());
    log.TraceText(9, "");

    std::string area;
    std::string error;
    std::uint32_t cause = 0;
    bool written = false;
    if (chooseArea(request, systemArea, fileName, area, error, cause))
        written = ServerFileUtilities(request.connection.BaseFolder()).CreateAsciiFile(fileName, area, lines, error);
    request.SendStatus(written ? 1 : 0, error);
}

} // namespace tw::authserver
