#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace mc {

// The twelve months a report of this family covers, ending with the base month, as the database
// computes them (its month names and its calendar).
struct MonthWindow {
    QDate start; // the first day of the oldest month
    QDate end; // the last day of the base month
    QString baseMonthName; // "Junho    ": the base month's name, padded as the database pads it
    QStringList months; // "JUL" ... "JUN": the months' abbreviations, oldest first

    // Asks "Data_Base" for the window ending with the month. Raises mc::Error for a month or
    // year out of range and when the database computes nothing.
    static MonthWindow ending(int month, int year);
    // "01/" + month + "/" + year, without leading zeros: the base date as the database reads it.
    static QString baseDateText(int month, int year);
};

} // namespace mc
