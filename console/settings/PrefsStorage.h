#pragma once
// PrefsStorage: loads, saves, exports and imports the program settings
// (CPrefs) as a whole, in the settings store and in the account's defaults
// file "Settings.txt" (definition kind 34, the user's area of the
// authorization server).
//
// LoadSave, for every mode:
//  1. opens a user scope; when the logged-on account is a mirror without
//     settings of its own, the scope switches to its base account, so the
//     mirror reads and writes the base account's values and defaults file;
//  2. makes the global settings handle central;
//  3. walks the table: each value is "Preferences <key>" in the store and
//     the line "<key> ... <value>" in the defaults file (integers unsigned);
//     the grid font is "Preferences List Display Custom LOGFONT" in the
//     store and not in the file;
//  4. sets "Comms Encryption" to CPrefs::kForcedEncryption;
//  5. when a main window is set, sends it "RegisteredMessage::Compress"
//     (lParam "Comms Compression") and "RegisteredMessage::Secure" (lParam 1
//     when "Comms Encryption" is not 0);
//  6. gives the global handle the local-only flag of "Startup Local";
//  7. closes the scope, and CPrefs emits changed once when a value changed.
//
// Another console of the same user may save its own changes meanwhile: a
// save writes only the values that differ from those the last load (or
// reset and import) read from the same place of the store, so it keeps what
// the other console stored in the rows this one left alone. A save into a
// place this storage has not read (another user's, the local key before the
// logon) writes every value.
//
// "Alarms SMTP Password" is kept sealed (SealedSecret) in the store and in
// the defaults file; an old plain value still reads. The defaults file's
// lines are never logged, only their number.
//
// Failures report nothing of their own: those of the store, the scope and
// the file transport stand; a defaults file that cannot be read imports
// nothing. UI thread only.

#include "console/core/LOGFONT.h"
#include "console/core/SealedSecret.h"
#include "console/settings/CPrefs.h"
#include "console/settings/PrefsTable.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>

namespace tw::access {
class CSessionAccount;
}
namespace tw::connections {
class CAuthSvrClient;
}
namespace tw::definitions {
class CDefinitionServices;
}

namespace tw::settings {

class CSettingsStore;

class PrefsStorage {
public:
    enum Mode : int {
        kBuiltIn = 0, // every value at its built-in value
        kLoad = 1, // from the store, the built-in values as defaults
        kSave = 2, // into the store
        kExport = 3, // into the defaults file
        kImport = 4, // from the defaults file, where it has a line
        kResetAndImport = 5, // built-in values, then the file, then the store
    };

    // The picture the background takes by default when it exists, under the
    // program folder.
    static constexpr const char* kTiledBackground = "Backgrounds/TiledBackground01.bmp";

    // All must outlive the storage; `store` is the global handle.
    PrefsStorage(CPrefs& prefs, CSettingsStore& store, connections::CAuthSvrClient& client,
        access::CSessionAccount& session, definitions::CDefinitionServices& definitions, QString programFolder,
        SealedSecret secret = SealedSecret::Installed());

    void LoadSave(Mode mode);
    void Load() { LoadSave(kLoad); }
    void Save() { LoadSave(kSave); }
    void Export() { LoadSave(kExport); }
    void Import() { LoadSave(kImport); }
    void ResetAndImport() { LoadSave(kResetAndImport); }

    // Set or clear a bit of "Logfile Show" and save at once.
    void SetTraceFlag(bool on, std::uint32_t bit);
    void SetTraceScripts(bool on) { SetTraceFlag(on, CPrefs::kTraceScriptsBit); }
    void SetTraceOutput(bool on) { SetTraceFlag(on, CPrefs::kTraceOutputBit); }

    // The window that gets the messages of step 5 and BroadcastAppearance;
    // null for none (the start, and tests). Kept as a guarded pointer.
    void SetMainWindow(QObject* window) { m_mainWindow = window; }

    // Sends "RegisteredMessage::Appearance" (wParam 0, lParam 0) to the main
    // window, then to every widget below it, deep; nothing without a window.
    void BroadcastAppearance() const;

    // The label of a row in the defaults file: "<key> ... ".
    static QString FileLabel(PrefId id);
    // The name of a row in the store: "Preferences <key>".
    static QString StoreName(PrefId id);

private:
    // The values as a load read them from the store, and where
    // (CSettingsStore::Place).
    struct ReadValues {
        QString place;
        std::array<std::uint32_t, kPrefCount> values {};
        std::array<QString, kPrefCount> texts;
        LOGFONT gridFont;
    };

    // `read`: the values read from the place a save writes to; null for none.
    void walkTable(Mode mode, QStringList& lines, const ReadValues* read);
    ReadValues readValues(QString place) const;
    void applyTiledBackground();
    QStringList readDefaultsFile() const;
    void writeDefaultsFile(const QStringList& lines);
    void notifyMainWindow();

    CPrefs& m_prefs;
    CSettingsStore& m_store;
    connections::CAuthSvrClient& m_client;
    access::CSessionAccount& m_session;
    definitions::CDefinitionServices& m_definitions;
    QString m_programFolder;
    SealedSecret m_secret;
    QPointer<QObject> m_mainWindow;
    std::optional<ReadValues> m_read;
};

} // namespace tw::settings
