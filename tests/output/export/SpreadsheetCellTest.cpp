/*
 * Checks how one database field value becomes a spreadsheet cell, once judged by its text form and
 * once by the field's data type. Each table row gives the separators, the field type, the stored
 * value and the cell expected; the parameterised tests turn a row into a FieldValue, convert it
 * and hand the result to expectCell. The separators and the date format are shared library
 * settings, so a FormatScope must be in place before the conversion runs.
 */
#include "SpreadsheetCell.h"
#include "FieldValue.h"
#include "FormatSettings.h"

#include <gtest/gtest.h>

using namespace mc;
using Kind = SpreadsheetCell::Kind;

namespace {

struct Separators {
    QChar decimal;
    QChar thousand;
};

// Sets the library's separators for one test and puts the system's back afterwards.
class FormatScope {
public:
    // FormatSettings is one shared instance, so the change reaches beyond this object until the
    // scope ends. The date format is fixed too, so that 15/03/2024 reads day first.
    explicit FormatScope(Separators separators)
    {
        FormatSettings::instance().setSeparators(separators.decimal, separators.thousand);
        FormatSettings::instance().setShortDateFormat(QStringLiteral("dd/mm/yyyy"));
    }
    ~FormatScope() { FormatSettings::instance().resetSeparators(); }
};

const Separators kComma { QLatin1Char(','), QLatin1Char('.') };
const Separators kPoint { QLatin1Char('.'), QLatin1Char(',') };

struct Case {
    const char *name;
    Separators separators;
    DataType type;
    // A null QVariant stands for a database null and is expected to give a blank cell under both
    // typings.
    QVariant stored;
    Kind kind;
    // Only the member that belongs to kind is compared. Text comes last, so text rows fill number
    // and dateTime with 0 and {} to reach it.
    double number = 0.0;
    QDateTime dateTime = {};
    QString text = {};
};

// GoogleTest prints this name for a failing parameter instead of the bytes of the struct.
std::ostream &operator<<(std::ostream &out, const Case &c)
{
    return out << c.name;
}

void expectCell(const SpreadsheetCell &cell, const Case &c)
{
    // A wrong kind ends the helper here, since the value members would then say nothing useful.
    // The casts let a failure print plain numbers.
    ASSERT_EQ(int(cell.kind), int(c.kind));
    switch (c.kind) {
    case Kind::Number:
        EXPECT_DOUBLE_EQ(cell.number, c.number);
        break;
    case Kind::DateTime:
        EXPECT_EQ(cell.dateTime, c.dateTime);
        break;
    case Kind::Text:
        EXPECT_EQ(cell.text, c.text);
        break;
    case Kind::Blank:
        break;
    }
}

// A date without a time is expected as midnight, which the defaults supply.
QDateTime at(int y, int m, int d, int h = 0, int min = 0, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s));
}

// Typing by the text form, read with the library's formats.
const Case kByText[] = {
    { "TextOfDigitsWithLeadingZerosIsANumber", kComma, DataType::String, QStringLiteral("00123"),
        Kind::Number, 123 },
    { "CommaDecimalUnderCommaFormat", kComma, DataType::String, QStringLiteral("-1234,5"), Kind::Number,
        -1234.5 },
    { "PointDecimalUnderCommaFormatStaysText", kComma, DataType::String, QStringLiteral("1234.5"), Kind::Text,
        0, {}, QStringLiteral("1234.5") },
    { "PointDecimalUnderPointFormat", kPoint, DataType::String, QStringLiteral("1234.5"), Kind::Number,
        1234.5 },
    { "GroupSeparatorsStayText", kComma, DataType::String, QStringLiteral("1.234,50"), Kind::Text, 0, {},
        QStringLiteral("1.234,50") },
    { "ExponentIsANumber", kComma, DataType::String, QStringLiteral(" 2,5E3 "), Kind::Number, 2500 },
    { "ExponentWithoutDigitsStaysText", kComma, DataType::String, QStringLiteral("2E"), Kind::Text, 0, {},
        QStringLiteral("2E") },
    { "LoneSignStaysText", kComma, DataType::String, QStringLiteral("-"), Kind::Text, 0, {},
        QStringLiteral("-") },
    { "NumberTooLargeStaysText", kComma, DataType::String, QStringLiteral("1E999"), Kind::Text, 0, {},
        QStringLiteral("1E999") },
    { "InfinityWordStaysText", kPoint, DataType::String, QStringLiteral("inf"), Kind::Text, 0, {},
        QStringLiteral("inf") },
    { "DateTextIsADate", kComma, DataType::String, QStringLiteral("15/03/2024"), Kind::DateTime, 0,
        at(2024, 3, 15) },
    { "DateTextWithOneDigitDayAndMonth", kComma, DataType::String, QStringLiteral("5/3/2024"), Kind::DateTime,
        0, at(2024, 3, 5) },
    { "DateTextWithTime", kComma, DataType::String, QStringLiteral("15/03/2024 10:30:15"), Kind::DateTime, 0,
        at(2024, 3, 15, 10, 30, 15) },
    { "ImpossibleDateStaysText", kComma, DataType::String, QStringLiteral("31/02/2024"), Kind::Text, 0, {},
        QStringLiteral("31/02/2024") },
    { "IsoDateStaysText", kComma, DataType::String, QStringLiteral("2024-03-15"), Kind::Text, 0, {},
        QStringLiteral("2024-03-15") },
    { "OtherSeparatorsAreNoDate", kComma, DataType::String, QStringLiteral("15,03,2024"), Kind::Text, 0, {},
        QStringLiteral("15,03,2024") },
    { "PlainText", kComma, DataType::String, QStringLiteral("Caixa"), Kind::Text, 0, {},
        QStringLiteral("Caixa") },
    { "FloatFieldKeepsItsExactValue", kComma, DataType::Float, 0.1 + 0.2, Kind::Number, 0.1 + 0.2 },
    { "IntegerField", kPoint, DataType::Integer, qint64(42), Kind::Number, 42 },
    { "DateField", kComma, DataType::Date, QStringLiteral("2023-12-31"), Kind::DateTime, 0,
        at(2023, 12, 31) },
    { "DateTimeField", kComma, DataType::DateTime, QStringLiteral("2023-12-31 23:59:58"), Kind::DateTime, 0,
        at(2023, 12, 31, 23, 59, 58) },
    { "NullIsBlank", kComma, DataType::Float, QVariant(), Kind::Blank },
};

// Typing by the field's data type.
const Case kByFieldType[] = {
    { "FloatIsANumber", kComma, DataType::Float, 1234.5, Kind::Number, 1234.5 },
    { "IntegerIsANumber", kComma, DataType::Integer, qint64(-7), Kind::Number, -7 },
    { "IntegerBeyondExactDoublesIsText", kComma, DataType::Integer, qint64(9007199254740993), Kind::Text, 0,
        {}, QStringLiteral("9007199254740993") },
    { "DateIsADate", kComma, DataType::Date, QStringLiteral("2024-02-29"), Kind::DateTime, 0,
        at(2024, 2, 29) },
    { "DateTimeIsADate", kComma, DataType::DateTime, QStringLiteral("2024-02-29 08:00:01"), Kind::DateTime, 0,
        at(2024, 2, 29, 8, 0, 1) },
    { "TextOfDigitsStaysText", kComma, DataType::String, QStringLiteral("00123"), Kind::Text, 0, {},
        QStringLiteral("00123") },
    { "TextOfADateStaysText", kComma, DataType::String, QStringLiteral("15/03/2024"), Kind::Text, 0, {},
        QStringLiteral("15/03/2024") },
    { "UndeclaredColumnHoldingARealIsANumber", kComma, DataType::Unknown, 2.75, Kind::Number, 2.75 },
    { "UndeclaredColumnHoldingAnIntegerIsANumber", kComma, DataType::Unknown, qint64(3), Kind::Number, 3 },
    { "UndeclaredColumnHoldingTextIsText", kComma, DataType::Unknown, QStringLiteral("12"), Kind::Text, 0, {},
        QStringLiteral("12") },
    { "NullFloatIsBlankNotZero", kComma, DataType::Float, QVariant(), Kind::Blank },
    { "NullDateIsBlank", kComma, DataType::Date, QVariant(), Kind::Blank },
    { "NullTextIsBlank", kComma, DataType::String, QVariant(), Kind::Blank },
};

class ByText : public ::testing::TestWithParam<Case> { };
class ByFieldType : public ::testing::TestWithParam<Case> { };

// A String field does not keep its content as text: 00123 becomes 123 and 5/3/2024 becomes 5
// March. What does not read completely under the current formats stays text, such as 1.234,50 with
// its group separator, 31/02/2024, or 1E999, which is beyond the range of a double.
TEST_P(ByText, TypesTheCellByItsTextForm)
{
    const Case &c = GetParam();
    // The scope needs a name: an unnamed temporary would end at once and undo the settings before
    // the conversion.
    const FormatScope format(c.separators);
    expectCell(SpreadsheetCell::byText(FieldValue(QStringLiteral("F"), c.type, c.stored)), c);
}

// Here the same texts 00123 and 15/03/2024 stay text because the field is a String. An Unknown
// field goes by the stored value, so 2.75 is a number and the string 12 is not. The integer
// 9007199254740993 is 2^53 + 1, which a double cannot hold, so it is kept as text with all its
// digits.
TEST_P(ByFieldType, TypesTheCellByTheFieldsDataType)
{
    const Case &c = GetParam();
    const FormatScope format(c.separators);
    expectCell(SpreadsheetCell::byFieldType(FieldValue(QStringLiteral("F"), c.type, c.stored)), c);
}

// The names become part of the test names, so within a table they must be unique and made of
// letters, digits or underscores.
std::string caseName(const ::testing::TestParamInfo<Case> &info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, ByText, ::testing::ValuesIn(kByText), caseName);
INSTANTIATE_TEST_SUITE_P(Cases, ByFieldType, ::testing::ValuesIn(kByFieldType), caseName);

TEST(SpreadsheetCellText, ByTextKeepsTheTextFormTheWidthIsMeasuredOn)
{
    const FormatScope format(kComma);
    const SpreadsheetCell cell
        = SpreadsheetCell::byText(FieldValue(QStringLiteral("F"), DataType::Float, 1234.5));
    // A numeric cell still carries its text, here six characters with the comma. expectCell does
    // not look at the text of numbers, so this test does.
    EXPECT_EQ(cell.text, QStringLiteral("1234,5"));
}

} // namespace
