/*
 * Sends a text message by talking to a GSM phone with AT commands over a serial line. Send encodes
 * and splits the message before it touches the port, then opens and configures the port, runs the
 * dialogue and closes again. sendAll orders the commands and decides which failures count, while
 * transact writes one command and reads until the awaited ending, an error line, silence or a full
 * buffer. m_open points at whichever port was opened and may be used only between openPort and
 * Close. The steps add to m_log, which Send tidies after closing.
 */
#include "console/alarms/sms/CGsmModem.h"

#include "console/alarms/sms/GsmAlphabet.h"
#include "console/alarms/sms/ModemLogLines.h"
#include "console/alarms/sms/SmsPdu.h"

#include "common/net/LastError.h"
#include "platform/winerror/LastErrorCode.h"
#include "platform/winerror/WinErrorCodes.h"

#include <QRegularExpression>

namespace tw::alarms {

namespace gsm_modem {

const QByteArray kOk = QByteArrayLiteral("OK\r\n");
const QByteArray kError = QByteArrayLiteral("ERROR\r\n");
const QByteArray kPrompt = QByteArrayLiteral("> ");
const QByteArray kCmsError = QByteArrayLiteral("+CMS ERROR");
constexpr int kBaud = 9600;

// The numbers of the entries: ":" and blanks separate like ";".
QStringList splitNumbers(const QStringList& recipients)
{
    // An entry "123:456 ;789" gives the three numbers 123, 456 and 789; the empty piece between
    // the blank and ";" is dropped.
    static const QRegularExpression separators(QStringLiteral("[;: ]"));
    QStringList numbers;
    for (const QString& entry : recipients)
        numbers.append(entry.split(separators, Qt::SkipEmptyParts));
    return numbers;
}

// The "+CMS ERROR" line the received bytes end with; empty when they do not.
QByteArray trailingCmsError(const QByteArray& received)
{
    if (!received.endsWith("\r\n"))
        return {};
    // For "\r\n+CMS ERROR: 38\r\n" (18 bytes) end is 16, the last "\n" before it is at 1, so start
    // is 2 and the line is the 14 bytes "+CMS ERROR: 38". Waiting for the closing "\r\n" ensures
    // that the error code has arrived in full.
    const qsizetype end = received.size() - 2;
    const qsizetype start = received.lastIndexOf('\n', end - 1) + 1;
    const QByteArray line = received.mid(start, end - start);
    return line.startsWith(kCmsError) ? line : QByteArray();
}

} // namespace gsm_modem

CGsmModem::CGsmModem(GsmPortAccess access, QString port, const QStringList& recipients, QString message)
    : m_access(access)
    , m_port(std::move(port))
    , m_numbers(gsm_modem::splitNumbers(recipients))
    , m_message(std::move(message))
    , m_serial(access.readWait)
{
}

CGsmModem::CGsmModem(GsmPortAccess access, QString port, const QString& recipients, QString message)
    : CGsmModem(access, std::move(port), QStringList { recipients }, std::move(message))
{
}

CGsmModem::~CGsmModem()
{
    Close();
}

bool CGsmModem::Send()
{
    const std::optional<QByteArray> codes = TranslateToGsm(m_message);
    // Only one of the two part lists is filled, depending on whether the whole message could be
    // translated. The larger size below is therefore the number of parts.
    const QList<QByteArray> gsmParts = codes ? SplitGsmParts(*codes) : QList<QByteArray>();
    const QStringList ucs2Parts = codes ? QStringList() : SplitUcs2Parts(m_message);
    if (std::max(gsmParts.size(), ucs2Parts.size()) > kMaxParts) {
        m_log = QStringList { QStringLiteral("Error: message too long") };
        return false;
    }
    // Without a number nothing would be sent, and that is no success.
    if (m_numbers.isEmpty()) {
        m_log = QStringList { QStringLiteral("Error: no number to send to") };
        return false;
    }
    if (!openPort()) {
        // The port may already be open when its configuration fails, so it is closed on this path
        // too.
        Close();
        m_log = TidyModemLog(m_log);
        return false;
    }
    const bool result = sendAll(codes.has_value(), gsmParts, ucs2Parts);
    m_log.append(QStringLiteral("-"));
    Close();
    m_log = TidyModemLog(m_log);
    return result;
}

bool CGsmModem::sendAll(bool sevenBit, const QList<QByteArray>& gsmParts, const QStringList& ucs2Parts)
{
    m_log = QStringList { QStringLiteral("Connected to %1").arg(m_port), QStringLiteral("-"),
        QStringLiteral("# Reset modem") };
    // Only Failed ends the dialogue here, since a phone that refuses the reset has still answered.
    // This early return also skips the closing reset.
    if (transact("ATZ\r", gsm_modem::kOk, 0, false) == Answer::Failed)
        return false;
    m_log.append(QStringLiteral("# Query supported modes"));
    transact("AT+CMGF=?\r", gsm_modem::kOk, 0, true);
    bool result = true;
    m_log.append(QStringLiteral("# Selecting PDU mode"));
    // Without PDU mode no number is tried, but control still reaches the closing reset below.
    if (transact("AT+CMGF=0\r\n", gsm_modem::kOk, 0, false) != Answer::Expected) {
        result = false;
    } else {
        const int count = int(sevenBit ? gsmParts.size() : ucs2Parts.size());
        for (qsizetype n = 0; n < m_numbers.size(); ++n) {
            const QString& number = m_numbers[n];
            // Checked before the number is used in any command; skipping it leaves the remaining
            // numbers to be sent.
            if (!IsDestinationNumber(number)) {
                m_log.append(QStringLiteral("Error: not a telephone number: %1").arg(number.simplified()));
                result = false;
                continue;
            }
            m_log.append(QStringLiteral("# Checking SMS support"));
            if (transact("AT+CSMS=0\r\n", gsm_modem::kOk, 0, false) == Answer::Failed) {
                result = false;
                continue;
            }
            for (int k = 1; k <= count; ++k) {
                if (n == 0)
                    m_log.append(sevenBit ? QStringLiteral("# Using 7 bit encoding")
                                          : QStringLiteral("# Using 16 bit encoding"));
                m_log.append(QStringLiteral("# Sending part %1 of %2 to %3").arg(k).arg(count).arg(number));
                const QString pdu = sevenBit ? BuildGsmPdu(number, gsmParts[k - 1], count, k)
                                             : BuildUcs2Pdu(number, ucs2Parts[k - 1], count, k);
                const QByteArray submit = QStringLiteral("AT+CMGS=%1\r\n").arg(PduLength(pdu)).toLatin1();
                // The PDU is written only after the phone has prompted for it, because "||" stops
                // at the first failure. Ctrl-Z (0x1A) marks its end. A failed part clears the
                // result but does not stop the following parts.
                if (transact(submit, gsm_modem::kPrompt, 0, false) != Answer::Expected
                    || transact(pdu.toLatin1() + '\x1A', gsm_modem::kOk, kPduTimeoutMs, true) != Answer::Expected)
                    result = false;
            }
        }
    }
    m_log.append(QStringLiteral("# Reset modem"));
    transact("ATZ\r", gsm_modem::kOk, 0, false);
    return result;
}

bool CGsmModem::openPort()
{
    if (m_port.startsWith(QLatin1StringView(kModemPrefix))) {
        // The seven characters of the prefix are cut off, so "Modem: X" opens the device named
        // "X".
        m_line = std::make_unique<CTapiLine>(
            m_access.tapi, m_port.mid(qsizetype(std::char_traits<char>::length(kModemPrefix))), m_access.readWait);
        const bool opened = m_line->Open();
        // Copied before the outcome is tested, so that the reason for a failed opening reaches the
        // log.
        m_log.append(m_line->GetLog());
        if (!opened)
            return false;
        m_open = &m_line->GetCommHandle();
    } else if (!openSerial()) {
        return false;
    }
    return configurePort();
}

bool CGsmModem::openSerial()
{
    // The name without its colon is used only for the log, when no device path can be derived;
    // devicePath gets the port text unchanged.
    QString name = m_port;
    if (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    const std::optional<std::string> path = serial::devicePath(m_port.toStdString());
    m_log.append(QStringLiteral("Opening %1").arg(path ? QString::fromStdString(*path) : name));
    if (!path) {
        // No system call has failed at this point, so the error that logLastError reports has to
        // be set by hand.
        winerror::SetLastError(winerror::ERROR_INVALID_NAME);
        logLastError(QStringLiteral("Error: %1"));
        return false;
    }
    if (!m_serial.open(*path)) {
        logLastError(QStringLiteral("Error: %1"));
        return false;
    }
    m_open = &m_serial;
    return true;
}

bool CGsmModem::configurePort()
{
    // The driver's queue sizes and event mask have no counterpart here: the
    // steps are logged as the dialogue's record and nothing is set.
    m_log.append(QStringLiteral("Setting buffer sizes 512,512"));
    m_log.append(QStringLiteral("Configuring port %1,n,8,1").arg(gsm_modem::kBaud));
    if (!m_open->configure(gsm_modem::kBaud)) {
        logLastError(QStringLiteral("Error: %1"));
        return false;
    }
    m_log.append(QStringLiteral("Setting timeouts"));
    m_log.append(QStringLiteral("Setting device control"));
    m_open->raiseControlLines();
    m_log.append(QStringLiteral("Setting event mask"));
    m_log.append(QStringLiteral("Clearing connection"));
    if (!m_open->purge()) {
        logLastError(QStringLiteral("Error: %1"));
        return false;
    }
    return true;
}

CGsmModem::Answer CGsmModem::transact(
    const QByteArray& command, const QByteArray& expected, int timeoutMs, bool showReply)
{
    // After a cancel each further command fails here without being written, so sendAll runs
    // quickly through its remaining numbers and sends no closing reset.
    if (cancelled())
        return Answer::Failed;
    QByteArray shown = command;
    shown.replace('\r', QByteArray()).replace('\n', QByteArray());
    m_log.append(QString::fromLatin1(shown));
    if (!m_open->write(std::string_view(command.constData(), std::size_t(command.size())))) {
        logLastError(QStringLiteral("Write error: %1"));
        return Answer::Failed;
    }
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    QByteArray received;
    // Zero bytes are dropped but still fill the buffer, so that a line that
    // keeps sending them cannot hold the wait open.
    qsizetype filled = 0;
    for (;;) {
        char byte = 0;
        const serial::SerialPort::Read read = m_open->readByte(byte);
        if (cancelled()) {
            m_log.append(QStringLiteral("Cancelled"));
            return Answer::Failed;
        }
        if (read == serial::SerialPort::Read::Failed) {
            logLastError(QStringLiteral("Read error: %1"));
            return Answer::Failed;
        }
        if (read == serial::SerialPort::Read::Silent) {
            // The time limit is tested only after a silent read. With a limit of 0 the first
            // silent read that ends at least 1 ms after the start gives up; with 20000 silent
            // reads are repeated until more than 20 s have passed. While bytes keep coming, only
            // the buffer limit below ends the wait.
            const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
            if (elapsed > timeoutMs) {
                if (!received.isEmpty())
                    m_log.append(QString::fromLatin1(received));
                m_log.append(QStringLiteral("Read error: timeout after %1 ms").arg(elapsed));
                return Answer::Failed;
            }
            continue;
        }
        ++filled;
        if (byte != 0)
            received.append(byte);
        // Tested after each byte, so reading stops exactly at the awaited ending and an echoed
        // command in front does no harm: "ATZ\r\r\nOK\r\n" matches at its tenth byte. When the
        // reply is shown, such an echo is cut off, as the command is already in the log.
        if (received.endsWith(expected)) {
            if (!showReply)
                m_log.append(QString::fromLatin1(expected));
            else
                m_log.append(
                    QString::fromLatin1(received.startsWith(command) ? received.mid(command.size()) : received));
            return Answer::Expected;
        }
        if (received.endsWith(gsm_modem::kError)) {
            m_log.append(QString::fromLatin1(gsm_modem::kError));
            return Answer::Refused;
        }
        const QByteArray cmsError = gsm_modem::trailingCmsError(received);
        if (!cmsError.isEmpty()) {
            m_log.append(QString::fromLatin1(cmsError));
            return Answer::Refused;
        }
        if (filled >= kReplyBuffer)
            return Answer::Failed;
    }
}

// Call this directly after the failing step, since a later call may replace the last error. The
// format needs a "%1" for the error text.
void CGsmModem::logLastError(const QString& format)
{
    m_log.append(format.arg(QString::fromStdString(text::CLastError().GetText())));
}

void CGsmModem::Close()
{
    if (m_line) {
        // Destroying the line closes its port. m_open may point into that line, so it is cleared
        // below. A second call, such as the destructor's after Send, finds nothing open and logs
        // nothing.
        m_line.reset();
    } else if (m_serial.isOpen()) {
        m_log.append(QStringLiteral("Closing"));
        m_serial.close();
    }
    m_open = nullptr;
}

} // namespace tw::alarms
