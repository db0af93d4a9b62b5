#pragma once
// SMS-SUBMIT PDUs as a GSM phone takes them in PDU mode: hexadecimal text,
// upper case, in this order:
//   "00"        service-centre address length: the phone's own centre
//   "51"        SMS-SUBMIT, relative validity period, user data header
//   "00"        message reference: the phone assigns it
//   "%02X"      destination digits, without the filler
//   "91"/"A1"   international (the number began with "+" or "00", which
//               are removed) or national
//   digits      semi-octets: "F" appended to an odd count, each pair swapped
//   "00"        protocol identifier
//   "00"/"08"   GSM default alphabet (7-bit) or UCS2
//   "AA"        validity period: four days
//   "%02X"      user data length: 7-bit, the septets (part codes + 7 for the
//               header); UCS2, the octets (2 x units + 6)
//   "050003"    user data header: concatenation, reference 5, number of
//               parts, this part's number (every part carries it)
//   user data   7-bit: the codes packed into septets after one zero fill bit;
//               UCS2: each UTF-16 unit as "%04X"
// A message is cut into parts of at most kGsmPartCodes codes (one fewer when
// the cut would part an escape from its code) or kUcs2PartUnits units (one
// fewer when the cut would part a surrogate pair); the header holds at most
// kMaxParts parts. Pure functions.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace tw::alarms {

inline constexpr qsizetype kGsmPartCodes = 150;
inline constexpr qsizetype kUcs2PartUnits = 67;
inline constexpr int kMaxParts = 255;
inline constexpr int kConcatenationReference = 5;

inline constexpr qsizetype kMaxDestinationDigits = 20;

// Whether `number` can be a destination: "+" or "00", or neither, then one
// to kMaxDestinationDigits digits 0 to 9. Its characters go into the PDU's
// text as they stand, so any other character would reach the phone raw.
bool IsDestinationNumber(const QString& number);

// Length, type and semi-octets of a destination ("04911497" for "+4179").
QString EncodeDestination(const QString& number);

// The septets of the codes (each masked to seven bits) as hexadecimal text.
QString PackSeptets(const QByteArray& codes);

QList<QByteArray> SplitGsmParts(const QByteArray& codes);
QStringList SplitUcs2Parts(QStringView text);

// The PDU of part `index` (from 1) of `count` to `number`.
QString BuildGsmPdu(const QString& number, const QByteArray& part, int count, int index);
QString BuildUcs2Pdu(const QString& number, const QString& part, int count, int index);

// The octets after the service-centre field of a PDU, as AT+CMGS counts them.
int PduLength(const QString& pdu);

} // namespace tw::alarms
