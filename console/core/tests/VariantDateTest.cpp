#include "console/core/VariantDate.h"

#include <gtest/gtest.h>

namespace variant_date_test {

using namespace Qt::StringLiterals;

TEST(VariantDateTest, ReadsTheFormsUsersTypeAndRefusesOtherTexts)
{
    const std::pair<QString, QDateTime> cases[] = {
        { u"2024-03-05T14:03:09"_s, QDateTime(QDate(2024, 3, 5), QTime(14, 3, 9)) },
        { u" 2024-03-05 14:03:09 "_s, QDateTime(QDate(2024, 3, 5), QTime(14, 3, 9)) },
        { u"Tue Mar 5 14:03:09 2024"_s, QDateTime(QDate(2024, 3, 5), QTime(14, 3, 9)) },
        { u"2024-03-05"_s, QDateTime(QDate(2024, 3, 5), QTime(0, 0)) },
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(tw::ParseVariantDate(text), expected) << text.toStdString();
    for (const QString& text : { u""_s, u"10"_s, u"alpha"_s, u"2024-13-40"_s })
        EXPECT_FALSE(tw::ParseVariantDate(text).has_value()) << text.toStdString();
}

} // namespace variant_date_test
