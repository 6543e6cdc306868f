#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace mc {

// The months a report covers: from a first month to a last one (a period), or the twelve months
// ending with a base month, as the monthly report asks the database for them.
struct MonthWindow {
    QDate start; // the first day of the oldest month
    QDate end; // the last day of the newest month
    QString baseMonthName; // "Junho    ": the base month's name as the database pads it (ending only)
    QStringList months; // "JUL" ... "JUN": the months' abbreviations, oldest first

    // The months from the first month to the last (any day of each), with the abbreviations the
    // database gives them ("JAN" ... "DEZ"). Needs no database. A last month before the first
    // raises mc::Error.
    static MonthWindow between(const QDate &firstMonth, const QDate &lastMonth);

    // The twelve months ending with the month: between() for the days, and "Data_Base" for the
    // month names (its month names and its calendar). Raises mc::Error for a month or
    // year out of range and when the database computes nothing.
    static MonthWindow ending(int month, int year);
    // "01/" + month + "/" + year, without leading zeros: the base date as the database reads it.
    static QString baseDateText(int month, int year);
};

} // namespace mc
