/*
 * Pins the 32-bit keys computed from titles, so that a changed byte order, start value or final
 * step fails a test.
 */
#include "console/core/TitleKey.h"

#include <gtest/gtest.h>

using namespace tw::ui;

TEST(TitleKey, CrcOfUtf16LowByteFirstWithoutFinalInversion)
{
    struct Case {
        QString title;
        quint32 key;
    };
    const Case cases[] = {
        { QStringLiteral("A"), 0x57449344u },
        { QStringLiteral("Agents"), 0x566D000Du },
        { QStringLiteral("Window Geometry"), 0x9A04DA2Eu },
        { QString(QChar(0x00E9)), 0x319AA5A5u },
    };
    for (const Case& c : cases)
        EXPECT_EQ(TitleKey(c.title), c.key) << c.title.toStdString();
}

TEST(TitleKey, EmptyTitleIsZero)
{
    // The raw register would be 0xFFFFFFFF here, so TitleKey has to treat empty text separately.
    EXPECT_EQ(TitleKey(QString()), 0u);
    EXPECT_EQ(TitleKey(u""), 0u);
}

TEST(TitleKey, TheRegisterOfAnEmptyTextIsItsStartValue)
{
    EXPECT_EQ(Utf16RegisterCrc(QString()), 0xFFFFFFFFu);
    EXPECT_EQ(Utf16RegisterCrc(u"A"), 0x57449344u);
}
