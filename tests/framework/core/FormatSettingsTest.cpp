#include "FormatSettings.h"

#include <gtest/gtest.h>

using mc::FormatSettings;

class FormatSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { FormatSettings::instance().setSeparators(QLatin1Char(','), QLatin1Char('.')); }
    void TearDown() override { FormatSettings::instance().resetSeparators(); }
};

TEST_F(FormatSettingsTest, DatesFollowTheShortDateFormat)
{
    auto &format = FormatSettings::instance();
    format.setShortDateFormat(QStringLiteral("dd/mm/yyyy"));
    EXPECT_EQ(format.dateToString(QDate(2024, 3, 1)), QStringLiteral("01/03/2024"));
    EXPECT_EQ(
        format.dateTimeToString(QDateTime(QDate(2024, 3, 1), QTime(0, 0))), QStringLiteral("01/03/2024"));
    EXPECT_EQ(format.dateTimeToString(QDateTime(QDate(2024, 3, 1), QTime(13, 5, 7))),
        QStringLiteral("01/03/2024 13:05:07"));
    EXPECT_EQ(format.stringToDate(QStringLiteral("01/3/2024")), QDate(2024, 3, 1));
    EXPECT_EQ(format.stringToDate(QStringLiteral("31/12/1999")), QDate(1999, 12, 31));
    EXPECT_FALSE(format.stringToDate(QStringLiteral("31/02/2024")).isValid());
    EXPECT_FALSE(format.stringToDate(QStringLiteral("abc")).isValid());
}

TEST_F(FormatSettingsTest, NumbersUseTheDecimalSeparator)
{
    auto &format = FormatSettings::instance();
    EXPECT_EQ(format.floatToString(7), QStringLiteral("7"));
    EXPECT_EQ(format.floatToString(1234.5), QStringLiteral("1234,5"));
    EXPECT_EQ(format.floatToString(-0.01), QStringLiteral("-0,01"));
    bool ok = false;
    EXPECT_DOUBLE_EQ(format.stringToFloat(QStringLiteral("1234,5"), &ok), 1234.5);
    EXPECT_TRUE(ok);
    format.stringToFloat(QStringLiteral("12a"), &ok);
    EXPECT_FALSE(ok);
}
