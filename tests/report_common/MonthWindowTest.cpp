/*
 * Checks how MonthWindow::between turns two dates into a window of whole calendar months. A table
 * of periods is compared field by field, then a reversed and an invalid period must throw Error.
 */
#include "MonthWindow.h"
#include "Error.h"

#include <gtest/gtest.h>

using namespace mc;

// A period of any length, across years and leap Februaries: its first and last days and one
// caption per month, oldest first.
TEST(MonthWindow, APeriodCoversItsMonthsFromTheFirstDayToTheLastDay)
{
    struct Case {
        const char *name;
        QDate first;
        QDate last;
        QDate start;
        QDate end;
        QStringList months;
    };
    // In the first case the last date, 2 March, lies before the first, 14 March, yet the period is
    // accepted: only the months decide the order.
    const Case cases[] = {
        { "one month, any day of it", QDate(2025, 3, 14), QDate(2025, 3, 2), QDate(2025, 3, 1),
            QDate(2025, 3, 31), { QStringLiteral("MAR") } },
        { "a leap February", QDate(2024, 2, 1), QDate(2024, 2, 1), QDate(2024, 2, 1), QDate(2024, 2, 29),
            { QStringLiteral("FEV") } },
        { "across the turn of the year", QDate(2024, 11, 30), QDate(2025, 2, 1), QDate(2024, 11, 1),
            QDate(2025, 2, 28),
            { QStringLiteral("NOV"), QStringLiteral("DEZ"), QStringLiteral("JAN"), QStringLiteral("FEV") } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const MonthWindow window = MonthWindow::between(c.first, c.last);
        EXPECT_EQ(window.start, c.start);
        EXPECT_EQ(window.end, c.end);
        EXPECT_EQ(window.months, c.months);
        EXPECT_TRUE(window.baseMonthName.isEmpty());
    }
    // Both end months count: July to December 2024 and January to June 2025 make 6 + 6 = 12
    // captions.
    EXPECT_EQ(MonthWindow::between(QDate(2024, 7, 1), QDate(2025, 6, 1)).months.size(), 12);
}

TEST(MonthWindow, ALastMonthBeforeTheFirstIsRefused)
{
    // One day apart, but in an earlier month, which is enough to refuse it.
    EXPECT_THROW(MonthWindow::between(QDate(2025, 3, 1), QDate(2025, 2, 28)), Error);
    EXPECT_THROW(MonthWindow::between(QDate(), QDate(2025, 2, 28)), Error);
}
