#pragma once
// CGsmModem: sends one text message to a list of numbers through a GSM phone
// on a serial port ("COMn:", "/dev/...:") or on a pass-through device
// ("Modem: <name>", CTapiLine), in PDU mode (SmsPdu.h): the GSM default
// alphabet when every character has a code there (GsmAlphabet.h), else
// UCS2.
//
// The dialogue, each command answered by "OK\r\n" unless said otherwise:
//   "ATZ\r"                      reset; silence ends the dialogue
//   "AT+CMGF=?\r"                supported modes; the answer is only logged
//   "AT+CMGF=0\r\n"              PDU mode
//   per number "AT+CSMS=0\r\n"   SMS support; silence skips the number
//   per part "AT+CMGS=<n>\r\n"   answered by "> ", then the PDU and Ctrl-Z
//                                (up to 20 s)
//   "ATZ\r"                      reset; the answer is only logged
// "ERROR\r\n" or a "+CMS ERROR" line fails the PDU mode, AT+CMGS and PDU
// steps; the reset, mode query and SMS support steps count it as an
// answer. A failed part or number makes the result false; the others are
// still sent. Every other step waits for the first silent read.
//
// The log holds the opening of the port, the commands and the answers,
// tidied (ModemLogLines.h); it is emptied when the port has opened. A text
// of more than 255 parts is not sent ("Error: message too long"), nor one
// without a number ("Error: no number to send to"). A number that is no
// destination (SmsPdu.h: a control character in it could end the PDU and
// pass the rest to the phone as a command) is not sent to ("Error: not a
// telephone number: <number>") and makes the result false. Nothing is shown. One object per message, used by
// the thread that sends it; the port is opened exclusively and closed when
// the send ends or the object goes.

#include "console/alarms/sms/CTapiLine.h"

#include "platform/serial/SerialPort.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <memory>

namespace tw::alarms {

class TapiDevices;

// How a send reaches its port: the pass-through devices and the ports' read
// wait (a silent read ends after it); and, for a user who waits, a flag that
// ends the dialogue at the next read as a failure ("Cancelled").
struct GsmPortAccess {
    TapiDevices& tapi;
    std::chrono::milliseconds readWait = serial::SerialPort::kReadWait;
    const std::atomic<bool>* cancel = nullptr;
};

class CGsmModem {
public:
    static constexpr const char* kModemPrefix = "Modem: ";
    static constexpr qsizetype kReplyBuffer = 8096;
    static constexpr int kPduTimeoutMs = 20000;

    // In every recipient entry ":" and blanks separate numbers as ";" does;
    // the empty pieces are dropped. `access.tapi` must outlive the modem.
    CGsmModem(GsmPortAccess access, QString port, const QStringList& recipients, QString message);
    CGsmModem(GsmPortAccess access, QString port, const QString& recipients, QString message);
    virtual ~CGsmModem();
    CGsmModem(const CGsmModem&) = delete;
    CGsmModem& operator=(const CGsmModem&) = delete;

    // The whole dialogue; true when every deciding step succeeded.
    bool Send();
    const QStringList& GetLog() const { return m_log; }
    const QStringList& GetNumbers() const { return m_numbers; }
    void Close();

private:
    enum class Answer { Expected, Refused, Failed };

    bool openPort();
    bool openSerial();
    bool configurePort();
    bool sendAll(bool sevenBit, const QList<QByteArray>& gsmParts, const QStringList& ucs2Parts);
    Answer transact(const QByteArray& command, const QByteArray& expected, int timeoutMs, bool showReply);
    void logLastError(const QString& format);
    bool cancelled() const { return m_access.cancel != nullptr && m_access.cancel->load(); }

    GsmPortAccess m_access;
    QString m_port;
    QStringList m_numbers;
    QString m_message;
    QStringList m_log;
    serial::SerialPort m_serial;
    std::unique_ptr<CTapiLine> m_line;
    // The open port: m_serial or the line's.
    serial::SerialPort* m_open = nullptr;
};

} // namespace tw::alarms
