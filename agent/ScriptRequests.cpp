/*
 * Stores the scripts a connection sends and runs them on a later request, building each reply on
 * the message object that carried the request. Both entry points first pass the names through
 * FileNames::Read, so a refused name stops the request before any file is touched. OnScript then
 * writes into the connection's folder, which folder() makes on first use and which stays for later
 * requests, so a run finds what was stored before it. OnResults goes by mode to runUnix or
 * runWindows, and both start the process through run(). Request fields and the echo are taken from
 * the message before the reply is begun on it.
 */
#include "agent/ScriptRequests.h"

#include "agent/AgentLog.h"
#include "agent/AgentReply.h"
#include "agent/FileNames.h"
#include "agent/MessageRecorder.h"
#include "agent/PerlCommand.h"
#include "agent/ProcessRunner.h"
#include "common/net/AgentFields.h"
#include "common/net/AgentOpcodes.h"
#include "common/text/Format.h"
#include "platform/posix/SettingPaths.h"
#include "platform/posix/SignalText.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

// POSIX leaves this declaration to the program. environment() walks the list to pick out the
// settings a Perl run needs.
extern char** environ;

namespace tw::agent {

using namespace net::agent;

namespace script_requests {

// Used for both the log line in run() and the reply line in errorLines(), so the two read the
// same.
constexpr const char* kAbandonedLine = "The script was stopped: the console closed the connection.";

// The kernel reads at most this much of a "#!" line.
constexpr std::size_t kInterpreterLineLimit = 256;

// Why the program of a script's "#!" line cannot run ("its interpreter
// /bin/ksh: No such file or directory"), or nothing when it can. A start that
// fails on it fails with ENOENT or EACCES, which would otherwise read as if
// the script itself were missing. A relative program is the run folder's.
std::optional<std::string> unusableInterpreter(std::string_view head, const std::string& runFolder)
{
    // The caller has already seen "#!" and these two characters are dropped here. The minimum
    // covers a shorter head, as remove_prefix past the end is undefined.
    head.remove_prefix(std::min<std::size_t>(2, head.size()));
    const std::size_t start = head.find_first_not_of(" \t");
    if (start == std::string_view::npos)
        return std::nullopt;
    head.remove_prefix(start);
    // The name ends at the first blank or line end, so "#!/usr/bin/env perl" gives "/usr/bin/env"
    // and only that program is tested, not perl. With no such character in the head, the rest of
    // it is the name. A carriage return stays part of the name, as it does for the kernel:
    // "#!/bin/sh" with a CR LF ending names a program that does not exist.
    const std::string program(head.substr(0, head.find_first_of(" \t\n")));
    // Reached when only blanks stand before the line end. No program can be blamed, so the caller
    // falls back to the start error.
    if (program.empty())
        return std::nullopt;
    const std::string path = program.front() == '/' ? program : runFolder + "/" + program;
    if (::access(path.c_str(), X_OK) == 0)
        return std::nullopt;
    return "its interpreter " + program + ": " + std::strerror(errno);
}

} // namespace script_requests

// The checked file names of one request. Names the request does not need stay empty: storing in
// unix mode fills scriptInput alone, a run in Windows mode fills all six.
struct ScriptRequests::FileNames {
    std::string scriptErrors, scriptInput, scriptOutput;
    std::string dosErrors, dosInput, dosOutput;

    // The names a request needs: the script file to store (16), or every file
    // of a run (15); Windows NT adds the command files.
    static Result<FileNames> Read(const net::CAgentMessage& message, bool windows, bool run)
    {
        FileNames names;
        // Pairs each message slot with the member that receives its name, so that one loop checks
        // them all. The pointers lead into the local `names`, which must stay in place until the
        // loop is done. The order here decides which of several bad names is reported.
        std::vector<std::pair<StringSlot, std::string*>> wanted = { { kScriptFileInput, &names.scriptInput } };
        if (run) {
            wanted.push_back({ kScriptFileErrors, &names.scriptErrors });
            wanted.push_back({ kScriptFileOutput, &names.scriptOutput });
        }
        if (windows) {
            wanted.push_back({ kDosFileInput, &names.dosInput });
            if (run) {
                wanted.push_back({ kDosFileErrors, &names.dosErrors });
                wanted.push_back({ kDosFileOutput, &names.dosOutput });
            }
        }
        // The first refused name ends the reading with its status, so a caller gets a complete set
        // of names or none.
        for (const auto& [slot, target] : wanted) {
            auto checked = CheckedFileName(message.Get(slot));
            if (!checked)
                return checked.status();
            *target = std::move(checked.value());
        }
        return names;
    }
};

// Only a reference to the context is kept, so the context must outlive this object. No folder is
// made yet: a connection that sends no script request leaves nothing on disk.
ScriptRequests::ScriptRequests(const ScriptContext& context, std::uint32_t connectionNumber)
    : m_context(context)
    , m_connectionNumber(connectionNumber)
    , m_connectionName(text::FormatText("Connection %u", connectionNumber))
{
}

// Returns the connection's folder, made at the first call, or null with the reason in `error`.
// After a failure m_folder stays empty, so the next request tries again. On success `error` is
// left alone, which runUnix relies on. The folder and its files are removed when this object is
// destroyed.
const ConnectionFolder* ScriptRequests::folder(std::string& error)
{
    if (!m_folder) {
        auto created = ConnectionFolder::Create(m_context.workFolder);
        if (!created) {
            error = created.status().message();
            return nullptr;
        }
        m_folder.emplace(std::move(created.value()));
    }
    return &*m_folder;
}

// The reply carries the output whatever becomes of the files, so a file that
// cannot be written costs only the copy: it is logged, not answered.
void ScriptRequests::logUnwritten(const Status& written)
{
    if (!written)
        m_context.log.Info(m_connectionName + ": output file not written: " + written.message());
}

// Logs the failure and turns the request into an agent error. The echo is an argument of the call,
// so it is taken from the request before BeginAgentError works on the message.
void ScriptRequests::agentError(net::CAgentMessage& message, const std::string& what, const std::string& why)
{
    m_context.log.Info(m_connectionName + ": " + what + ": " + why);
    BeginAgentError(message, ReplyEcho::From(message), m_context.typeWord, m_context.title, { what, why });
}

bool ScriptRequests::OnScript(net::CAgentMessage& message)
{
    const bool windows = m_context.config.mode == AgentMode::Windows;
    const auto names = FileNames::Read(message, windows, false);
    // A refused name is answered even when the request wants no reply, because the reply flag is
    // looked at only after this check.
    if (!names) {
        agentError(message, "The script was not stored", names.status().message());
        return true;
    }
    const bool replyWanted = message.Get(kReplyToSender) != 0;
    const std::vector<std::string> script = message.Get(kScriptInput);
    const std::vector<std::string> commands = message.Get(kDosInput);
    const ReplyEcho echo = ReplyEcho::From(message);

    std::string error;
    const ConnectionFolder* files = folder(error);
    // When there is no folder, its error becomes the result of the store. The command file is
    // written only after the script was stored, so `stored` holds the first failure.
    Status stored = files ? files->StoreLines(names->scriptInput, script) : Status::error(error);
    if (stored && windows)
        stored = files->StoreLines(names->dosInput, commands);
    // Recorded whether or not the store succeeded: the recorder gets the lines that were sent, not
    // those that reached the disk.
    m_context.recorder.RecordFile(m_connectionNumber, names->scriptInput, script);
    if (windows)
        m_context.recorder.RecordFile(m_connectionNumber, names->dosInput, commands);
    const char* plural = script.size() == 1 ? "" : "s";
    m_context.log.Info(stored ? text::FormatText("%s: stored %s (%zu line%s)", m_connectionName.c_str(),
                           names->scriptInput.c_str(), script.size(), plural)
                              : text::FormatText("%s: %s not stored (%zu line%s): %s", m_connectionName.c_str(),
                                  names->scriptInput.c_str(), script.size(), plural, stored.message().c_str()));
    // Without a reply, a failed store shows only in the log line above.
    if (!replyWanted)
        return false;
    BeginReply(message, opcode::kScript, echo, m_context.typeWord);
    message.Put(kStatus, stored ? 1 : 0);
    message.Put(kError, stored ? std::string() : stored.message());
    return true;
}

void ScriptRequests::OnResults(net::CAgentMessage& message)
{
    const bool windows = m_context.config.mode == AgentMode::Windows;
    // Asks for the output names as well, so a bad output name stops the run before anything
    // starts, in either mode.
    const auto names = FileNames::Read(message, windows, true);
    if (!names)
        return agentError(message, "The script was not run", names.status().message());
    const ReplyEcho echo = ReplyEcho::From(message);
    if (windows)
        runWindows(message, *names, echo);
    else
        runUnix(message, *names, echo);
}

// Builds the variables from nothing instead of copying the agent's, so a new variable must be
// added here to be handed to a script. It reads m_folder without a test: folder() must have
// succeeded before.
std::vector<std::string> ScriptRequests::environment(bool perl) const
{
    const char* path = std::getenv("PATH");
    const char* home = std::getenv("HOME");
    // An empty PATH counts as unset and gets the default list. HOME, when unset or empty, is left
    // out altogether.
    std::vector<std::string> entries = {
        std::string("PATH=") + (path && *path ? path : "/usr/local/bin:/usr/bin:/bin"),
        "LANG=C.UTF-8",
        "TMPDIR=" + m_folder->Path(),
    };
    if (home && *home)
        entries.push_back(std::string("HOME=") + home);
    if (perl && !m_context.config.moduleFolder.empty())
        entries.push_back("PERL5LIB=" + m_context.config.moduleFolder);
    if (perl) {
        // The module's platform layers (registry, service units) read their
        // folders from the same variables as the agent's; the script runs in
        // its connection folder, so a relative one is handed on as the place
        // it names here.
        for (char** entry = environ; *entry != nullptr; ++entry) {
            if (std::string_view(*entry).starts_with("TARNWELL_"))
                entries.push_back(wholeSettingEntry(*entry));
        }
    }
    return entries;
}

// The script's own error lines, followed by one line for each reason the agent had to stop it. The
// tests are independent, so two flags give two lines. These additions go into the reply only; the
// errors file gets the raw bytes.
std::vector<std::string> ScriptRequests::errorLines(const ProcessOutcome& outcome) const
{
    std::vector<std::string> lines = SplitLines(outcome.errors);
    if (outcome.timedOut) {
        const long long seconds = m_context.config.runLimit.count();
        lines.push_back(text::FormatText(
            "The script was stopped after %lld second%s (run-time limit).", seconds, seconds == 1 ? "" : "s"));
    }
    if (outcome.outputLimited)
        lines.push_back(text::FormatText(
            "The script was stopped: its output passed %zu bytes (output limit).", m_context.config.outputLimit));
    if (outcome.stopped)
        lines.push_back("The script was stopped: the agent is stopping.");
    if (outcome.abandoned)
        lines.push_back(script_requests::kAbandonedLine);
    return lines;
}

// Runs one program in the connection's folder under the configured limits. A program that did not
// start is not logged here: the caller must test `started` and report `startError`.
ProcessOutcome ScriptRequests::run(const ConnectionFolder& files, std::vector<std::string> arguments, bool perl)
{
    ProcessSpec spec;
    spec.arguments = std::move(arguments);
    spec.environment = environment(perl);
    spec.folder = files.Path();
    spec.timeLimit = m_context.config.runLimit;
    spec.outputLimit = m_context.config.outputLimit;
    spec.peer = m_context.connection;
    ProcessOutcome outcome = RunProcess(spec, m_context.stop, m_context.keepers);
    if (outcome.abandoned)
        m_context.log.Info(text::FormatText("%s: %s", m_connectionName.c_str(), script_requests::kAbandonedLine));
    // The script's path must stay the last argument, as both callers pass it, because the log
    // names the run by it. A signal of 0 means the program exited by itself, and the exit code is
    // shown.
    if (outcome.started)
        m_context.log.Info(
            text::FormatText("%s: ran %s: %s %d", m_connectionName.c_str(), spec.arguments.back().c_str(),
                outcome.signal ? "signal" : "exit code", outcome.signal ? outcome.signal : outcome.exitCode));
    return outcome;
}

void ScriptRequests::runUnix(net::CAgentMessage& message, const FileNames& names, const ReplyEcho& echo)
{
    std::string error;
    const ConnectionFolder* files = folder(error);
    // ReadBytes gives an empty string for a missing file, so without this test a script never
    // stored would go to /bin/sh as an empty one.
    if (files && !files->Exists(names.scriptInput))
        error = "No script " + names.scriptInput + " has been stored";
    // folder() has filled `error` if it returned null, so `files` can be used without a test from
    // here on.
    if (!error.empty())
        return agentError(message, "The script could not start", error);
    bool truncated = false;
    // Only the start of the file is needed to tell how to run it, so `truncated` is not looked at.
    const auto head = files->ReadBytes(names.scriptInput, script_requests::kInterpreterLineLimit, truncated);
    if (!head)
        return agentError(message, "The script could not start", head.status().message());
    const bool direct = head.value().starts_with("#!");
    const std::string script = files->FilePath(names.scriptInput);
    // StoreLines leaves the script with mode 0600, which the kernel will not execute. /bin/sh only
    // reads its script and needs no such change.
    if (direct) {
        if (const Status made = files->MakeExecutable(names.scriptInput); !made)
            return agentError(message, "The script could not start", made.message());
    }
    const ProcessOutcome outcome = run(
        *files, direct ? std::vector<std::string> { script } : std::vector<std::string> { "/bin/sh", script }, false);
    if (!outcome.started) {
        // Looked into only after a failed start of a "#!" script. If the interpreter turns out
        // usable, the process's own start error is reported.
        const std::optional<std::string> interpreter
            = direct ? script_requests::unusableInterpreter(head.value(), files->Path()) : std::nullopt;
        return agentError(
            message, "The script could not start", names.scriptInput + ": " + interpreter.value_or(outcome.startError));
    }

    // The files get the bytes as the script wrote them, while the reply gets them split into
    // lines. A run that did not start has returned above and leaves the files as they were.
    logUnwritten(files->WriteBytes(names.scriptOutput, outcome.output));
    logUnwritten(files->WriteBytes(names.scriptErrors, outcome.errors));
    BeginReply(message, opcode::kResults, echo, m_context.typeWord);
    PutLines(message, kScriptOutput, SplitLines(outcome.output));
    // errorLines explains the ends the agent brought about, and the test below adds a line for
    // other signals only. Signal 11 with no flag set gets that line; signal 9 with `timedOut` set
    // has its time-limit line already.
    std::vector<std::string> errors = errorLines(outcome);
    // A signal that the agent did not send (a crash, the OOM killer) may have
    // cut the output short; the Perl form says so in its command output, this
    // one has only its error lines to say it.
    if (outcome.signal != 0 && !outcome.timedOut && !outcome.outputLimited && !outcome.stopped && !outcome.abandoned)
        errors.push_back("The script was ended by " + signalText(outcome.signal) + ".");
    PutLines(message, kScriptErrors, errors);
}

// Checks the command file step by step and starts Perl only when all of it holds. Each return
// without an outcome leaves a reason in `dosErrors`, and a run that started leaves it empty;
// runWindows tells the two apart by this.
std::optional<ProcessOutcome> ScriptRequests::runPerl(const ConnectionFolder& files, const FileNames& names,
    std::vector<std::string>& dosErrors, std::vector<std::string>& dosOutput)
{
    bool truncated = false;
    const auto content = files.ReadBytes(names.dosInput, m_context.config.outputLimit, truncated);
    // A missing file reads as empty without an error, so Exists is what tells it from an empty
    // command file. The message then depends on which of the two tests failed.
    if (!content || !files.Exists(names.dosInput)) {
        dosErrors.push_back(
            content ? "No command file " + names.dosInput + " has been stored" : content.status().message());
        return std::nullopt;
    }
    const std::vector<std::string> lines = SplitLines(content.value());
    const auto command = FindPerlCommand(lines);
    if (!command) {
        dosErrors.push_back(command.status().message());
        return std::nullopt;
    }
    std::vector<std::string> notRun = lines;
    notRun.erase(notRun.begin() + static_cast<std::ptrdiff_t>(command->line));
    m_context.log.Lines(m_connectionName + ": command file lines not run", notRun);

    // The run uses the request's names, and the agent writes the output files itself; the names in
    // the command file serve only this comparison. It is an exact one, so a different spelling of
    // the same file is refused.
    const std::pair<const std::string*, const std::string*> pairs[] = { { &command->script, &names.scriptInput },
        { &command->output, &names.scriptOutput }, { &command->errors, &names.scriptErrors } };
    for (const auto& [said, asked] : pairs) {
        if (*said != *asked) {
            dosErrors.push_back("The QuenraPerl line names " + *said + " where the request names " + *asked);
            return std::nullopt;
        }
    }
    if (const Status flags = CheckPerlFlags(command->flags); !flags) {
        dosErrors.push_back(flags.message());
        return std::nullopt;
    }
    if (!files.Exists(names.scriptInput)) {
        dosErrors.push_back("No script " + names.scriptInput + " has been stored");
        return std::nullopt;
    }
    // Perl takes options only before the script's path; anything after it would be an argument of
    // the script. A single flag "-w" gives the configured Perl, "-w", then the path.
    std::vector<std::string> arguments = { m_context.config.perl };
    arguments.insert(arguments.end(), command->flags.begin(), command->flags.end());
    arguments.push_back(files.FilePath(names.scriptInput));
    // Joined for the reader of the reply only, without quoting; the process gets the separate
    // arguments. It must be built before `arguments` is moved into run().
    std::string shown;
    for (const std::string& argument : arguments)
        shown += (shown.empty() ? "" : " ") + argument;
    ProcessOutcome outcome = run(files, std::move(arguments), true);
    if (!outcome.started) {
        dosErrors.push_back("Perl could not start: " + m_context.config.perl + ": " + outcome.startError);
        return std::nullopt;
    }
    dosOutput.push_back("Ran: " + shown);
    dosOutput.push_back(outcome.signal ? text::FormatText("Ended by signal %d", outcome.signal)
                                       : text::FormatText("Exit code: %d", outcome.exitCode));
    return outcome;
}

// Answers with a results reply in every case: a missing folder or a Perl that could not start is
// told in the DOS errors, not as an agent error as in runUnix.
void ScriptRequests::runWindows(net::CAgentMessage& message, const FileNames& names, const ReplyEcho& echo)
{
    std::vector<std::string> dosErrors;
    std::vector<std::string> dosOutput;
    std::optional<ProcessOutcome> outcome;
    std::string error;
    const ConnectionFolder* files = folder(error);
    if (files)
        outcome = runPerl(*files, names, dosErrors, dosOutput);
    else
        dosErrors.push_back(error);
    if (!dosErrors.empty())
        m_context.log.Lines(m_connectionName + ": the Perl script was not run", dosErrors);

    // Both stay empty when Perl did not run, so the reply and the files can be filled the same way
    // either way.
    const std::string output = outcome ? outcome->output : std::string();
    const std::vector<std::string> errors = outcome ? errorLines(*outcome) : std::vector<std::string>();
    // Written even when Perl did not run, so the script's output files are emptied and do not keep
    // the text of an earlier run. Without a folder there is nowhere to write, and the reply alone
    // carries the reason.
    if (files) {
        logUnwritten(files->WriteLines(names.dosErrors, dosErrors));
        logUnwritten(files->WriteLines(names.dosOutput, dosOutput));
        logUnwritten(files->WriteBytes(names.scriptOutput, output));
        logUnwritten(files->WriteBytes(names.scriptErrors, outcome ? outcome->errors : std::string()));
    }
    BeginReply(message, opcode::kResults, echo, m_context.typeWord);
    PutLines(message, kDosErrors, dosErrors);
    PutLines(message, kDosOutput, dosOutput);
    PutLines(message, kScriptOutput, SplitLines(output));
    PutLines(message, kScriptErrors, errors);
}

} // namespace tw::agent
