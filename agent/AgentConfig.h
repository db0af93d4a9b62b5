#pragma once
// AgentConfig: the agent's settings, from built-in defaults and its
// configuration file.
//
// Configuration file: UTF-8 text, one entry per line. A line beginning with
// '#' or '!' is a comment; otherwise its first word is the key (compared
// without regard to case) and the rest of the line, trimmed, the value. A
// later line overrides an earlier one, except "relay", which adds a target
// each time. Keys:
//   bind           address to listen on; an IPv6 address     127.0.0.1
//                  bare or in brackets ("::" or "[::]": every address)
//   port           TCP port (0: any free port)               7251
//   mode           unix | windows | proxy                    unix
//   type           the type word answered to opcode 22, a    the mode's word
//                  decimal or 0x-prefixed hexadecimal number
//   title          the name the agent gives itself ("Computer", "Server title")
//                                                            the host name
//   domain         the security domain's id (decimal or 0x...); unset: the
//                  domain an installation key recorded (AgentKeys.h), if any
//   work_folder    private folder of the script files        $TMPDIR/tarnwell-agent-<uid>
//   perl           the Perl interpreter (windows mode)       /usr/bin/perl
//   module_folder  the one folder on Perl's @INC (PERL5LIB)  none
//   run_limit      seconds a script may run                  300
//   output_limit   bytes kept of each output file            16777216
//   receive_limit  seconds a connection may stay silent before  60
//                  its security handshake, and a message may pause
//                  once it has begun (a secured connection may wait
//                  for its next request as long as the console likes);
//                  also the most the whole handshake may take from
//                  its first byte
//   relay          a "host:port" proxy mode may relay to (repeatable; none: refuse all)
//   record_folder  record mode: every message and stored file is written here
//   information    1: answer the console's identity (opcode 9) with opcode 18
//   compatibility  1: answer the handshake's response with "Count 2" 0 (tests)
//   log_file       a file the log is appended to, besides standard error
//   eventlog_folder  the folder of the event logs forwarded to Events
//                  displays (opcode 2)            TARNWELL_EVENTLOG_FOLDER's
//   event_logs     the logs forwarded, names separated by ","
//                                                 Application, Security, System
//   set_time       1: opcode 28 may set the clock (needs CAP_SYS_TIME)
//   run_keepers    1: every run starts through a keeper, also where the
//                  agent could start it straight into its control group
//                  (RunKeepers.h)
// Flags take "1"/"true"/"yes" or "0"/"false"/"no". A relative path is taken
// from the folder the agent was started in; the service installed with such
// a file starts in the folder -install ran in.
//
// Loaded once at start-up, then only read.

#include "base/Result.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw::agent {

enum class AgentMode { Unix, Windows, Proxy };

// The type words of the three modes (opcode 22, UINT "Type"). Bit 28: string
// arrays as UTF-16; bit 29: compressed messages accepted.
inline constexpr std::uint32_t kTypeWindowsNt = 0x002;
inline constexpr std::uint32_t kTypeUnix = 0x004;
inline constexpr std::uint32_t kTypeProxy = 0x200;
inline constexpr std::uint32_t kSubtypeLinux = 0x8000;
inline constexpr std::uint32_t kTypeUtf16Arrays = 1u << 28;
inline constexpr std::uint32_t kTypeCompression = 1u << 29;

// UNIX with the LINUX subtype alone, or Windows NT with subtype 0, both with
// bits 28 and 29; a proxy server's word is 0x200.
std::uint32_t DefaultTypeWord(AgentMode mode);

inline constexpr std::uint16_t kDefaultAgentPort = 7251;

struct AgentConfig {
    std::string bindAddress = "127.0.0.1";
    std::uint16_t port = kDefaultAgentPort;
    AgentMode mode = AgentMode::Unix;
    std::optional<std::uint32_t> typeWord; // unset: DefaultTypeWord(mode)
    std::string title; // empty: the host name
    std::optional<std::uint32_t> domainId;
    std::string workFolder; // empty: DefaultWorkFolder()
    std::string perl = "/usr/bin/perl";
    std::string moduleFolder;
    std::chrono::seconds runLimit { 300 };
    std::size_t outputLimit = 16u << 20;
    std::chrono::seconds receiveLimit { 60 };
    std::vector<std::string> relayTargets;
    std::string recordFolder;
    bool information = false;
    bool compatibility = false;
    std::string logFile;
    std::string eventLogFolder; // empty: eventlog::EventLogFolder()
    std::vector<std::string> eventLogs { "Application", "Security", "System" };
    bool setTime = false;
    bool runKeepers = false;
    // A path of the file (work_folder, perl, module_folder, record_folder,
    // log_file, eventlog_folder) was given relative, to the current folder.
    bool relativePaths = false;

    std::uint32_t TypeWord() const { return typeWord.value_or(DefaultTypeWord(mode)); }

    // Reads a configuration file over the defaults. Fails with the file name
    // when it cannot be read or is UTF-16 text (it begins with that
    // byte-order mark), or with the line number and text of a line
    // whose key is unknown or whose value does not fit the key. A relative
    // work_folder, perl or module_folder is made whole from the current
    // folder at the call (the scripts run elsewhere); the call fails when
    // the system cannot name that folder.
    static Result<AgentConfig> Load(const std::string& path);
    // The same for configuration text.
    static Result<AgentConfig> Parse(std::string_view text);
    // The configuration file of a program: its path with ".cfg" appended.
    static std::string FileNameFor(const std::string& programPath);
};

std::string_view ModeName(AgentMode mode);

// $TMPDIR (else /tmp) / "tarnwell-agent-<uid>"; a relative TMPDIR is taken
// from the current folder at the call, /tmp when the system cannot name it.
std::string DefaultWorkFolder();

} // namespace tw::agent
