/*
 * Moves the program settings as a whole between CPrefs, the settings store and the account's
 * defaults file. LoadSave is the one path for every mode: it settles the account and the store
 * place, lets walkTable handle the table rows, treats the grid font apart and then tells the main
 * window. A load leaves a copy of what it read in m_read, and a later save to the same place
 * compares against that copy.
 */
#include "console/settings/PrefsStorage.h"

#include "console/settings/CSettingsStore.h"
#include "console/settings/MainWindowMessages.h"

#include "console/access/SessionAccount.h"
#include "console/connections/AuthUserScope.h"
#include "console/core/FirstLine.h"
#include "console/definitions/DefinitionFileTransport.h"
#include "console/definitions/DefinitionServices.h"

#include <QFile>

#include <optional>

namespace tw::settings {
namespace {

const QString kFontName = QStringLiteral("Preferences List Display Custom LOGFONT");
const QString kFileTitle = QStringLiteral("Settings");

// Leading blanks skipped, an optional sign, the digits up to the first
// other character; wraps modulo 2^32 like the C library's conversion.
std::uint32_t parseUnsigned(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        negative = text[i++] == QLatin1Char('-');
    std::uint32_t value = 0;
    for (; i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); ++i)
        value = value * 10 + std::uint32_t(text[i].unicode() - u'0');
    // Unsigned subtraction wraps, so "-1" gives 4294967295. Text without digits gives 0.
    return negative ? 0u - value : value;
}

// The rest of the first line that starts with the label.
std::optional<QString> findValue(const QStringList& lines, const QString& label)
{
    // The " ... " that ends a label keeps a key from matching a longer one: "List Display Custom
    // ... " does not match the line of "List Display CustomAltBars". An empty rest still counts as
    // a value, unlike nullopt.
    for (const QString& line : lines) {
        if (line.startsWith(label))
            return line.mid(label.size());
    }
    return std::nullopt;
}

} // namespace

PrefsStorage::PrefsStorage(CPrefs& prefs, CSettingsStore& store, connections::CAuthSvrClient& client,
    access::CSessionAccount& session, definitions::CDefinitionServices& definitions, QString programFolder,
    SealedSecret secret)
    : m_prefs(prefs)
    , m_store(store)
    , m_client(client)
    , m_session(session)
    , m_definitions(definitions)
    , m_programFolder(std::move(programFolder))
    , m_secret(std::move(secret))
{
}

QString PrefsStorage::FileLabel(PrefId id)
{
    return QString::fromUtf16(PrefRowOf(id).key) + QStringLiteral(" ... ");
}

QString PrefsStorage::StoreName(PrefId id)
{
    return QStringLiteral("Preferences ") + QString::fromUtf16(PrefRowOf(id).key);
}

void PrefsStorage::LoadSave(Mode mode)
{
    // Declared first, so that changed goes out after the scope has switched back.
    const CPrefs::ChangeBatch batch(m_prefs);
    connections::CAuthUserScope scope(m_client, m_session);
    const access::CUserAccount& account = m_session.GetAccount();
    if (account.IsMirror() && !account.GetManageOwnSettings())
        scope.SwitchTo(account.GetBaseAccount());
    m_store.SetCentral(true);
    if (mode == kLoad)
        applyTiledBackground();
    // Asked for after the account switch and SetCentral, so that it names the place this run works
    // on.
    QString place = m_store.Place();
    // This points into m_read, so m_read may be replaced only after the last use of the pointer,
    // as happens below the switch.
    const ReadValues* read = m_read && m_read->place == place ? &*m_read : nullptr;

    QStringList lines;
    if (mode == kExport)
        lines = { QStringLiteral("########################"), QStringLiteral("#"), QStringLiteral("#   Settings"),
            QStringLiteral("#"), QStringLiteral("#") };
    else if (mode == kImport || mode == kResetAndImport)
        lines = readDefaultsFile();
    walkTable(mode, lines, read);

    switch (mode) {
    // The defaults file has no line for the font, so an import returns it to the built-in one.
    case kBuiltIn:
    case kImport:
        m_prefs.SetGridFont(CPrefs::DefaultGridFont());
        break;
    case kLoad:
    case kResetAndImport:
        m_prefs.SetGridFont(m_store.GetFont(kFontName, CPrefs::DefaultGridFont()));
        break;
    case kSave:
        if (!read || read->gridFont != m_prefs.GetGridFont())
            m_store.SetFont(kFontName, m_prefs.GetGridFont());
        break;
    case kExport:
        writeDefaultsFile(lines);
        break;
    }
    // Taken before "Comms Encryption" is forced below: that value is this
    // console's own, not one it read.
    if (mode == kLoad || mode == kResetAndImport)
        m_read = readValues(std::move(place));

    // Comes after the walk, so that a value from the store or the file does not stay in effect,
    // and before notifyMainWindow, which reads it.
    m_prefs.SetValue(kCommsEncryption, CPrefs::kForcedEncryption);
    notifyMainWindow();
    m_store.SetLocalOnly(m_prefs.GetStorageLocal());
}

PrefsStorage::ReadValues PrefsStorage::readValues(QString place) const
{
    // Both arrays are filled for each row whatever its type; walkTable compares the one that fits
    // the row.
    ReadValues read { std::move(place), {}, {}, m_prefs.GetGridFont() };
    for (int i = 0; i < kPrefCount; ++i) {
        const auto id = PrefId(i);
        read.values[std::size_t(i)] = m_prefs.GetValue(id);
        read.texts[std::size_t(i)] = m_prefs.GetText(id);
    }
    return read;
}

// The conditions for a row run in sequence, and kResetAndImport passes through three of them:
// built-in value, line of the file, store. In kImport a row without a line keeps its present
// value.
void PrefsStorage::walkTable(Mode mode, QStringList& lines, const ReadValues* read)
{
    for (int i = 0; i < kPrefCount; ++i) {
        const auto id = PrefId(i);
        const QString name = StoreName(id);
        const QString label = FileLabel(id);
        const bool secret = id == kAlarmsSmtpPassword;
        const std::optional<QString> line
            = mode == kImport || mode == kResetAndImport ? findValue(lines, label) : std::nullopt;

        if (PrefRowOf(id).type == PrefType::Text) {
            const auto stored = [&](const QString& text) { return secret ? m_secret.Seal(text) : text; };
            const auto clear = [&](const QString& text) { return secret ? m_secret.Open(text) : text; };
            if (mode == kBuiltIn || mode == kResetAndImport)
                m_prefs.SetText(id, m_prefs.DefaultText(id));
            // The default is sealed as well, because clear opens whatever GetString returns, be it
            // the stored text or the fallback.
            if (mode == kLoad)
                m_prefs.SetText(id, clear(m_store.GetString(name, stored(m_prefs.DefaultText(id)))));
            if (line)
                m_prefs.SetText(id, clear(*line));
            if (mode == kResetAndImport)
                m_prefs.SetText(id, clear(m_store.GetString(name, stored(m_prefs.GetText(id)))));
            // Both sides of the comparison are clear text, since m_read was filled from m_prefs;
            // sealing happens only on the way out.
            if (mode == kSave && (!read || read->texts[std::size_t(i)] != m_prefs.GetText(id)))
                m_store.SetString(name, stored(m_prefs.GetText(id)));
            if (mode == kExport)
                lines.append(label + FirstLine(stored(m_prefs.GetText(id))));
            continue;
        }

        if (mode == kBuiltIn || mode == kResetAndImport)
            m_prefs.SetValue(id, m_prefs.DefaultValue(id));
        // The store holds signed integers. The default 0xFFFEFFFF is passed as -65537, and the
        // outer cast turns it back into 4294901759.
        if (mode == kLoad)
            m_prefs.SetValue(id, std::uint32_t(m_store.GetInt(name, std::int32_t(m_prefs.DefaultValue(id)))));
        if (line)
            m_prefs.SetValue(id, parseUnsigned(*line));
        // The value set so far is the fallback, so the store wins over the file. For "Logfile Max
        // Entries", built-in 50 and a file line of 200 give 200, but 75 if the store holds 75.
        if (mode == kResetAndImport)
            m_prefs.SetValue(id, std::uint32_t(m_store.GetInt(name, std::int32_t(m_prefs.GetValue(id)))));
        if (mode == kSave && (!read || read->values[std::size_t(i)] != m_prefs.GetValue(id)))
            m_store.SetInt(name, std::int32_t(m_prefs.GetValue(id)));
        // Written as unsigned decimal, which parseUnsigned reads back: 0x3C00 becomes "Chooser
        // Background ... 15360".
        if (mode == kExport)
            lines.append(label + QString::number(m_prefs.GetValue(id)));
    }
}

// Runs before walkTable, which asks m_prefs for the fallback values of the rows. Opening the file
// is only a test that it can be read; the QFile closes it on return. Defaults that already name a
// bitmap are left as they are.
void PrefsStorage::applyTiledBackground()
{
    if (!m_prefs.GetBackgroundDefaults().bitmap.isEmpty())
        return;
    const QString path = m_programFolder + QLatin1Char('/') + QLatin1String(kTiledBackground);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    CPrefs::BackgroundDefaults defaults = m_prefs.GetBackgroundDefaults();
    defaults.interval = 300;
    defaults.cycle = 1;
    defaults.random = 1;
    defaults.superimpose = 0;
    defaults.bitmap = path;
    m_prefs.SetBackgroundDefaults(defaults);
}

QStringList PrefsStorage::readDefaultsFile() const
{
    QStringList lines;
    QString error;
    std::uint32_t status = 0;
    definitions::DefinitionFileTransport* transport = m_definitions.GetTransport();
    const QString fileName = m_definitions.Files().GetFileName(definitions::kSettings);
    // Lines from a read that failed midway are dropped, so a defaults file counts in full or not
    // at all. With an empty list, findValue finds nothing for any row.
    if (!transport || !transport->ReadFile(definitions::kUserArea, fileName, lines, error, status))
        lines.clear();
    return lines;
}

void PrefsStorage::writeDefaultsFile(const QStringList& lines)
{
    QString error;
    const QString fileName = m_definitions.Files().GetFileName(definitions::kSettings);
    // The definition services log a failure themselves.
    m_definitions.SaveFile(lines, kFileTitle, fileName, definitions::kUserArea, error);
}

void PrefsStorage::notifyMainWindow()
{
    // The guarded pointer is also null once the window has been destroyed. Otherwise the handlers
    // run inside LoadSave, while its scope and change batch are still open, so they finish before
    // changed goes out.
    if (!m_mainWindow)
        return;
    SendToWindow(*m_mainWindow, shell::RegisteredMessage::Compress, m_prefs.GetValue(kCommsCompression));
    SendToWindow(*m_mainWindow, shell::RegisteredMessage::Secure, m_prefs.GetCommsEncryption() != 0 ? 1 : 0);
}

void PrefsStorage::BroadcastAppearance() const
{
    // The namespace is needed: inside the class the bare name means this member, which takes no
    // argument.
    if (m_mainWindow)
        settings::BroadcastAppearance(*m_mainWindow);
}

void PrefsStorage::SetTraceFlag(bool on, std::uint32_t bit)
{
    const std::uint32_t flags = m_prefs.GetTraceFlags();
    // With flags 5, setting bit 2 gives 7 and clearing bit 4 gives 1. The Save that follows covers
    // the whole table, so other changes not yet saved are written too.
    m_prefs.SetValue(kLogfileShow, on ? flags | bit : flags & ~bit);
    Save();
}

} // namespace tw::settings
