/*
 * Builds the hexadecimal PDUs of a message in steps the caller joins: check the number, split the
 * codes or units into parts, then build one PDU for each part with its number and the total. Both
 * builders share one header function and differ in the coding octet, the unit of the length and
 * how the user data is written. Nothing is kept between calls, and EncodeDestination does not
 * check the number, so IsDestinationNumber has to come first.
 */
#include "console/alarms/sms/SmsPdu.h"

#include "console/alarms/sms/GsmAlphabet.h"

namespace tw::alarms {

namespace sms_pdu {

QString hexByte(int value)
{
    // Only the low eight bits survive, so a part count or index above kMaxParts would wrap: 256
    // would read "00".
    return QStringLiteral("%1").arg(value & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
}

QString header(int udl, bool ucs2, const QString& number, int count, int index)
{
    return QStringLiteral("005100") + EncodeDestination(number) + QStringLiteral("00")
        + (ucs2 ? QStringLiteral("08") : QStringLiteral("00")) + QStringLiteral("AA") + hexByte(udl)
        + QStringLiteral("050003") + hexByte(kConcatenationReference) + hexByte(count) + hexByte(index);
}

} // namespace sms_pdu

bool IsDestinationNumber(const QString& number)
{
    qsizetype start = 0;
    if (number.startsWith(QLatin1Char('+')))
        start = 1;
    else if (number.startsWith(QLatin1StringView("00")))
        start = 2;
    // The prefix does not count towards the limit, and a bare "+" or "00" leaves no digits and is
    // refused.
    const qsizetype digits = number.size() - start;
    if (digits < 1 || digits > kMaxDestinationDigits)
        return false;
    for (qsizetype i = start; i < number.size(); ++i) {
        // Compared with the ASCII digits themselves, not by Unicode class, so Arabic-Indic digits
        // are refused as well.
        if (number[i] < QLatin1Char('0') || number[i] > QLatin1Char('9'))
            return false;
    }
    return true;
}

QString EncodeDestination(const QString& number)
{
    QString digits = number;
    QString type = QStringLiteral("A1");
    if (digits.startsWith(QLatin1Char('+'))) {
        digits.remove(0, 1);
        type = QStringLiteral("91");
    } else if (digits.startsWith(QLatin1StringView("00"))) {
        digits.remove(0, 2);
        type = QStringLiteral("91");
    }
    // Counted before the filler is added, since the length field tells the phone how many digits
    // are real: "12345" gives count 5 and pairs "2143F5", in all "05A12143F5".
    const qsizetype count = digits.size();
    if (count % 2 != 0)
        digits += QLatin1Char('F');
    for (qsizetype i = 0; i + 1 < digits.size(); i += 2) {
        const QChar first = digits[i];
        digits[i] = digits[i + 1];
        digits[i + 1] = first;
    }
    return sms_pdu::hexByte(int(count)) + type + digits;
}

QString PackSeptets(const QByteArray& codes)
{
    QString packed;
    const qsizetype size = codes.size();
    const auto code = [&](qsizetype i) { return i < size ? int(quint8(codes[i]) & 0x7F) : 0; };
    for (qsizetype i = 0; i < size; ++i) {
        const int shift = int(i % 8);
        // Each octet takes what is left of this code in its low bits and fills up with the low
        // bits of the next. For "Hi" (0x48, 0x69) the first is 0x80 | 0x48 = C8, the second 0x69
        // >> 1 = 34.
        packed += sms_pdu::hexByte(((code(i + 1) << (7 - shift)) & 0xFF) | (code(i) >> shift));
        // At shift 6 the octet has taken all seven bits of the next code, so that code is skipped:
        // eight codes make seven octets.
        if (shift == 6)
            ++i;
    }
    return packed;
}

QList<QByteArray> SplitGsmParts(const QByteArray& codes)
{
    QList<QByteArray> parts;
    qsizetype start = 0;
    // The body runs once even for no codes, so an empty message still gives one empty part.
    do {
        qsizetype length = std::min(kGsmPartCodes, codes.size() - start);
        // 0x1B is only ever an escape, never a code after one: a part that
        // would end on it leaves the escape to the next part.
        if (length == kGsmPartCodes && codes[start + length - 1] == kGsmEscape)
            --length;
        parts.append(codes.mid(start, length));
        start += length;
    } while (start < codes.size());
    return parts;
}

QStringList SplitUcs2Parts(QStringView text)
{
    QStringList parts;
    qsizetype start = 0;
    do {
        qsizetype length = std::min(kUcs2PartUnits, text.size() - start);
        // A part that would end on the first half of a surrogate pair leaves
        // the whole pair to the next part.
        if (length == kUcs2PartUnits && text[start + length - 1].isHighSurrogate())
            --length;
        parts.append(text.mid(start, length).toString());
        start += length;
    } while (start < text.size());
    return parts;
}

QString BuildGsmPdu(const QString& number, const QByteArray& part, int count, int index)
{
    // Seven blanks stand for the header's six octets and leave the fill bit;
    // their packed octets are dropped again.
    const QString userData = PackSeptets(QByteArray(7, ' ') + part).mid(12);
    // The length counts septets, header included: "Hi" gives 9 and the data "9069", a full part
    // 150 + 7 = 157, or 9D.
    return sms_pdu::header(int(part.size()) + 7, false, number, count, index) + userData;
}

QString BuildUcs2Pdu(const QString& number, const QString& part, int count, int index)
{
    QString userData;
    for (const QChar unit : part)
        userData += QStringLiteral("%1").arg(unit.unicode(), 4, 16, QLatin1Char('0')).toUpper();
    return sms_pdu::header(int(part.size()) * 2 + 6, true, number, count, index) + userData;
}

int PduLength(const QString& pdu)
{
    // The two digits taken off are the service-centre octet "00", so the PDU must start with that
    // single octet. 38 digits give 18.
    return int(pdu.size() - 2) / 2;
}

} // namespace tw::alarms
