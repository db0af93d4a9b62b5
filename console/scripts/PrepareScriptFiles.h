#pragma once
// CPrepareScriptFiles: everything one run of a script on agents needs: the
// six per-platform scripts (Windows Perl, UNIX shell, VMS DCL, AS/400 CL,
// MVS, Tandem), each between its proxy-seal lines; the interpreter line of
// the UNIX script per UNIX flavour; the 21 agent-side file names; and the
// Windows command file that runs the Perl script on a Windows agent.
//
// Calling order: construct, Prepare (or PrepareWindows), the field blocks
// (they stack at the top of each script, the latest on top) and the marker
// blocks (each replaces its earlier copy in place), then per agent the
// file-name getters with the agent's index, GetCommandFileLines and, for a
// UNIX agent, GetUnixScript. Prepare starts over.
//
// Agent files: base N = "<name>_<tick %08X>", base A the same with its own
// tick reading, base V "<name cut to 14>_<tick>"; <name> is at most 19
// letters and digits of the logged-on user's name. The getters put "_<index>"
// before the first point of the stored name (or at its end), so agents
// served from one console never share a file.
//
// Values are written in each language's quoted form (CScriptValue); values
// that came from agents (selected entries, entry fields, explorer and
// registry selections, pre-processing variables) are quoted as replies.
// Password fields given through the CInputField overload of AddInputFields
// go into GetSecretMask: the copies that are shown or logged are masked,
// the scripts keep the values.
//
// One object per thread; the context must outlive it.

#include "console/scripts/ScriptValue.h"
#include "console/scripts/SecretMask.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

namespace tw::scripts {

class CInputField;
class CScriptContext;

class CPrepareScriptFiles {
public:
    // The six scripts, in the order the blocks are handed over.
    enum Script { Windows, Unix, Vms, As400, Mvs, Tandem, ScriptCount };
    using Blocks = std::array<QStringList, ScriptCount>;

    explicit CPrepareScriptFiles(CScriptContext& context);

    // Seals the six scripts (empty seals add no lines), takes the UNIX
    // interpreter lines from the caller's UNIX script and names the agent
    // files. The caller's arrays are not changed; `title` is not used.
    void Prepare(const QStringList& windows, const QStringList& unixScript, const QStringList& vms,
        const QStringList& as400, const QStringList& mvs, const QStringList& tandem, const QString& windowsSeal,
        const QString& unixSeal, const QString& vmsSeal, const QString& as400Seal, const QString& mvsSeal,
        const QString& tandemSeal, const QString& title = QString());
    // Prepare with the Windows script and seal alone.
    void PrepareWindows(const QStringList& windows, const QString& windowsSeal);

    // --- agent file names: (out, agent index) -> out -----------------------
    QString& GetCommandErrorsFile(QString& out, unsigned index) const;
    QString& GetCommandFile(QString& out, unsigned index) const;
    QString& GetCommandOutputFile(QString& out, unsigned index) const;
    QString& GetScriptErrorsFile(QString& out, unsigned index) const;
    QString& GetScriptFile(QString& out, unsigned index) const;
    QString& GetScriptOutputFile(QString& out, unsigned index) const;
    QString& GetUnixErrorsFile(QString& out, unsigned index) const;
    QString& GetUnixScriptFile(QString& out, unsigned index) const;
    QString& GetUnixOutputFile(QString& out, unsigned index) const;
    QString& GetVmsErrorsFile(QString& out, unsigned index) const;
    QString& GetVmsScriptFile(QString& out, unsigned index) const;
    QString& GetVmsOutputFile(QString& out, unsigned index) const;
    QString& GetAs400ErrorsFile(QString& out, unsigned index) const;
    QString& GetAs400ScriptFile(QString& out, unsigned index) const;
    QString& GetAs400OutputFile(QString& out, unsigned index) const;
    QString& GetMvsErrorsFile(QString& out, unsigned index) const;
    QString& GetMvsScriptFile(QString& out, unsigned index) const;
    QString& GetMvsOutputFile(QString& out, unsigned index) const;
    QString& GetTandemErrorsFile(QString& out, unsigned index) const;
    QString& GetTandemScriptFile(QString& out, unsigned index) const;
    QString& GetTandemOutputFile(QString& out, unsigned index) const;
    // "<before the first point>_<index><rest>", or "<name>_<index>".
    static QString BuildFilename(unsigned index, const QString& name);

    // The Windows command file for that agent index, built anew (18 lines,
    // 20 with Perl flags). GetCommandLines is the same.
    const QStringList& GetCommandFileLines(unsigned index);
    const QStringList& GetCommandLines(unsigned index) { return GetCommandFileLines(index); }
    // The UNIX script with its first line set for the flavour (the agent's
    // type word masked with 0xE0F800); changes the prepared script.
    const QStringList& GetUnixScript(std::uint32_t subType);
    const QStringList& GetScriptWindows() const { return m_scripts[Windows]; }
    const QStringList& GetScriptAS400() const { return m_scripts[As400]; }
    const QStringList& GetScriptMVS() const { return m_scripts[Mvs]; }
    const QStringList& GetScriptTandem() const { return m_scripts[Tandem]; }
    const QStringList& GetScriptVMS() const { return m_scripts[Vms]; }
    QStringList& ScriptWindows() { return m_scripts[Windows]; }
    // The secrets of the run's password fields (see above).
    const SecretMask& GetSecretMask() const { return m_secrets; }

    // --- field blocks (PrepareFieldBlocks.cpp) --------------------------------
    // The "Input Fields" block (INPUT_<code>); `origin`: values that came
    // from agents (the cells of an alarm's entry) are quoted as replies.
    // This and the other two input-field calls keep a copy of the Perl lines
    // they wrote into the Windows script: GetPerlInputFields, empty before
    // the first call and after Prepare. The display's console-side scripts
    // start with it.
    void AddInputFields(const QStringList& codes, const QStringList& labels, const QStringList& values,
        ValueOrigin origin = ValueOrigin::Operator);
    const QStringList& GetPerlInputFields() const { return m_perlInputFields; }
    // Code, title and value of each field; the values of password fields
    // (types 13 and 16) also go into the secret mask.
    void AddInputFields(const std::vector<CInputField>& fields);
    void AddInputFieldsWithLists(
        const QStringList& listCodes, const QStringList& codes, const QStringList& labels, const QStringList& values);
    void AddStartupFields(const QStringList& codes, const QStringList& labels, const QStringList& values);
    void AddOptionalFields(const QStringList& codes, const QStringList& values);
    void AddEntryFields(const QStringList& codes, const QStringList& labels, const QStringList& values);
    void AddUserInfo(bool verbose);
    void AddAgentDefinition(const QString& title, const QString& description, const QString& address,
        const QString& port, const QString& contextText);
    void AddAgentFilenames(const QString& input, const QString& output, const QString& errors);
    void AddSelectedEntries(const QStringList& codes, const QStringList& values);
    void AddExplorerFiles(const QString& server, const QStringList& files);
    void AddRegistryValues(const QString& server, const QStringList& keys, const QStringList& names,
        const QStringList& types, const QStringList& values);
    void AddFieldBlock(const QString& prefix, const QStringList& codes, const QStringList& labels,
        const QStringList& values, const QString& title);

    // --- marker blocks (PrepareMarkerBlocks.cpp) ------------------------------
    // Names must be Perl and shell variable names ([A-Za-z_][A-Za-z0-9_]*);
    // other pairs are skipped and logged.
    void AddPrefixVarsBlock(const QStringList& names, const QStringList& values);
    // The client information; the first call after Prepare also puts the
    // authorization-server preamble at the top of the Windows script.
    void AddClientInfoBlock(unsigned socketNumber);
    void AddServerInfoBlock(const QString& serverName);
    void AddPrefixInfoBlock(const QStringList& lines);
    void AddSuffixInfoBlock(const QStringList& lines);

    // --- routines shared by the blocks -----------------------------------------
    // "DCL VAR(&name) TYPE(*CHAR) LEN(n) VALUE('value')"; index < 0: none.
    static QString BuildClDeclaration(const QString& prefix, const QString& code, int index, const QString& clValue);
    // The CL name of a prefix and code: at most 10 characters, the code whole.
    static QString As400Name(const QString& prefix, const QString& code);
    // Removes the first block from a start marker line to the next end marker
    // line (the marker alone in a comment line); its start index or -1.
    static qsizetype RemoveBlock(QStringList& script, const QString& startMarker, const QString& endMarker);
    static void AddJoinedLine(QStringList& lines, const QString& prefix, const QString& text, const QString& suffix);

private:
    QString& fileName(QString& out, int kind, unsigned index) const;
    // Writes the block into the six scripts; its Windows lines.
    QStringList writeFieldBlock(const QString& prefix, const QStringList& codes, const QStringList& labels,
        const QStringList& values, const std::vector<bool>& listFlags, const QString& title, bool fromAgents);
    void insertBlocks(Blocks& blocks);
    void insertBlocksNtUnixVms(QStringList windows, QStringList unixScript, QStringList vms);
    void addInfoVariables(const QString& startMarker, const QString& endMarker, const QStringList& names,
        const QStringList& as400Names, const QStringList& values, bool clientBlock);
    // Inserts each block at its index (the top when -1); with `pgmRule` the
    // AS/400 block goes indented right after the PGM line.
    void placeMarkerBlocks(Blocks& blocks, const std::array<qsizetype, ScriptCount>& at, bool pgmRule);
    void addInfoLines(const QString& startMarker, const QString& endMarker, const QStringList& lines, bool suffix);

    CScriptContext& m_context;
    QString m_defaultShell;
    std::array<QString, 6> m_shellLines; // OSF1, HP-UX, AIX, IRIX, Linux, SunOS
    std::array<QString, 21> m_names;
    std::array<QStringList, ScriptCount> m_scripts;
    QStringList m_commandFile;
    SecretMask m_secrets;
    QStringList m_perlInputFields;
    bool m_hasPreamble = false;
};

} // namespace tw::scripts
