#pragma once
// Where the console's files live on Linux.
//
// Program folders (the executable's folder and the fixed folders below it)
// hold what the installation ships. The console's own files go below the XDG
// data folder, in "<data>/<company>/<product>" with the names of the version
// record. Temporary files go to a private per-user folder (mode 0700):
// "<TMPDIR or /tmp>/tarnwell-<uid>".
//
// Each folder is worked out on first request and kept; a getter whose source
// fails stays empty and tries again on the next call. Folders ending in '/'
// are documented so; the others have no trailing '/'. Thread-safe: the
// returned references stay valid and unchanged once filled (Init sets the
// two work folders once, at start-up).

#include <QString>

#include <mutex>

namespace tw {

class CProgramFolders {
public:
    CProgramFolders() = default;
    CProgramFolders(const CProgramFolders&) = delete;
    CProgramFolders& operator=(const CProgramFolders&) = delete;

    // The running executable's full path.
    const QString& GetProgramPath();
    // Its folder, ending in '/'.
    const QString& GetProgramFolder();
    // Folders below the program folder, each ending in '/'; none is created.
    const QString& GetExamplesFolder(); // "Examples/"
    const QString& GetSamplesFolder(); // "Samples/"
    const QString& GetHtmlSamplesFolder(); // "HTML Samples/"
    const QString& GetModulesFolder(); // "Modules/"
    const QString& GetVariousFolder(); // "Various/"
    const QString& GetStyleSheetsFolder(); // "Style Sheets/"
    const QString& GetChartTemplatesFolder(); // "Chart/Templates/"
    const QString& GetChartTexturesFolder(); // "Chart/Textures/"
    const QString& GetStylesFolder(); // "Styles/"

    // The user's data folder ($XDG_DATA_HOME, else ~/.local/share). Without
    // HOME the home is the account's; empty when it has none.
    const QString& GetAppDataFolder();
    // Linux has no folder all users may write to: the user's data folder,
    // or the program folder when that is unknown.
    const QString& GetCommonAppDataFolder();
    // The user's documents folder (XDG user directories); without HOME
    // "Documents" in the account's home, empty when it has none.
    const QString& GetDocumentsFolder();
    // "<data>/<company>/<product>/", created when missing: the console's
    // own files (start-up log and the like) before Init has run. Folders it
    // creates, missing parents included, have mode 0700 whatever the umask;
    // folders already there stay as they are.
    const QString& GetDataFolder();

    // The private temporary folder, created when missing.
    const QString& GetTempFolder();
    // "<temporary folder>/<reseller>", private too, created at every call.
    // Empty when the reseller name is not a plain folder name.
    const QString& GetProgramTempFolder();
    // "<temporary folder>/<product> tmp.txt" and "... tmp.htm", named once.
    const QString& GetTempTextFile();
    const QString& GetTempHtmlFile();
    // "<product>.txt", following the branding's product name at every call.
    QString GetVersionedTextFile() const;

    // The work folders Init sets; empty before it ran.
    const QString& GetWorkFolder() const { return m_workFolder; }
    const QString& GetCommonWorkFolder() const { return m_commonWorkFolder; }
    // Creates "<data>/<company>/<product>" below the data and the common data
    // folder (as GetDataFolder does, mode 0700) and enters them: each work folder becomes the deepest of the
    // three levels that can be entered, and the process's current directory
    // stays in the last one entered. Run once, at start-up.
    bool Init();

private:
    const QString& belowProgramFolder(QString& member, const char* subPath);
    const QString& privateTempName(QString& member, const char* suffix);

    std::recursive_mutex m_lock; // getters fill members under it and call one another
    QString m_appDataFolder;
    QString m_commonAppDataFolder;
    QString m_commonWorkFolder;
    QString m_examplesFolder;
    QString m_programFolder;
    QString m_programPath;
    QString m_chartTexturesFolder;
    QString m_chartTemplatesFolder;
    QString m_htmlSamplesFolder;
    QString m_modulesFolder;
    QString m_documentsFolder;
    QString m_workFolder;
    QString m_samplesFolder;
    QString m_styleSheetsFolder;
    QString m_tempFolder;
    QString m_tempTextFile;
    QString m_tempHtmlFile;
    QString m_stylesFolder;
    QString m_programTempFolder;
    QString m_variousFolder;
    QString m_dataFolder;
};

// The console's instance: the registered root's (ServiceRoot.h); stops the
// program when none is registered.
CProgramFolders& GetProgramFolders();

} // namespace tw
