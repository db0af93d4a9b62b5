#pragma once
// CPerlRun: one run of a Perl script on the console's own computer. The
// script (and optional data lines) go into new files in the console's
// private temporary folder, the "QuenraPerl" launcher runs the script with
// standard output and standard error in two more files, the lines are read
// back and all four files are removed.
//
// Files: "KOR-<mode>-<run>-<pid %08X>-<user>-PERL-Script.pl" and its Data,
// Errors and Output siblings (".txt"); the user part keeps letters, digits,
// "-", "_" and "." (blanks become "-"). They are made anew after the delete
// step, exclusively, never through a link, mode 0600. The run flocks its
// script file from its making (under a shared flock of the folder) until
// its files are removed, so that RemoveLeftFiles, at the console's start,
// tells the files of a console that was killed mid-run from a live run's.
//
// The interpreter: "QuenraPerl" from the absolute entries of PATH, started
// from an argument vector (the launcher, the trimmed "Perl Flags" split at
// blanks, the script path) with standard input on /dev/null, in a session
// of its own (no controlling terminal), and the console's environment
// without PERL5LIB, PERLLIB and PERL5OPT, and without a LANG or LC_
// variable that names a locale the system lacks. While the script file
// is reported locked the run is tried again, 100 ms apart, 100 times at
// most. On the thread of the application object the wait keeps the event
// loop running (user input is held back); on other threads it simply waits.
//
// The main window hears "RegisteredMessage::Script" (1 at the start, 0 at
// the end; posted in mode 1, the background Perl thread, sent otherwise).
// Traces of the script mask the secrets given with SetSecretMask. A run
// given a PerlRunStop ends, its interpreter killed, when that is stopped.
//
// One object per run, used by one thread; the context must outlive it.

#include "console/scripts/SecretMask.h"

#include "platform/posix/UniqueFd.h"

#include <sys/types.h>

#include <QString>
#include <QStringList>

namespace tw::scripts {

class CScriptContext;
class PerlRunStop;

class CPerlRun {
public:
    static constexpr const char* kInterpreter = "QuenraPerl";
    static constexpr int kAttempts = 100;
    static constexpr int kRetryMs = 100;

    CPerlRun(CScriptContext& context, const QString& title, const QString& suffix, const QStringList& script,
        bool showScript, bool showOutput);
    // A run whose data lines are written to the data file beside the script.
    CPerlRun(CScriptContext& context, const QString& title, const QString& suffix, const QStringList& script,
        const QStringList& data, bool showScript, bool showOutput);

    void SetSecretMask(const SecretMask& secrets) { m_secrets = secrets; }
    // `stop` must outlive the run; null: the run cannot be ended from outside.
    void SetStop(PerlRunStop* stop) { m_stop = stop; }

    // Runs the script; false when no interpreter ran (the files could not
    // be made, the launcher could not be started, or the script stayed
    // locked for every attempt). Mode 1: the background Perl thread.
    bool Run(unsigned mode);
    const QStringList& GetErrors() const { return m_errorLines; }
    const QStringList& GetOutput() const { return m_outputLines; }
    // The file paths of the run (empty before Run).
    const QString& GetScriptFile() const { return m_scriptFile; }
    const QString& GetDataFile() const { return m_dataFile; }
    const QString& GetOutputFile() const { return m_outputFile; }
    const QString& GetErrorsFile() const { return m_errorsFile; }
    // The title the traces use.
    const QString& GetTitle() const { return m_title; }

    // The absolute path of the launcher from the absolute entries of `path`
    // (a PATH value); empty when none holds an executable one.
    static QString FindInterpreter(const QString& path);
    // Removes the run files in `folder` that no running console holds: those
    // a console killed in the middle of a run left.
    static void RemoveLeftFiles(const QString& folder);

private:
    void Init(const QString& title, const QString& suffix, const QStringList& script, const QStringList& data,
        bool showScript, bool showOutput);
    void PrepareFiles(unsigned mode);
    void DeleteFiles() const;
    // Writes the script file and locks it; false (logged) when it cannot.
    bool CreateScriptFile();
    bool Execute();
    // One attempt: false when nothing ran (logged).
    bool attempt(const QString& interpreter, const QStringList& flags);
    void WaitForHandle(pid_t pid) const;

    CScriptContext& m_context;
    bool m_showScript = false;
    bool m_showOutput = false;
    QString m_tempFolder;
    QString m_title;
    QString m_suffix;
    QString m_dataFile;
    QString m_scriptFile;
    QString m_outputFile;
    QString m_errorsFile;
    QStringList m_errorLines;
    QStringList m_dataLines;
    QStringList m_outputLines;
    QStringList m_scriptLines;
    SecretMask m_secrets;
    PerlRunStop* m_stop = nullptr;
    UniqueFd m_scriptLock; // the script file, flock'ed while the run has files
};

} // namespace tw::scripts
