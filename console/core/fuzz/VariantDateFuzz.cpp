// libFuzzer target of the date and time texts users type and paste and the
// console's data fields hold: arbitrary bytes are the text (UTF-8). A date
// that read is written again as "yyyy-MM-dd HH:mm:ss", which must read back
// to the same clock time to the second (where the clock shows an hour twice,
// either of the two), and a written date and time to the same clock time.
#include "console/core/VariantDate.h"

#include "testing/FuzzCheck.h"

#include <cstddef>
#include <cstdint>

using tw::testsupport::FuzzCheck;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString form = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    if (const auto moment = tw::ParseVariantDate(text);
        moment && moment->date().year() >= 1000 && moment->date().year() <= 9999) {
        FuzzCheck(moment->isValid());
        const auto again = tw::ParseVariantDate(moment->toString(form));
        FuzzCheck(again && again->toString(form) == moment->toString(form));
    }
    if (const auto written = tw::ParseWrittenDate(text);
        written && written->date.year() >= 1000 && written->date.year() <= 9999) {
        FuzzCheck(written->date.isValid() && written->time.isValid());
        const QString writtenText = written->date.toString(u"yyyy-MM-dd") + u' ' + written->time.toString(u"HH:mm:ss");
        const auto again = tw::ParseWrittenDate(writtenText);
        FuzzCheck(again && again->date == written->date && again->time.hour() == written->time.hour()
            && again->time.minute() == written->time.minute() && again->time.second() == written->time.second());
    }
    return 0;
}
