#include "console/scripts/PerlRun.h"

#include "console/scripts/PerlRunStop.h"
#include "console/scripts/ScriptContext.h"

#include "console/core/LogFunctions.h"
#include "console/core/TextFile.h"
#include "platform/posix/FileLock.h"
#include "platform/posix/ProcessFd.h"
#include "platform/posix/SpawnSettings.h"
#include "platform/posix/UniqueFd.h"
#include "platform/posix/WriteAll.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <locale.h>
#include <optional>
#include <spawn.h>
#include <string_view>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace tw::scripts {
namespace PerlRun {

bool onApplicationThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

// A pause that keeps the application's event loop running (without user
// input) on its thread, and simply sleeps elsewhere.
void pause(int ms)
{
    if (!onApplicationThread()) {
        QThread::msleep(static_cast<unsigned long>(ms));
        return;
    }
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

// The user part of the file prefix: blanks become "-", and only letters,
// digits, "-", "_" and "." stay, so the name can never leave the folder.
// Each character is tested whole: beyond U+FFFF it is a surrogate pair,
// neither half of which is a letter.
QString fileUserName(const QString& userName)
{
    QString part;
    for (char32_t c : userName.toUcs4()) {
        if (c == U' ')
            c = U'-';
        if (QChar::isLetterOrNumber(c) || c == U'-' || c == U'_' || c == U'.')
            part += QString::fromUcs4(&c, 1);
    }
    return part;
}

QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Makes the file anew (never through a link, never over one that is
// there), mode 0600; -1 with errno when it cannot.
UniqueFd createNew(const QString& path)
{
    return UniqueFd(
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
}

bool writeNew(const QString& path, const QStringList& lines)
{
    const UniqueFd file = createNew(path);
    int error = errno;
    if (file.isValid()) {
        const QByteArray bytes = lines.join(QLatin1Char('\n')).toUtf8();
        if (writeAll(file.get(), bytes.constData(), std::size_t(bytes.size())))
            return true;
        error = errno;
    }
    LogError(QStringLiteral("Error creating %1").arg(path), systemText(error));
    return false;
}

// The name's run prefix ("KOR-...-") when it is one of a run's four files.
std::optional<QString> runPrefix(const QString& name)
{
    for (const QLatin1StringView suffix : { QLatin1StringView("PERL-Script.pl"), QLatin1StringView("PERL-Data.txt"),
             QLatin1StringView("PERL-Errors.txt"), QLatin1StringView("PERL-Output.txt") })
        if (name.startsWith(QLatin1StringView("KOR-")) && name.endsWith(suffix))
            return name.chopped(suffix.size());
    return std::nullopt;
}

// The interpreter runs in a session of its own (its process group is its
// own too), with no controlling terminal: a script that would read the
// terminal of a console started from one (a program asking for a password
// there) fails at once, where in a background process group of the
// console's session it would be stopped for good and the run never end.
class InterpreterSettings final : public SpawnSettings {
public:
    InterpreterSettings(const std::string& folder, int output, int errors)
        : SpawnSettings(folder, output, errors)
    {
        SetDefaultSignals(*attributes(), POSIX_SPAWN_SETSID);
    }
};

// Whether `entry` ("NAME=value") names a locale this computer lacks in LANG
// or an LC_ variable. A session opened from another computer may carry one;
// perl would write its locale warnings into every run's errors, where the
// C library simply falls back.
bool namesLackingLocale(const std::string& entry)
{
    const std::size_t equals = entry.find('=');
    const std::string_view name = std::string_view(entry).substr(0, equals);
    if (equals == std::string::npos || equals + 1 == entry.size() || (name != "LANG" && !name.starts_with("LC_")))
        return false;
    const locale_t locale = ::newlocale(LC_ALL_MASK, entry.c_str() + equals + 1, locale_t {});
    if (locale == locale_t {})
        return true;
    ::freelocale(locale);
    return false;
}

// The console's environment without the variables that put the host's
// folders on @INC (PERL5OPT's -I and -M switches act as PERL5LIB does, and
// go before the launcher's own folder) and without lacking locales.
std::vector<std::string> childEnvironment()
{
    std::vector<std::string> variables;
    for (char** entry = environ; entry && *entry; ++entry) {
        const std::string text(*entry);
        if (text.rfind("PERL5LIB=", 0) == 0 || text.rfind("PERLLIB=", 0) == 0 || text.rfind("PERL5OPT=", 0) == 0
            || namesLackingLocale(text))
            continue;
        variables.push_back(text);
    }
    return variables;
}

} // namespace PerlRun

using namespace PerlRun;

CPerlRun::CPerlRun(CScriptContext& context, const QString& title, const QString& suffix, const QStringList& script,
    bool showScript, bool showOutput)
    : m_context(context)
{
    Init(title, suffix, script, {}, showScript, showOutput);
}

CPerlRun::CPerlRun(CScriptContext& context, const QString& title, const QString& suffix, const QStringList& script,
    const QStringList& data, bool showScript, bool showOutput)
    : m_context(context)
{
    Init(title, suffix, script, data, showScript, showOutput);
}

void CPerlRun::Init(const QString& title, const QString& suffix, const QStringList& script, const QStringList& data,
    bool showScript, bool showOutput)
{
    m_title = title;
    m_suffix = suffix;
    m_scriptLines = script;
    m_dataLines = data;
    m_showScript = showScript;
    m_showOutput = showOutput;
    m_tempFolder = m_context.GetTempFolder();
}

QString CPerlRun::FindInterpreter(const QString& path)
{
    for (const QString& folder : path.split(QLatin1Char(':'))) {
        if (!QDir::isAbsolutePath(folder))
            continue;
        const QFileInfo candidate(QDir(folder).filePath(QLatin1String(kInterpreter)));
        if (candidate.isFile() && candidate.isExecutable())
            return candidate.absoluteFilePath();
    }
    return {};
}

void CPerlRun::RemoveLeftFiles(const QString& folder)
{
    // The folder's exclusive lock keeps out every run making its script
    // file, which holds it shared until the file is locked. A run removes
    // its script file last, so a file whose script is gone is left too.
    const UniqueFd locked
        = openLocked(AT_FDCWD, QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY, LOCK_EX);
    if (!locked.isValid())
        return;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::System | QDir::Hidden)) {
        const std::optional<QString> prefix = runPrefix(name);
        if (!prefix)
            continue;
        const QByteArray script = QFile::encodeName(*prefix + QStringLiteral("PERL-Script.pl"));
        const UniqueFd unheld = openLocked(locked.get(), script.constData(), O_RDONLY, LOCK_EX | LOCK_NB);
        if (unheld.isValid() || errno == ENOENT)
            ::unlinkat(locked.get(), QFile::encodeName(name).constData(), 0);
    }
}

bool CPerlRun::Run(unsigned mode)
{
    m_context.NotifyScriptRunning(true, mode == 1);
    PrepareFiles(mode);
    DeleteFiles();
    const bool ran = Execute();
    DeleteFiles();
    m_scriptLock = UniqueFd();
    m_context.NotifyScriptRunning(false, mode == 1);
    return ran;
}

void CPerlRun::PrepareFiles(unsigned mode)
{
    m_tempFolder = m_context.GetTempFolder();
    const unsigned run = m_context.TakeRunNumber();
    const QString prefix
        = QStringLiteral("KOR-%1-%2-%3-%4-")
              .arg(mode)
              .arg(run)
              .arg(QString::number(qulonglong(::getpid()), 16).toUpper().rightJustified(8, QLatin1Char('0')))
              .arg(fileUserName(m_context.GetUserName()));
    const QDir folder(m_tempFolder);
    m_dataFile = folder.filePath(prefix + QStringLiteral("PERL-Data.txt"));
    m_errorsFile = folder.filePath(prefix + QStringLiteral("PERL-Errors.txt"));
    m_outputFile = folder.filePath(prefix + QStringLiteral("PERL-Output.txt"));
    m_scriptFile = folder.filePath(prefix + QStringLiteral("PERL-Script.pl"));
}

void CPerlRun::DeleteFiles() const
{
    // Without the private folder the names are not paths of this run's files.
    if (m_tempFolder.isEmpty())
        return;
    for (const QString* path : { &m_dataFile, &m_errorsFile, &m_outputFile, &m_scriptFile })
        if (!path->isEmpty())
            ::unlink(QFile::encodeName(*path).constData());
}

bool CPerlRun::Execute()
{
    const QString flagText = m_context.GetPerlFlags().trimmed();
    const QStringList flags = flagText.split(QLatin1Char(' '), Qt::SkipEmptyParts);

    bool ran = false;
    if (m_tempFolder.isEmpty()) {
        LogError(QStringLiteral("Create Output File (Run PERL)"),
            QStringList { m_outputFile, QStringLiteral("No private temporary folder") });
    } else if (CreateScriptFile() && (m_dataLines.isEmpty() || writeNew(m_dataFile, m_dataLines))) {
        const QString interpreter = FindInterpreter(qEnvironmentVariable("PATH"));
        const QString locked = QStringLiteral("Can't open perl script \"%1\": Permission denied").arg(m_scriptFile);
        int attempts = 0;
        for (;;) {
            ran = attempt(interpreter, flags);
            if (!ran || m_errorLines.size() != 1 || m_errorLines.first() != locked || (m_stop && m_stop->IsStopped()))
                break;
            if (++attempts == kAttempts) {
                ran = false;
                break;
            }
            pause(kRetryMs);
        }
        if (attempts > 1) {
            const QString title
                = QStringLiteral("%1 PERL script %2 -")
                      .arg(attempts == kAttempts ? QStringLiteral("Failed to run") : QStringLiteral("Ran"),
                          m_scriptFile);
            const QString line = QStringLiteral("File locked for at least %1 ms").arg(attempts * kRetryMs);
            if (attempts == kAttempts)
                LogError(title, line);
            else
                LogLine(title, line, 0, 3);
        }
    }

    if (!m_suffix.isEmpty())
        m_title = QStringLiteral("%1 (%2)").arg(m_title, m_suffix);
    if (m_showScript)
        LogScriptSent(m_title, QStringLiteral("PERL Script"), m_secrets.Apply(m_scriptLines));
    if (m_showOutput) {
        LogScriptReceived(m_title, QStringLiteral("PERL Errors"), m_secrets.Apply(m_errorLines));
        LogScriptReceived(m_title, QStringLiteral("PERL Output"), m_secrets.Apply(m_outputLines));
    }
    return ran;
}

bool CPerlRun::CreateScriptFile()
{
    // Made and locked under the folder's shared lock, so that a console
    // starting meanwhile never takes it for a killed console's file.
    const UniqueFd folder
        = openLocked(AT_FDCWD, QFile::encodeName(m_tempFolder).constData(), O_RDONLY | O_DIRECTORY, LOCK_SH);
    if (!folder.isValid()) {
        LogError(QStringLiteral("Error creating %1").arg(m_scriptFile), systemText(errno));
        return false;
    }
    if (!writeNew(m_scriptFile, m_scriptLines))
        return false;
    m_scriptLock = openLocked(AT_FDCWD, QFile::encodeName(m_scriptFile).constData(), O_RDONLY, LOCK_EX | LOCK_NB);
    if (!m_scriptLock.isValid()) {
        LogError(QStringLiteral("Error creating %1").arg(m_scriptFile), systemText(errno));
        return false;
    }
    return true;
}

bool CPerlRun::attempt(const QString& interpreter, const QStringList& flags)
{
    for (const QString* path : { &m_outputFile, &m_errorsFile })
        ::unlink(QFile::encodeName(*path).constData());
    const UniqueFd output = createNew(m_outputFile);
    if (!output.isValid()) {
        LogError(QStringLiteral("Create Output File (Run PERL)"), QStringList { m_outputFile, systemText(errno) });
        return false;
    }
    const UniqueFd errors = createNew(m_errorsFile);
    if (!errors.isValid()) {
        LogError(QStringLiteral("Create Output File (Run PERL)"), QStringList { m_errorsFile, systemText(errno) });
        return false;
    }

    std::vector<std::string> arguments { QFile::encodeName(interpreter).toStdString() };
    for (const QString& flag : flags)
        arguments.push_back(flag.toStdString());
    arguments.push_back(QFile::encodeName(m_scriptFile).toStdString());
    const std::vector<std::string> environment = childEnvironment();

    int error = ENOENT;
    pid_t pid = -1;
    if (!interpreter.isEmpty()) {
        const InterpreterSettings settings(QFile::encodeName(m_tempFolder).toStdString(), output.get(), errors.get());
        std::vector<char*> argv = SpawnPointers(arguments);
        std::vector<char*> envp = SpawnPointers(environment);
        error = ::posix_spawn(&pid, argv[0], settings.Actions(), settings.Attributes(), argv.data(), envp.data());
    }
    if (error != 0) {
        QStringList command { QLatin1String(kInterpreter) };
        command += flags;
        command.append(m_scriptFile);
        LogError(QStringLiteral("Create Process (Run PERL)"),
            QStringList { command.join(QLatin1Char(' ')), systemText(error) });
        m_errorLines.clear();
        m_outputLines.clear();
        return false;
    }
    if (m_stop)
        m_stop->Started(pid);
    WaitForHandle(pid);

    // Perl writes a script's texts to both streams as the same bytes.
    CTextFile(m_errorsFile).Read(m_errorLines, false, true);
    CTextFile(m_outputFile).Read(m_outputLines, false, true);
    return true;
}

void CPerlRun::WaitForHandle(pid_t pid) const
{
    if (onApplicationThread()) {
        // A pidfd turns readable when the child ends; the loop keeps painting,
        // timers and replies going and holds keyboard and mouse input back.
        const UniqueFd processFd = openProcessFd(pid);
        if (processFd.isValid()) {
            QEventLoop loop;
            QSocketNotifier ended(processFd.get(), QSocketNotifier::Read);
            QObject::connect(&ended, &QSocketNotifier::activated, &loop, &QEventLoop::quit);
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        }
    }
    // Seen ended but not reaped yet, the process keeps its id (and its
    // group) until the stop has let go of it.
    siginfo_t ended {};
    while (::waitid(P_PID, id_t(pid), &ended, WEXITED | WNOWAIT) < 0 && errno == EINTR) { }
    if (m_stop)
        m_stop->Ended();
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
}

} // namespace tw::scripts
