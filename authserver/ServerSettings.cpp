#include "authserver/ServerSettings.h"

#include "authserver/ProgramPath.h"
#include "authserver/ServerLog.h"
#include "common/text/DecimalText.h"
#include "common/text/Format.h"
#include "platform/codec/TextCodec.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace tw::authserver {

namespace {

constexpr const char* kWhiteSpace = " \t\r\n\v\f";

// A line read is at most this long; the rest continues as a line of its own.
constexpr std::size_t kLineLimit = 511;

// The next line of `file` without its line end: a LF, a CR, or CR LF (which
// reads as a line and an empty one), so that a file saved on Windows or by an
// old Mac editor has the lines it shows. False at the end of the file.
bool readLine(std::FILE* file, std::string& line)
{
    line.clear();
    std::size_t read = 0;
    bool afterNul = false;
    for (int c = 0; read < kLineLimit && (c = std::getc(file)) != EOF; ++read) {
        if (c == '\n' || c == '\r')
            return true;
        // Read as a C text, a line ends at a NUL byte: the rest is dropped.
        afterNul = afterNul || c == '\0';
        if (!afterNul)
            line += static_cast<char>(c);
    }
    return read != 0;
}

void applyFlag(const std::string& value, bool& flag)
{
    if (value == "1" || strcasecmp(value.c_str(), "true") == 0)
        flag = true;
    else if (value == "0" || strcasecmp(value.c_str(), "false") == 0)
        flag = false;
}

} // namespace

std::string ServerSettings::ConfigFileName(const std::string& programPath)
{
    const std::size_t slash = programPath.rfind('/');
    const std::size_t dot = programPath.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return programPath + ".cfg";
    return programPath.substr(0, dot) + ".cfg";
}

bool ServerSettings::Load(const Defaults& defaults, const std::string& programPath)
{
    m_append = defaults.append;
    m_console = defaults.console;
    m_debugLevel = defaults.debugLevel;
    m_logFile = defaults.logFile;
    m_port = defaults.port;
    m_timeout = defaults.timeout;
    m_proxy = defaults.proxy;
    m_serviceName = defaults.serviceName;
    m_sshRate = defaults.sshRate;
    m_problems.clear();
    m_readFailed = false;
    m_dumpFolder = CProgramPath(programPath).Folder();
    if (programPath.empty())
        return false;

    ServerLog& log = GetServerLog();
    const std::string fileName = ConfigFileName(programPath);
    log.Trace(9, "Config file: %s", fileName.c_str());
    log.TraceText(9, "");
    Print("Before");

    std::FILE* file = std::fopen(fileName.c_str(), "re");
    if (!file) {
        // Only a missing file leaves the defaults in force: one that is there
        // may hold the lines that keep peers out.
        if (errno != ENOENT)
            setReadFailure(fileName, std::strerror(errno));
        log.TraceText(9, "Can't open configuration file.");
        log.TraceText(9, "");
        return false;
    }
    std::string line;
    // An editor on another system may start the file with a byte-order mark;
    // it is no part of the first key.
    for (bool first = true; readLine(file, line); first = false) {
        // Read as 8-bit text, a UTF-16 file's lines would end at their first
        // NUL byte and every setting would be dropped without a word.
        if (first && codec::startsWithUtf16Mark(line)) {
            setReadFailure(fileName, "it is UTF-16 text; save it as UTF-8");
            break;
        }
        applyLine(first ? std::string(codec::withoutUtf8Mark(line)) : line);
    }
    // A read that failed part way (a folder of that name, a bad disk) is no
    // end of the file.
    if (std::ferror(file))
        setReadFailure(fileName, std::strerror(errno));
    log.TraceText(9, "");
    std::fclose(file);
    Print("After");
    return true;
}

void ServerSettings::applyLine(const std::string& line)
{
    if (line.empty() || line[0] == '!' || line[0] == '#')
        return;
    const std::size_t keyStart = line.find_first_not_of(kWhiteSpace);
    if (keyStart == std::string::npos)
        return;
    const std::size_t keyEnd = line.find_first_of(kWhiteSpace, keyStart);
    const std::size_t valueStart = keyEnd == std::string::npos ? keyEnd : line.find_first_not_of(kWhiteSpace, keyEnd);
    if (valueStart == std::string::npos)
        return;
    const std::string key = line.substr(keyStart, keyEnd - keyStart);
    const std::string word = line.substr(valueStart, line.find_first_of(kWhiteSpace, valueStart) - valueStart);
    const std::string rest = line.substr(valueStart, line.find_last_not_of(kWhiteSpace) + 1 - valueStart);
    const auto is = [&key](const char* name) { return strcasecmp(key.c_str(), name) == 0; };

    if (is("append"))
        applyFlag(word, m_append);
    else if (is("console"))
        applyFlag(word, m_console);
    else if (is("logfile"))
        applyFlag(word, m_logFile);
    else if (is("proxy"))
        applyFlag(word, m_proxy);
    else if (is("local_bind"))
        applyFlag(word, m_localBind);
    else if (is("debug"))
        m_debugLevel = text::DecimalNumber(word);
    else if (is("port"))
        m_port = text::DecimalNumber(word);
    else if (is("timeout"))
        m_timeout = text::DecimalNumber(word);
    else if (is("ssh_rate"))
        m_sshRate = text::DecimalNumber(word);
    else if (is("send_limit"))
        applyLimit("send_limit", word, m_sendLimit);
    else if (is("reply_memory"))
        applyLimit("reply_memory", word, m_replyMemory);
    else if (is("unauthenticated_per_host"))
        applyLimit("unauthenticated_per_host", word, m_unauthenticatedPerHost);
    else if (is("service"))
        m_serviceName = rest;
    else if (is("accept_host"))
        m_acceptedHosts.push_back(rest);
    else if (is("dump_dir"))
        m_dumpFolder = rest;
}

void ServerSettings::setReadFailure(const std::string& fileName, const std::string& reason)
{
    m_readFailed = true;
    m_problems.push_back(fileName + " cannot be read: " + reason);
}

// A limit read as 0 would turn it off; a value the file gives wrongly keeps
// the limit in force instead.
void ServerSettings::applyLimit(const std::string& key, const std::string& value, int& limit)
{
    if (const std::optional<std::int32_t> number = text::ParseWholeNumber(value)) {
        limit = *number;
        return;
    }
    m_problems.push_back(
        text::FormatText("%s \"%s\" is not a whole number; the limit stays at %d", key.c_str(), value.c_str(), limit));
}

void ServerSettings::Print(const std::string& label) const
{
    ServerLog& log = GetServerLog();
    if (!log.IsTracing(9))
        return;
    const char* name = label.c_str();
    log.Trace(9, "%s: Append ........: %s", name, yesNo(m_append));
    log.Trace(9, "%s: Console .......: %s", name, yesNo(m_console));
    log.Trace(9, "%s: Debug level ...: %u", name, static_cast<unsigned>(m_debugLevel));
    log.Trace(9, "%s: Logfile .......: %s", name, yesNo(m_logFile));
    log.Trace(9, "%s: Port ..........: %u", name, static_cast<unsigned>(m_port));
    log.Trace(9, "%s: Timeout .......: %u", name, static_cast<unsigned>(m_timeout));
    log.Trace(9, "%s: Proxy .........: %s", name, yesNo(m_proxy));
    log.Trace(9, "%s: Service name ..: %s", name, m_serviceName.c_str());
    log.Trace(9, "%s: SSH rate ......: %d", name, m_sshRate);
    log.Trace(9, "%s: Send limit ....: %d", name, m_sendLimit);
    log.Trace(9, "%s: Reply memory ..: %d", name, m_replyMemory);
    log.Trace(9, "%s: Unauth./host ..: %d", name, m_unauthenticatedPerHost);
    log.TraceText(9, "");
}

ServerSettings& GetServerSettings()
{
    static ServerSettings settings;
    return settings;
}

} // namespace tw::authserver
