/*
 * Keeps the status record of one console session and turns it into numbered text lines and back. A
 * line is a key, a blank and a value; a window's lines come as a group closed by "@". BuildLines
 * writes the session's own values first and then each window in m_windows, while ParseLines fills
 * the same fields from such lines. Times pass through FormatTime and ReadTime, in local time to
 * the second.
 */
#include "console/shell/SessionStatus.h"

#include "console/base/Clock.h"

#include "base/ControlCharacters.h"

#include <QRegularExpression>

#include <algorithm>
#include <climits>

namespace tw::shell {

namespace {

const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

QString sourced(const std::function<QString()>& source)
{
    return source ? source() : QString();
}

// A value with a line break in it would add lines of its own to the record.
QString oneLine(QString value)
{
    for (QChar& c : value) {
        // The range test comes before the narrowing cast: without it U+010A would be cut to 0x0A
        // and taken for a line feed.
        if (c.unicode() < 0x80 && IsControlCharacter(static_cast<char>(c.unicode())))
            c = QLatin1Char(' ');
    }
    return value;
}

QString line(int key, const QString& value)
{
    return QString::number(key) + QLatin1Char(' ') + oneLine(value);
}

} // namespace

// Members are initialised in the order the class declares them, so m_clock and m_sources must stay
// ahead of those computed through them, and m_started ahead of m_lastChanged.
CSessionStatus::CSessionStatus(const Clock& clock, SessionStatusSources sources)
    : m_clock(clock)
    , m_sources(std::move(sources))
    , m_computer(sourced(m_sources.computerName))
    , m_windowsUser(sourced(m_sources.windowsUser))
    , m_session(QString::fromLatin1(kInteractiveSession))
    , m_started(Now())
    , m_lastChanged(m_started)
    , m_lastReport(ZeroTime())
{
}

CSessionStatus::~CSessionStatus() = default;

// The session owns the entry; the pointer stays valid while m_windows grows, until RemoveWindow or
// the session's end destroys the entry.
CSessionWindowStatus* CSessionStatus::AddWindow()
{
    return m_windows.emplace_back(std::make_unique<CSessionWindowStatus>(*this)).get();
}

void CSessionStatus::RemoveWindow(CSessionWindowStatus* entry)
{
    std::erase_if(m_windows, [entry](const auto& window) { return window.get() == entry; });
}

void CSessionStatus::Touch()
{
    m_lastChanged = Now();
}

QDateTime CSessionStatus::Now() const
{
    return m_clock.now();
}

void CSessionStatus::BuildLines(QStringList& lines)
{
    // As long as the console user is empty, each build asks all three sources again; the first
    // non-empty account name ends the asking for all three.
    if (m_consoleUser.isEmpty()) {
        m_computer = sourced(m_sources.computerName);
        m_windowsUser = sourced(m_sources.windowsUser);
        m_consoleUser = sourced(m_sources.accountUserName);
    }
    lines.clear();
    lines << line(kComputerKey, m_computer) << line(kWindowsUserKey, m_windowsUser)
          << line(kConsoleUserKey, m_consoleUser) << line(kSessionKey, m_session)
          << line(kStartedKey, FormatTime(m_started)) << line(kLastChangedKey, FormatTime(m_lastChanged));
    for (const auto& window : m_windows) {
        lines << line(kWindowTitleKey, window->GetTitle())
              << line(kWindowRefreshKey, FormatTime(window->GetRefreshTime()))
              << line(kWindowRespondedKey, QString::number(window->GetAgentsResponded()))
              << line(kWindowAskedKey, QString::number(window->GetAgentsAsked())) << QStringLiteral("@");
    }
}

// Adds the windows it reads to those already in m_windows. Window values after the last "@" belong
// to no window and are dropped.
void CSessionStatus::ParseLines(const QStringList& lines)
{
    QDateTime lastChanged = ZeroTime();
    QString title;
    QDateTime refresh = ZeroTime();
    std::int32_t responded = 0;
    std::int32_t asked = 0;
    for (const QString& text : lines) {
        if (text.isEmpty() || text == QLatin1String("#"))
            continue;
        if (text == QLatin1String("@")) {
            CSessionWindowStatus& window = *m_windows.emplace_back(std::make_unique<CSessionWindowStatus>(*this));
            window.m_title = title;
            window.m_refreshTime = refresh;
            window.m_agentsResponded = responded;
            window.m_agentsAsked = asked;
            // Reset so that a window lacking a line gets the defaults, not the previous window's
            // value.
            title.clear();
            refresh = ZeroTime();
            responded = asked = 0;
            continue;
        }
        int key = 0;
        QString value;
        if (!SplitLine(text, key, value))
            continue;
        switch (key) {
        case kComputerKey:
            m_computer = value;
            break;
        case kWindowsUserKey:
            m_windowsUser = value;
            break;
        case kConsoleUserKey:
            m_consoleUser = value;
            break;
        case kSessionKey:
            m_session = value;
            break;
        case kStartedKey:
            SetTime(m_started, value);
            break;
        case kLastChangedKey:
            SetTime(lastChanged, value);
            break;
        case kLastReportKey:
            SetTime(m_lastReport, value);
            break;
        case kWindowTitleKey:
            title = value;
            break;
        case kWindowRefreshKey:
            SetTime(refresh, value);
            break;
        case kWindowRespondedKey:
            responded = ReadNumber(value);
            break;
        case kWindowAskedKey:
            asked = ReadNumber(value);
            break;
        default:
            break;
        }
    }
    // Without a valid line for it the last change becomes the epoch, whereas m_started and
    // m_lastReport keep what they had.
    m_lastChanged = lastChanged;
}

QDateTime CSessionStatus::ZeroTime()
{
    return QDateTime::fromSecsSinceEpoch(0);
}

QString CSessionStatus::FormatTime(const QDateTime& time)
{
    return time.toLocalTime().toString(kTimeFormat);
}

QDateTime CSessionStatus::ReadTime(const QString& value)
{
    // The pattern takes one-digit parts and ignores trailing text; ranges are left to QDate and
    // QTime, so month 13 matches here but yields an invalid time.
    static const QRegularExpression form(QStringLiteral("^\\s*(\\d+)-(\\d+)-(\\d+) (\\d+):(\\d+):(\\d+)"));
    const QRegularExpressionMatch match = form.match(value);
    if (!match.hasMatch())
        return {};
    const auto number = [&match](int n) { return match.captured(n).toInt(); };
    const QDate date(number(1), number(2), number(3));
    const QTime time(number(4), number(5), number(6));
    return date.isValid() && time.isValid() ? QDateTime(date, time) : QDateTime();
}

void CSessionStatus::SetTime(QDateTime& time, const QString& value)
{
    if (const QDateTime read = ReadTime(value); read.isValid())
        time = read;
}

bool CSessionStatus::SplitLine(const QString& line, int& key, QString& value)
{
    const qsizetype blank = line.indexOf(QLatin1Char(' '));
    if (blank < 0)
        return false;
    qsizetype digits = 0;
    while (digits < line.size() && line[digits].isDigit() && line[digits].unicode() < 0x80)
        ++digits;
    // Nine digits at most are converted, which an int can hold; "12x abc" gives key 12 and value
    // "abc", and a line without leading digits gives key 0.
    key = digits == 0 ? 0 : line.left(std::min<qsizetype>(digits, 9)).toInt();
    value = line.mid(blank + 1);
    return true;
}

// Ten digits fit a qlonglong, so clamping can follow the conversion: "3000000000" becomes
// 2147483647. An eleventh digit is ignored, and text that does not start with a number gives 0.
std::int32_t CSessionStatus::ReadNumber(const QString& value)
{
    static const QRegularExpression form(QStringLiteral("^\\s*([+-]?\\d{1,10})"));
    const QRegularExpressionMatch match = form.match(value);
    if (!match.hasMatch())
        return 0;
    const qlonglong number = match.captured(1).toLongLong();
    return static_cast<std::int32_t>(std::clamp<qlonglong>(number, INT32_MIN, INT32_MAX));
}

} // namespace tw::shell
