/*
 * Keeps the program settings in two arrays indexed by PrefId, one for integers and one for texts,
 * with the grid font beside them. Each setter compares first and passes a real change to
 * noteChange, which emits at once or, inside a ChangeBatch, leaves the signal to the outermost
 * batch's end. The functions at the end assemble current values into the structures that
 * communications, the chooser bar, the text editor and mail take.
 */
#include "console/settings/CPrefs.h"

#include "platform/syscolors/SysColors.h"

namespace tw::settings {
namespace {

std::uint32_t colorRef(int index)
{
    const syscolors::Rgb rgb = syscolors::sysColor(index);
    // Red is the lowest byte: red 255, green 128, blue 0 gives 0x0080FF.
    return std::uint32_t(rgb.red) | std::uint32_t(rgb.green) << 8 | std::uint32_t(rgb.blue) << 16;
}

} // namespace

CPrefs::CPrefs()
{
    SetBuiltInValues();
}

CPrefs::ChangeBatch::ChangeBatch(CPrefs& prefs)
    : m_prefs(prefs)
{
    ++m_prefs.m_batchDepth;
}

CPrefs::ChangeBatch::~ChangeBatch()
{
    // Only the outermost batch emits; an inner one just lowers the depth and leaves the mark for
    // it.
    if (--m_prefs.m_batchDepth == 0 && m_prefs.m_changedInBatch) {
        // Cleared before the signal, because a slot may open its own batch, which would otherwise
        // emit again without any change.
        m_prefs.m_changedInBatch = false;
        emit m_prefs.changed();
    }
}

void CPrefs::noteChange()
{
    if (m_batchDepth > 0)
        m_changedInBatch = true;
    else
        emit changed();
}

void CPrefs::SetValue(PrefId id, std::uint32_t value)
{
    std::uint32_t& member = m_values[std::size_t(id)];
    // Equality is tested per call, not per batch: going from 1 to 2 and back to 1 inside a batch
    // still emits once at its end.
    if (member == value)
        return;
    member = value;
    noteChange();
}

void CPrefs::SetText(PrefId id, const QString& text)
{
    QString& member = m_texts[std::size_t(id)];
    if (member == text)
        return;
    member = text;
    noteChange();
}

void CPrefs::SetGridFont(const LOGFONT& font)
{
    if (m_gridFont == font)
        return;
    m_gridFont = font;
    noteChange();
}

std::uint32_t CPrefs::DefaultValue(PrefId id) const
{
    switch (id) {
    case kBackgroundDisplay:
        return m_backgroundDefaults.display;
    case kBackgroundInterval:
        return m_backgroundDefaults.interval;
    case kBackgroundCycle:
        return m_backgroundDefaults.cycle;
    case kBackgroundRandom:
        return m_backgroundDefaults.random;
    case kBackgroundSuper:
        return m_backgroundDefaults.superimpose;
    // The two colours are asked of the system at each call rather than taken from the table.
    case kListDisplayCustomGrid:
        return colorRef(syscolors::BtnFace);
    case kListDisplayCustomText:
        return colorRef(syscolors::WindowText);
    default:
        return PrefRowOf(id).defaultValue;
    }
}

QString CPrefs::DefaultText(PrefId id) const
{
    if (id == kBackgroundBitmap)
        return m_backgroundDefaults.bitmap;
    // A row without a default text has a null pointer here and reads as an empty string.
    const char16_t* text = PrefRowOf(id).defaultText;
    return text ? QString::fromUtf16(text) : QString();
}

LOGFONT CPrefs::DefaultGridFont()
{
    LOGFONT font;
    font.lfHeight = 13;
    font.lfWeight = 400;
    font.lfFaceName = QStringLiteral("Arial");
    return font;
}

void CPrefs::SetBuiltInValues()
{
    // One signal at most for the whole reset, however many rows differ. Background rows take the
    // defaults held at this moment, so replaced ones count as built-in.
    const ChangeBatch batch(*this);
    for (int i = 0; i < kPrefCount; ++i) {
        const auto id = PrefId(i);
        if (PrefRowOf(id).type == PrefType::Text)
            SetText(id, DefaultText(id));
        else
            SetValue(id, DefaultValue(id));
    }
    SetGridFont(DefaultGridFont());
}

void CPrefs::GetCustomMenuOutputs(QStringList& names, QList<std::uint32_t>& bits, QList<bool>& checked) const
{
    // The three lists run in parallel: with flags 2, checked becomes false, true.
    names = { QStringLiteral("Custom script commands (->)"), QStringLiteral("Custom script results (<-)") };
    bits = { kTraceScriptsBit, kTraceOutputBit };
    checked.clear();
    for (const std::uint32_t bit : bits)
        checked.append((GetTraceFlags() & bit) != 0);
}

void CPrefs::SetCustomMenuOutputs(const QList<std::uint32_t>& bits, const QList<bool>& checked)
{
    // Built from zero, so a bit that is not among the checked rows is dropped, even one set
    // before. Entries beyond the shorter list are ignored.
    std::uint32_t flags = 0;
    for (qsizetype i = 0; i < bits.size() && i < checked.size(); ++i) {
        if (checked[i])
            flags |= bits[i];
    }
    SetValue(kLogfileShow, flags);
}

void CPrefs::ClearLoggingFlags()
{
    // Up to four rows change, but followers are told once.
    const ChangeBatch batch(*this);
    for (const PrefId id :
        { kCommsRxMsgsToLogfile, kCommsTxMsgsToLogfile, kFileLoadStatusToLogfile, kFileSaveStatusToLogfile })
        SetValue(id, 0);
}

ui::ChooserPreferences CPrefs::GetChooserPreferences() const
{
    return { .defaultColours = GetValue(kChooserDefaultColours) != 0,
        .background = GetValue(kChooserBackground),
        .foreground = GetValue(kChooserForeground),
        .animate = GetValue(kChooserAnimate) != 0,
        .smoothScroll = GetChooserSmoothScroll() };
}

connections::CommsPreferences CPrefs::GetCommsPreferences() const
{
    return { .encryption = int(GetCommsEncryption()),
        .compression = GetCommsCompression(),
        .traceReceived = GetLogRxMessages(),
        .traceSent = GetLogTxMessages(),
        .fileLoadStatus = GetFileLoadStatus(),
        .fileSaveStatus = GetFileSaveStatus(),
        .recvTimeout = GetRecvTimeout(),
        .sendTimeout = GetSendTimeout(),
        .traceScripts = GetTraceScripts() };
}

definitions::EditorCommand CPrefs::GetTextEditorCommand(const QString& filePath) const
{
    definitions::EditorCommand command = definitions::EditorCommandOf(GetTextEditor());
    // An empty program means the preference names no editor, so the choice falls to the user's
    // own.
    if (command.program.isEmpty())
        return definitions::TextEditorCommand(filePath);
    command.arguments.append(filePath);
    return command;
}

mail::SmtpServer CPrefs::GetSmtpAccount() const
{
    mail::SmtpServer server;
    // Only the host is trimmed; blanks in the user name and password are kept, as they may be
    // significant.
    server.host = GetSmtpServer().trimmed().toStdString();
    if (GetSmtpAuthentication()) {
        server.user = GetSmtpUserName().toStdString();
        server.password = GetSmtpPassword().toStdString();
    }
    return server;
}

} // namespace tw::settings
