#pragma once
// CSettingsStore: the console's small named values, kept in the local
// registry or on the authorization server as per-user settings.
//
// Routing: a value goes to the server (through CAuthSvrClient) exactly when
// the application's central-storage flag is on and this handle is not
// local-only; otherwise to the local key ApplicationState::SettingsKeyPath.
// Value names are opaque text, stored and found exactly as given.
//
// How each type is stored, name being the caller's value name:
//   integer, flag   integer "name" (a flag is true only when it is exactly 1)
//   text            text "name"
//   rectangle       integer list "name Rect": left, right, top, bottom
//   point           integers "name x" and "name y"
//   string list     local: REG_MULTI_SZ "name StringArray";
//                   server: integer "name size", texts "name 0", "name 1", ...
//   integer list    local: REG_BINARY "name IntegerArray", 32-bit little-endian
//                   words; server: "name size" and integers "name 0", ...
//                   (so on the server both lists of one name share their count)
//   font            integers "name Height" ... "name PitchAndFamily", text
//                   "name FaceName"
//   control value   "Dialog <dialog id> button control <control id>"
//   codes, values   string lists "<base> Codes" and "<base> Values"
//
// Failures: reads give the default (lists: empty) when nothing can be read,
// a local value of another type included. A list on the server ends at its
// first missing element, however large its count: a count larger than the
// elements held writes one error entry, titled kListCutTitle. A failed write
// of an integer, of a text, of a list (however many of its parts failed) or
// of a local value writes one error entry, titled kWriteFailedTitle, to the
// diagnostic log, and the caller goes on.
//
// The global handle lives in ConsoleServices; a caller that always wants the
// local registry builds a local-only handle of its own (LocalHandle). No lock:
// UI thread only, like the client.

#include "console/base/SettingsStore.h"
#include "console/connections/SettingsStoreMode.h"
#include "console/core/LOGFONT.h"

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace tw::connections {
class CAuthSvrClient;
}
namespace tw::registry {
struct RegistryValue;
}

namespace tw::settings {

class ApplicationState;

// A rectangle by its edges (right and bottom exclusive).
struct SettingsRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    bool operator==(const SettingsRect&) const = default;
};

class CSettingsStore final : public SettingsStore, public connections::SettingsStoreMode {
public:
    static constexpr const char* kWriteFailedTitle = "Error saving setting";
    static constexpr const char* kListCutTitle = "Error reading setting";

    // `state` and `client` must outlive the handle.
    CSettingsStore(const ApplicationState& state, connections::CAuthSvrClient& client, bool localOnly = false);

    // A local-only handle on the same state and client.
    CSettingsStore LocalHandle() const { return CSettingsStore(m_state, m_client, true); }

    // Where the values go now, as a text that tells the places apart: the
    // server's area of the client's current user, or the local settings key.
    QString Place() const;

    bool IsLocalOnly() const override { return m_localOnly; }
    void SetLocalOnly(bool localOnly) override { m_localOnly = localOnly; }
    void SetCentral(bool central) override { m_localOnly = !central; }

    std::int32_t GetInt(const QString& name, std::int32_t defaultValue) const override;
    void SetInt(const QString& name, std::int32_t value) override;
    bool GetBool(const QString& name, bool defaultValue) const override;
    void SetBool(const QString& name, bool value) override;
    QString GetString(const QString& name, const QString& defaultValue) const override;
    void SetString(const QString& name, const QString& value) override;
    SettingsRect GetRect(const QString& name, const SettingsRect& defaultValue) const;
    void SetRect(const QString& name, const SettingsRect& rect);
    QPoint GetPoint(const QString& name, const QPoint& defaultValue) const;
    void SetPoint(const QString& name, const QPoint& point);
    QStringList GetStringArray(const QString& name) const;
    void SetStringArray(const QString& name, const QStringList& array);
    QList<std::uint32_t> GetUIntArray(const QString& name) const;
    void SetUIntArray(const QString& name, const QList<std::uint32_t>& array);
    // The same list as signed integers (the dialog bases' interface).
    QList<qint32> GetIntArray(const QString& name) const override;
    void SetIntArray(const QString& name, const QList<qint32>& array) override;
    // Starts from the default; every member missing from the store keeps it.
    // The face name comes back cut to LOGFONT::kMaxFaceName characters.
    LOGFONT GetFont(const QString& name, const LOGFONT& defaultValue) const;
    void SetFont(const QString& name, const LOGFONT& font);

    // "Dialog <dialogId> button control <controlId>".
    static QString FormatControlKey(std::uint32_t dialogId, std::uint32_t controlId);
    // `value` keeps its content when nothing is stored.
    void GetControlInt(std::uint32_t dialogId, std::uint32_t controlId, std::int32_t& value) const;
    void SetControlInt(std::uint32_t dialogId, std::uint32_t controlId, std::int32_t value);

    // "<prefix>_<name>_<subName>" with every backslash replaced by "_".
    static QString BuildCodesKey(const QString& prefix, const QString& name, const QString& subName);
    // Both lists come back empty when their counts differ.
    void GetCodesValues(const QString& prefix, const QString& name, const QString& subName, QStringList& codes,
        QStringList& values) const;
    void SetCodesValues(const QString& prefix, const QString& name, const QString& subName, const QStringList& codes,
        const QStringList& values);
    void GetMenuValues(const QString& menu, const QString& option, QStringList& codes, QStringList& values) const;
    void SetMenuValues(const QString& menu, const QString& option, const QStringList& codes, const QStringList& values);
    void GetMenuOptionValues(const QString& menu, const QString& option, QStringList& codes, QStringList& values) const;
    void SetMenuOptionValues(
        const QString& menu, const QString& option, const QStringList& codes, const QStringList& values);
    void GetParamsValues(const QString& name, QStringList& codes, QStringList& values) const;
    void SetParamsValues(const QString& name, const QStringList& codes, const QStringList& values);
    void GetParamsOptionsValues(const QString& name, QStringList& codes, QStringList& values) const;
    void SetParamsOptionsValues(const QString& name, const QStringList& codes, const QStringList& values);

    // Deletes every value of the current user's local settings key; its
    // sub-keys and the values on the server stay.
    void ResetLocal();

private:
    bool IsCentral() const;
    std::uint32_t ReadUInt(const QString& name, std::uint32_t defaultValue) const;
    void WriteUInt(const QString& name, std::uint32_t value);
    // Local writes create the settings key when it is missing.
    void WriteLocal(const registry::RegistryValue& value);

    const ApplicationState& m_state;
    connections::CAuthSvrClient& m_client;
    bool m_localOnly;
};

} // namespace tw::settings
