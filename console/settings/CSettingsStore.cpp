/*
 * Reads and writes named settings, choosing between the authorization server and the local
 * registry anew on each call. Integers, flags, points and most font members pass through ReadUInt
 * and WriteUInt, while texts and lists make the same choice in their own methods. Rectangles and
 * code/value pairs are built on the lists, so they inherit their storage and failure behaviour.
 * Local writes meet in WriteLocal, which logs their failures; failed server writes are logged
 * through logNotStored.
 */
#include "console/settings/CSettingsStore.h"

#include "console/connections/AuthSvrClient.h"
#include "console/settings/ApplicationState.h"

#include "console/core/LogFunctions.h"

#include "platform/registry/RegistryValue.h"

#include <array>
#include <optional>

namespace tw::settings {
namespace {

std::string utf8(const QString& text)
{
    return text.toStdString();
}

QString sizeName(const QString& name)
{
    return name + QStringLiteral(" size");
}

QString elementName(const QString& name, qsizetype index)
{
    return name + QLatin1Char(' ') + QString::number(index);
}

// Names only the setting, because the client's write calls report success or failure without a
// cause; WriteLocal can add the registry's message.
void logNotStored(const QString& name)
{
    LogError(QString::fromLatin1(CSettingsStore::kWriteFailedTitle),
        QStringLiteral("\"%1\" was not stored on the authorization server.").arg(name));
}

// The server answers a missing value with the default it was sent, so an
// element is missing only when two different defaults both come back.
std::optional<QString> centralString(connections::CAuthSvrClient& client, const QString& entry)
{
    QString value = client.RegGetString(entry, QString());
    // A stored empty text comes back empty both times and is returned as a value; only a missing
    // one echoes the space. A stored single space is already returned by the first request, so it
    // is not mistaken for the second default.
    if (value.isEmpty() && client.RegGetString(entry, QStringLiteral(" ")) == QStringLiteral(" "))
        return std::nullopt;
    return value;
}

std::optional<std::uint32_t> centralInt(connections::CAuthSvrClient& client, const QString& entry)
{
    const std::uint32_t value = client.RegGetInt(entry, 0);
    // The second request is made only for 0: a stored 0 answers 0 again, while a missing value
    // answers 1.
    if (value == 0 && client.RegGetInt(entry, 1) == 1)
        return std::nullopt;
    return value;
}

// The elements "name 0", "name 1", ... up to the stored count or the first
// one missing, whichever comes first: a damaged count costs at most two
// requests more than the list holds, and is logged.
template <typename Element, typename Read>
QList<Element> readCentralList(connections::CAuthSvrClient& client, const QString& name, Read read)
{
    QList<Element> array;
    // A missing count reads as 0, so a list that was never stored comes back empty without a log
    // entry.
    const std::uint32_t count = client.RegGetInt(sizeName(name), 0);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::optional<Element> element = read(client, elementName(name, i));
        // With a count of 5 and "name 2" missing, the list keeps elements 0 and 1 and the entry
        // reports 5 against 2. Going on past the gap would shift later elements to wrong
        // positions.
        if (!element) {
            LogError(QString::fromLatin1(CSettingsStore::kListCutTitle),
                QStringLiteral("\"%1\" counts %2 elements, but the authorization server holds %3.")
                    .arg(name)
                    .arg(count)
                    .arg(i));
            break;
        }
        array.append(std::move(*element));
    }
    return array;
}

// The font members stored as integers, in the order they are written.
struct FontMember {
    const char* suffix;
    std::int32_t LOGFONT::*wide;
    std::uint8_t LOGFONT::*narrow;
};

// Reading and writing share this table, so both use the same entry names. The suffixes are part of
// the stored names: changing one, or its leading space, makes values already saved under it
// unreachable.
constexpr std::array<FontMember, 13> kFontMembers = { {
    { " Height", &LOGFONT::lfHeight, nullptr },
    { " Width", &LOGFONT::lfWidth, nullptr },
    { " Escapement", &LOGFONT::lfEscapement, nullptr },
    { " Orientation", &LOGFONT::lfOrientation, nullptr },
    { " Weight", &LOGFONT::lfWeight, nullptr },
    { " Italic", nullptr, &LOGFONT::lfItalic },
    { " Underline", nullptr, &LOGFONT::lfUnderline },
    { " StrikeOut", nullptr, &LOGFONT::lfStrikeOut },
    { " CharSet", nullptr, &LOGFONT::lfCharSet },
    { " OutPrecision", nullptr, &LOGFONT::lfOutPrecision },
    { " ClipPrecision", nullptr, &LOGFONT::lfClipPrecision },
    { " Quality", nullptr, &LOGFONT::lfQuality },
    { " PitchAndFamily", nullptr, &LOGFONT::lfPitchAndFamily },
} };

} // namespace

CSettingsStore::CSettingsStore(const ApplicationState& state, connections::CAuthSvrClient& client, bool localOnly)
    : m_state(state)
    , m_client(client)
    , m_localOnly(localOnly)
{
}

// Evaluated on each access rather than kept, so a change of the application's flag or of this
// handle's local-only mode takes effect with the next call.
bool CSettingsStore::IsCentral() const
{
    return m_state.IsCentralStorage() && !m_localOnly;
}

QString CSettingsStore::Place() const
{
    if (IsCentral())
        return QStringLiteral("server ") + m_client.GetUserName();
    return QStringLiteral("local ") + QString::fromStdString(m_state.SettingsKeyPath());
}

std::uint32_t CSettingsStore::ReadUInt(const QString& name, std::uint32_t defaultValue) const
{
    if (IsCentral())
        return m_client.RegGetInt(name, defaultValue);
    const auto value = m_state.UserRegistry().getDword(m_state.SettingsKeyPath(), utf8(name));
    return value ? *value : defaultValue;
}

void CSettingsStore::WriteUInt(const QString& name, std::uint32_t value)
{
    if (!IsCentral())
        WriteLocal(registry::RegistryValue::dword(utf8(name), value));
    else if (!m_client.RegSetInt(name, value))
        logNotStored(name);
}

// The key is created first because a value can only be set in an existing key. If creation fails,
// setValue is skipped, and the log entry carries the message of the step that failed.
void CSettingsStore::WriteLocal(const registry::RegistryValue& value)
{
    const registry::Registry& registry = m_state.UserRegistry();
    const std::string key = m_state.SettingsKeyPath();
    Status written = registry.createKey(key);
    if (written)
        written = registry.setValue(key, value);
    if (!written)
        LogError(QString::fromLatin1(kWriteFailedTitle),
            QStringLiteral("\"%1\" - %2")
                .arg(QString::fromStdString(value.name), QString::fromStdString(written.message())));
}

std::int32_t CSettingsStore::GetInt(const QString& name, std::int32_t defaultValue) const
{
    // The cast to unsigned and back keeps the bits, so a default or stored value of -1 travels as
    // 0xFFFFFFFF and returns as -1.
    return static_cast<std::int32_t>(ReadUInt(name, static_cast<std::uint32_t>(defaultValue)));
}

void CSettingsStore::SetInt(const QString& name, std::int32_t value)
{
    WriteUInt(name, static_cast<std::uint32_t>(value));
}

bool CSettingsStore::GetBool(const QString& name, bool defaultValue) const
{
    // The default counts only when nothing can be read: a stored 2 gives false even if the default
    // is true.
    return GetInt(name, defaultValue ? 1 : 0) == 1;
}

void CSettingsStore::SetBool(const QString& name, bool value)
{
    SetInt(name, value ? 1 : 0);
}

QString CSettingsStore::GetString(const QString& name, const QString& defaultValue) const
{
    if (IsCentral())
        return m_client.RegGetString(name, defaultValue);
    const auto value = m_state.UserRegistry().getString(m_state.SettingsKeyPath(), utf8(name));
    return value ? QString::fromStdString(*value) : defaultValue;
}

void CSettingsStore::SetString(const QString& name, const QString& value)
{
    if (!IsCentral())
        WriteLocal(registry::RegistryValue::string(utf8(name), utf8(value)));
    else if (!m_client.RegSetString(name, value))
        logNotStored(name);
}

SettingsRect CSettingsStore::GetRect(const QString& name, const SettingsRect& defaultValue) const
{
    const QList<std::uint32_t> edges = GetUIntArray(name + QStringLiteral(" Rect"));
    // A list of any other length, such as one cut short on the server, gives the whole default
    // instead of a mix of stored and default edges.
    if (edges.size() != 4)
        return defaultValue;
    const auto edge = [&edges](qsizetype i) { return static_cast<std::int32_t>(edges[i]); };
    // The stored order is left, right, top, bottom, unlike the member order. A rectangle with left
    // 10, top 20, right 110 and bottom 70 is held as 10, 110, 20, 70, so top comes from index 2
    // and right from index 1. SetRect must keep the same order.
    return { .left = edge(0), .top = edge(2), .right = edge(1), .bottom = edge(3) };
}

void CSettingsStore::SetRect(const QString& name, const SettingsRect& rect)
{
    const auto word = [](std::int32_t value) { return static_cast<std::uint32_t>(value); };
    SetUIntArray(
        name + QStringLiteral(" Rect"), { word(rect.left), word(rect.right), word(rect.top), word(rect.bottom) });
}

// The coordinates are separate entries, so one can come from the store while the other falls back
// to its default.
QPoint CSettingsStore::GetPoint(const QString& name, const QPoint& defaultValue) const
{
    return { GetInt(name + QStringLiteral(" x"), defaultValue.x()),
        GetInt(name + QStringLiteral(" y"), defaultValue.y()) };
}

void CSettingsStore::SetPoint(const QString& name, const QPoint& point)
{
    SetInt(name + QStringLiteral(" x"), point.x());
    SetInt(name + QStringLiteral(" y"), point.y());
}

QStringList CSettingsStore::GetStringArray(const QString& name) const
{
    QStringList array;
    if (IsCentral())
        return readCentralList<QString>(m_client, name, centralString);
    const auto value
        = m_state.UserRegistry().value(m_state.SettingsKeyPath(), utf8(name + QStringLiteral(" StringArray")));
    // The type is checked before decoding, so a value of another type under this name counts as no
    // list. Callers cannot tell that case, or a missing value, from a stored empty list.
    if (value && value->type == registry::ValueType::MultiString) {
        for (const std::string& element : value->asStrings())
            array.append(QString::fromStdString(element));
    }
    return array;
}

void CSettingsStore::SetStringArray(const QString& name, const QStringList& array)
{
    if (IsCentral()) {
        // The count goes first and the elements follow one by one. When a list shrinks from 5 to
        // 3, "name 3" and "name 4" are not removed here; the new count keeps readers from reaching
        // them.
        bool stored = m_client.RegSetInt(sizeName(name), static_cast<std::uint32_t>(array.size()));
        // The call stands to the left of && so that each element is still sent after an earlier
        // failure; with the operands swapped, the first failure would skip the rest. The flag also
        // reduces several failures to one log entry.
        for (qsizetype i = 0; i < array.size(); ++i)
            stored = m_client.RegSetString(elementName(name, i), array[i]) && stored;
        if (!stored)
            logNotStored(name);
        return;
    }
    std::vector<std::string> elements;
    elements.reserve(static_cast<std::size_t>(array.size()));
    for (const QString& element : array)
        elements.push_back(utf8(element));
    WriteLocal(registry::RegistryValue::multiString(utf8(name + QStringLiteral(" StringArray")), elements));
}

QList<std::uint32_t> CSettingsStore::GetUIntArray(const QString& name) const
{
    QList<std::uint32_t> array;
    if (IsCentral())
        return readCentralList<std::uint32_t>(m_client, name, centralInt);
    const auto value
        = m_state.UserRegistry().value(m_state.SettingsKeyPath(), utf8(name + QStringLiteral(" IntegerArray")));
    if (!value || value->type != registry::ValueType::Binary)
        return array;
    // A trailing partial word is not an element.
    for (std::size_t offset = 0; offset + 4 <= value->data.size(); offset += 4) {
        // Wrapping the four bytes in a nameless value lets asDword do the decoding, the
        // counterpart of the dword call that produces the bytes in SetUIntArray.
        registry::RegistryValue word { {}, registry::ValueType::Binary, value->data.substr(offset, 4) };
        array.append(word.asDword());
    }
    return array;
}

void CSettingsStore::SetUIntArray(const QString& name, const QList<std::uint32_t>& array)
{
    if (IsCentral()) {
        // Follows the same scheme as SetStringArray: count first, each element attempted, one log
        // entry for the whole list.
        bool stored = m_client.RegSetInt(sizeName(name), static_cast<std::uint32_t>(array.size()));
        for (qsizetype i = 0; i < array.size(); ++i)
            stored = m_client.RegSetInt(elementName(name, i), array[i]) && stored;
        if (!stored)
            logNotStored(name);
        return;
    }
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(array.size()) * 4);
    // Takes the encoded bytes from a temporary registry value, so the word layout is defined in
    // one place; 3 elements give 12 bytes.
    for (const std::uint32_t element : array)
        bytes += registry::RegistryValue::dword({}, element).data;
    WriteLocal(registry::RegistryValue::binary(utf8(name + QStringLiteral(" IntegerArray")), bytes));
}

// Converts element by element from GetUIntArray, so signed and unsigned callers share one stored
// form, and 0xFFFFFFFF is read as -1.
QList<qint32> CSettingsStore::GetIntArray(const QString& name) const
{
    QList<qint32> array;
    for (const std::uint32_t element : GetUIntArray(name))
        array.append(static_cast<qint32>(element));
    return array;
}

void CSettingsStore::SetIntArray(const QString& name, const QList<qint32>& array)
{
    QList<std::uint32_t> words;
    for (const qint32 element : array)
        words.append(static_cast<std::uint32_t>(element));
    SetUIntArray(name, words);
}

// Each member is read as its own entry with the default font's member as fallback, so a partly
// stored font is completed from the default. In central mode this means at least one server
// request per member.
LOGFONT CSettingsStore::GetFont(const QString& name, const LOGFONT& defaultValue) const
{
    LOGFONT font = defaultValue;
    for (const FontMember& member : kFontMembers) {
        const QString entry = name + QLatin1String(member.suffix);
        if (member.wide)
            font.*member.wide = GetInt(entry, font.*member.wide);
        else
            font.*member.narrow = static_cast<std::uint8_t>(ReadUInt(entry, font.*member.narrow) & 0xFFu);
    }
    font.lfFaceName
        = GetString(name + QStringLiteral(" FaceName"), defaultValue.lfFaceName).left(LOGFONT::kMaxFaceName);
    return font;
}

// Each member is a separate write with its own log entry on failure, so a failure midway can leave
// new and old members side by side.
void CSettingsStore::SetFont(const QString& name, const LOGFONT& font)
{
    for (const FontMember& member : kFontMembers) {
        const QString entry = name + QLatin1String(member.suffix);
        if (member.wide)
            SetInt(entry, font.*member.wide);
        else
            WriteUInt(entry, font.*member.narrow);
    }
    SetString(name + QStringLiteral(" FaceName"), font.lfFaceName);
}

// The identifiers are written in decimal, for example "Dialog 120 button control 7". The text is
// the stored name itself, so rewording it would cut off the values already saved.
QString CSettingsStore::FormatControlKey(std::uint32_t dialogId, std::uint32_t controlId)
{
    return QStringLiteral("Dialog %1 button control %2").arg(dialogId).arg(controlId);
}

void CSettingsStore::GetControlInt(std::uint32_t dialogId, std::uint32_t controlId, std::int32_t& value) const
{
    // Passing the current content as the default is what leaves value untouched when nothing is
    // stored.
    value = GetInt(FormatControlKey(dialogId, controlId), value);
}

void CSettingsStore::SetControlInt(std::uint32_t dialogId, std::uint32_t controlId, std::int32_t value)
{
    SetInt(FormatControlKey(dialogId, controlId), value);
}

// For "Menu", "A\B" and "C" the result is "Menu_A_B_C". The replacement runs over the joined text,
// so it covers the prefix and both names.
QString CSettingsStore::BuildCodesKey(const QString& prefix, const QString& name, const QString& subName)
{
    QString key = prefix + QLatin1Char('_') + name + QLatin1Char('_') + subName;
    return key.replace(QLatin1Char('\\'), QLatin1Char('_'));
}

// The lists belong together by position: codes[i] goes with values[i]. If one was cut short while
// reading, the pairs can no longer be relied on, so both are emptied rather than trimmed to the
// shorter length.
void CSettingsStore::GetCodesValues(
    const QString& prefix, const QString& name, const QString& subName, QStringList& codes, QStringList& values) const
{
    const QString base = BuildCodesKey(prefix, name, subName);
    codes = GetStringArray(base + QStringLiteral(" Codes"));
    values = GetStringArray(base + QStringLiteral(" Values"));
    if (codes.size() != values.size()) {
        codes.clear();
        values.clear();
    }
}

// The lists are written one after the other and their counts are not compared here. Callers must
// pass lists of equal length, because the next GetCodesValues returns both empty otherwise.
void CSettingsStore::SetCodesValues(const QString& prefix, const QString& name, const QString& subName,
    const QStringList& codes, const QStringList& values)
{
    const QString base = BuildCodesKey(prefix, name, subName);
    SetStringArray(base + QStringLiteral(" Codes"), codes);
    SetStringArray(base + QStringLiteral(" Values"), values);
}

// This wrapper and those below differ only in the prefix, which keeps their entries apart: the
// same menu and option lead to "Menu_File_Open" here and to "Menu Option_File_Open" in
// GetMenuOptionValues. A getter and its setter must use the same prefix.
void CSettingsStore::GetMenuValues(
    const QString& menu, const QString& option, QStringList& codes, QStringList& values) const
{
    GetCodesValues(QStringLiteral("Menu"), menu, option, codes, values);
}

void CSettingsStore::SetMenuValues(
    const QString& menu, const QString& option, const QStringList& codes, const QStringList& values)
{
    SetCodesValues(QStringLiteral("Menu"), menu, option, codes, values);
}

void CSettingsStore::GetMenuOptionValues(
    const QString& menu, const QString& option, QStringList& codes, QStringList& values) const
{
    GetCodesValues(QStringLiteral("Menu Option"), menu, option, codes, values);
}

void CSettingsStore::SetMenuOptionValues(
    const QString& menu, const QString& option, const QStringList& codes, const QStringList& values)
{
    SetCodesValues(QStringLiteral("Menu Option"), menu, option, codes, values);
}

// Parameters have no second name, so the empty last part leaves a trailing underscore, as in
// "Params_Speed_". It belongs to the stored name and must stay the same in SetParamsValues.
void CSettingsStore::GetParamsValues(const QString& name, QStringList& codes, QStringList& values) const
{
    GetCodesValues(QStringLiteral("Params"), name, QString(), codes, values);
}

void CSettingsStore::SetParamsValues(const QString& name, const QStringList& codes, const QStringList& values)
{
    SetCodesValues(QStringLiteral("Params"), name, QString(), codes, values);
}

void CSettingsStore::GetParamsOptionsValues(const QString& name, QStringList& codes, QStringList& values) const
{
    GetCodesValues(QStringLiteral("Params Options"), name, QString(), codes, values);
}

void CSettingsStore::SetParamsOptionsValues(const QString& name, const QStringList& codes, const QStringList& values)
{
    SetCodesValues(QStringLiteral("Params Options"), name, QString(), codes, values);
}

// Works on the local key even when the handle currently routes to the server. A key that cannot be
// listed leaves nothing to do.
void CSettingsStore::ResetLocal()
{
    const registry::Registry& registry = m_state.UserRegistry();
    const std::string key = m_state.SettingsKeyPath();
    const auto values = registry.values(key);
    if (!values)
        return;
    for (const registry::RegistryValue& value : *values) {
        // Stops at the first value that cannot be deleted: earlier ones are gone, later ones stay,
        // and nothing is logged or returned to the caller.
        if (!registry.deleteValue(key, value.name))
            return;
    }
}

} // namespace tw::settings
