#pragma once

#include <QString>
#include <optional>

namespace mc {

// Oracle's text results that SQLite lacks, computed exactly as the server computes them. A null
// result is std::nullopt (Oracle treats an empty text as null, so no function here returns "").
class OracleText {
public:
    // TO_CHAR(n, '09'): a sign position (blank or '-'), then two digits with leading zeros; "###"
    // when the rounded value needs more than two digits. Rounds half away from zero.
    static QString toChar09(double value);
    // INITCAP: the first letter of each word upper case, the others lower case; words are runs of
    // letters and digits.
    static QString initCap(const QString &text);
    // RPAD(text, length, pad): null when text or pad is empty or length < 1; truncates a longer
    // text to length characters.
    static std::optional<QString> rpad(const QString &text, qint64 length, const QString &pad);
    // TO_CHAR(d, 'Month', 'nls_date_language=Portuguese'): the name with an initial capital,
    // blank-padded to the longest name ("Fevereiro", 9 characters).
    static QString monthNamePt(int month);
    // TO_CHAR(d, 'MON', 'nls_date_language=Portuguese'): "JAN", "FEV", ... "DEZ".
    static QString monthAbbreviationPt(int month);
};

} // namespace mc
