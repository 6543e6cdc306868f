/*
 * Runs single SQL expressions on an embedded SQLite database and checks that they answer as Oracle
 * would. Two tables drive the parameterised suites: one pairs an expression with its expected
 * value or NULL, the other with a part of the error message it must raise. Each test opens a
 * database through the fixture, puts SELECT in front of the expression and reads back one scalar
 * or one error text. The tests at the end need more than a table row: they fix the clock or the
 * user name through static setters before opening the database, or check LIKE and DUAL.
 */
#include "EmbeddedDatabase.h"
#include "EmbeddedDbFixture.h"

#include <QSqlQuery>

namespace {

// One row of the value table. The expression is UTF-8 SQL without its SELECT. The name ends up in
// the GoogleTest test name, so it must be unique within the table and hold just letters, digits or
// underscores.
struct ExpressionCase {
    const char *name;
    const char *expression;
    QVariant expected; // a null QVariant expects SQL NULL
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// ExpressionCase. Without it a failing test would print the struct as raw bytes instead of the
// SQL.
void PrintTo(const ExpressionCase &c, std::ostream *os)
{
    *os << c.expression;
}

class BuiltinFunctionTest : public EmbeddedDbFixture,
                            public ::testing::WithParamInterface<ExpressionCase> { };

TEST_P(BuiltinFunctionTest, GivesOraclesResult)
{
    QSqlDatabase db = open();
    const ExpressionCase &c = GetParam();
    const QVariant actual = scalar(db, QStringLiteral("SELECT ") + QString::fromUtf8(c.expression));
    // NULL is checked apart from the text comparison because a null QVariant also converts to an
    // empty string; comparing texts alone could not tell NULL from ''.
    if (c.expected.isNull()) {
        EXPECT_TRUE(actual.isNull()) << "got " << actual.toString().toStdString();
    } else {
        EXPECT_FALSE(actual.isNull());
        // Both sides are compared as text, so the column type is not checked: QVariant(1) matches
        // an integer 1 as well as the text '1'. Blanks do count, which is what the padded month
        // names and the RPAD_ORA cases rely on.
        EXPECT_EQ(actual.toString().toStdString(), c.expected.toString().toStdString());
    }
}

// A default-constructed QVariant reports isNull(), which sends the test down its NULL branch. It
// has to be defined above the table, since objects of one source file are initialised in the order
// of their definitions and the rows copy it.
const QVariant null;
// Decodes the literal as UTF-8, so that accented results such as "Março" are compared character by
// character and not as bytes in some local encoding.
QVariant text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Some rules behind the rows: the last day of a month maps to the last day, so 2024-02-29 plus one
// month is 2024-03-31, and 1.9 months count as 1. TO_CHAR_09 gives three characters, a sign or
// blank and two digits, or ### from 100 on. Month names are padded to nine characters, the length
// of "Fevereiro", so "Março" takes four blanks. RPAD_ORA counts characters: 'Ação' is four
// characters but six bytes, and padding it to 6 still adds two. Empty text counts as NULL, hence
// NVL('', 'x') is x.
const ExpressionCase builtinCases[] = {
    { "AddMonthsKeepsDay", "ADD_MONTHS('2024-01-15', 1)", text("2024-02-15") },
    { "AddMonthsClampsToShortMonthInLeapYear", "ADD_MONTHS('2024-01-31', 1)", text("2024-02-29") },
    { "AddMonthsClampsToShortMonth", "ADD_MONTHS('2023-01-31', 1)", text("2023-02-28") },
    { "AddMonthsLastDayMapsToLastDay", "ADD_MONTHS('2024-02-29', 1)", text("2024-03-31") },
    { "AddMonthsLastDayOfAprilToMay", "ADD_MONTHS('2024-04-30', 1)", text("2024-05-31") },
    { "AddMonthsBackwardsOverYear", "ADD_MONTHS('2024-03-01', -11)", text("2023-04-01") },
    { "AddMonthsZero", "ADD_MONTHS('2024-03-01', 0)", text("2024-03-01") },
    { "AddMonthsKeepsTime", "ADD_MONTHS('2024-01-31 10:20:30', 1)", text("2024-02-29 10:20:30") },
    { "AddMonthsReadsDayFirstText", "ADD_MONTHS('01/3/2024', -1)", text("2024-02-01") },
    { "AddMonthsReadsQtDateTime", "ADD_MONTHS('2024-03-01T00:00:00.000', 1)", text("2024-04-01 00:00:00") },
    { "AddMonthsTruncatesFraction", "ADD_MONTHS('2024-03-10', 1.9)", text("2024-04-10") },
    { "AddMonthsNullDate", "ADD_MONTHS(NULL, 1)", null },
    { "AddMonthsNullMonths", "ADD_MONTHS('2024-03-10', NULL)", null },
    { "LastDayLeapFebruary", "LAST_DAY('2024-02-10')", text("2024-02-29") },
    { "LastDayFebruary", "LAST_DAY('2023-02-01')", text("2023-02-28") },
    { "LastDayDecember", "LAST_DAY('2023-12-31')", text("2023-12-31") },
    { "LastDayKeepsTime", "LAST_DAY('2024-04-02 08:00:00')", text("2024-04-30 08:00:00") },
    { "LastDayNull", "LAST_DAY(NULL)", null },
    { "TruncDateDropsTime", "TRUNC_DATE('2024-04-02 08:00:00')", text("2024-04-02") },
    { "TruncDateOfDate", "TRUNC_DATE('2024-04-02')", text("2024-04-02") },
    { "ToDateDmyPadded", "TO_DATE_DMY('01/03/2024')", text("2024-03-01") },
    { "ToDateDmyUnpadded", "TO_DATE_DMY('1/3/2024')", text("2024-03-01") },
    { "ToDateDmyWithTime", "TO_DATE_DMY('05/11/2024 14:30')", text("2024-11-05 14:30:00") },
    { "ToDateDmyMidnightIsDate", "TO_DATE_DMY('05/11/2024 00:00:00')", text("2024-11-05") },
    { "ToDateDmyEmptyIsNull", "TO_DATE_DMY('')", null },
    { "ToChar09One", "TO_CHAR_09(1)", text(" 01") },
    { "ToChar09Twelve", "TO_CHAR_09(12)", text(" 12") },
    { "ToChar09Zero", "TO_CHAR_09(0)", text(" 00") },
    { "ToChar09Negative", "TO_CHAR_09(-1)", text("-01") },
    { "ToChar09NinetyNine", "TO_CHAR_09(99)", text(" 99") },
    { "ToChar09TooWide", "TO_CHAR_09(100)", text("###") },
    { "ToChar09NegativeTooWide", "TO_CHAR_09(-100)", text("###") },
    { "ToChar09RoundsHalfUp", "TO_CHAR_09(1.5)", text(" 02") },
    { "ToChar09RoundsHalfAwayFromZero", "TO_CHAR_09(-2.5)", text("-03") },
    { "ToChar09NumericText", "TO_CHAR_09('7')", text(" 07") },
    { "ToChar09Null", "TO_CHAR_09(NULL)", null },
    { "MonthJanuary", "TO_CHAR_MONTH_PT('2024-01-15')", text("Janeiro  ") },
    { "MonthFebruaryIsLongest", "TO_CHAR_MONTH_PT('2024-02-15')", text("Fevereiro") },
    { "MonthMarchAccented", "TO_CHAR_MONTH_PT('2024-03-15')", text("Março    ") },
    { "MonthApril", "TO_CHAR_MONTH_PT('2024-04-15')", text("Abril    ") },
    { "MonthMay", "TO_CHAR_MONTH_PT('2024-05-15')", text("Maio     ") },
    { "MonthJune", "TO_CHAR_MONTH_PT('2024-06-15')", text("Junho    ") },
    { "MonthJuly", "TO_CHAR_MONTH_PT('2024-07-15')", text("Julho    ") },
    { "MonthAugust", "TO_CHAR_MONTH_PT('2024-08-15')", text("Agosto   ") },
    { "MonthSeptember", "TO_CHAR_MONTH_PT('2024-09-15')", text("Setembro ") },
    { "MonthOctober", "TO_CHAR_MONTH_PT('2024-10-15')", text("Outubro  ") },
    { "MonthNovember", "TO_CHAR_MONTH_PT('2024-11-15')", text("Novembro ") },
    { "MonthDecember", "TO_CHAR_MONTH_PT('2024-12-15')", text("Dezembro ") },
    { "MonJan", "TO_CHAR_MON_PT('2024-01-01')", text("JAN") },
    { "MonFeb", "TO_CHAR_MON_PT('2024-02-01')", text("FEV") },
    { "MonMay", "TO_CHAR_MON_PT('2024-05-01')", text("MAI") },
    { "MonAug", "TO_CHAR_MON_PT('2024-08-01')", text("AGO") },
    { "MonSep", "TO_CHAR_MON_PT('2024-09-01')", text("SET") },
    { "MonOct", "TO_CHAR_MON_PT('2024-10-01')", text("OUT") },
    { "MonDec", "TO_CHAR_MON_PT('2024-12-01')", text("DEZ") },
    { "MmYyyy", "TO_CHAR_MMYYYY('2024-03-31')", text("03/2024") },
    { "MmYyyyOfDateTime", "TO_CHAR_MMYYYY('2024-11-01 23:59:59')", text("11/2024") },
    { "InitCapWords", "INITCAP('MARÇO DE 2024')", text("Março De 2024") },
    { "InitCapAfterPunctuation", "INITCAP('joão-da silva o''neil')", text("João-Da Silva O'Neil") },
    { "InitCapPaddedMonth", "INITCAP('FEVEREIRO')", text("Fevereiro") },
    { "InitCapNull", "INITCAP(NULL)", null },
    { "RpadZeroIsNull", "RPAD_ORA(' ', 0)", null },
    { "RpadNegativeIsNull", "RPAD_ORA('_', -1)", null },
    { "RpadBlanks", "RPAD_ORA(' ', 4)", text("    ") },
    { "RpadUnderscoreMarker", "RPAD_ORA('_', 3)", text("_  ") },
    { "RpadTruncatesLongerText", "RPAD_ORA('Caixa Geral', 5)", text("Caixa") },
    { "RpadWithPad", "RPAD_ORA('ab', 7, 'xy')", text("abxyxyx") },
    { "RpadNullText", "RPAD_ORA(NULL, 3)", null },
    { "RpadEmptyTextIsNull", "RPAD_ORA('', 3)", null },
    { "RpadCountsCharactersNotBytes", "RPAD_ORA('Ação', 6, '·')", text("Ação··") },
    { "RpadTruncatesAtACharacter", "RPAD_ORA('Ação', 3)", text("Açã") },
    { "RpadAsciiTextWithAccentedPad", "RPAD_ORA('ab', 4, 'é')", text("abéé") },
    { "RpadLengthAsFloat", "RPAD_ORA('_', 2.0)", text("_ ") },
    { "DecodeFirstMatch", "DECODE('D', 'D', 1, 'C', 2, 3)", QVariant(1) },
    { "DecodeSecondMatch", "DECODE('C', 'D', 1, 'C', 2, 3)", QVariant(2) },
    { "DecodeDefault", "DECODE('X', 'D', 1, 'C', 2, 3)", QVariant(3) },
    { "DecodeNoDefaultIsNull", "DECODE('X', 'D', 1)", null },
    { "DecodeNullMatchesNull", "DECODE(NULL, NULL, 'nulo', 'outro')", text("nulo") },
    { "DecodeNullDoesNotMatchValue", "DECODE(NULL, 0, 'zero', 'outro')", text("outro") },
    { "DecodeIntegerMatchesReal", "DECODE(0.0, 0, 'zero', 'outro')", text("zero") },
    { "DecodeNumberMatchesNumericText", "DECODE(14, '14', 'catorze', 'outro')", text("catorze") },
    { "DecodeTextIsCaseSensitive", "DECODE('d', 'D', 1, 2)", QVariant(2) },
    { "NvlNull", "NVL(NULL, 9999)", QVariant(9999) },
    { "NvlEmptyTextIsNull", "NVL('', 'x')", text("x") },
    { "NvlValue", "NVL(3, 9999)", QVariant(3) },
    { "UpperAccented", "upper('ação é só')", text("AÇÃO É SÓ") },
    { "LowerAccented", "lower('AÇÃO É SÓ')", text("ação é só") },
    { "UpperNull", "upper(NULL)", null },
    { "UserDefault", "USER()", text("KORVA") },
};

// The lambda names each test after its row, as in
// Oracle/BuiltinFunctionTest.GivesOraclesResult/MonthMay, so a failure or a filter points at the
// row and not at an index that shifts when rows are inserted.
INSTANTIATE_TEST_SUITE_P(Oracle, BuiltinFunctionTest, ::testing::ValuesIn(builtinCases),
    [](const auto &info) { return std::string(info.param.name); });

// messagePart may be just the beginning of the message; a row includes the offending value when
// the quoting of that value is to be checked too.
struct ErrorCase {
    const char *name;
    const char *expression;
    const char *messagePart;
};

void PrintTo(const ErrorCase &c, std::ostream *os)
{
    *os << c.expression;
}

class BuiltinFunctionErrorTest : public EmbeddedDbFixture,
                                 public ::testing::WithParamInterface<ErrorCase> { };

// The message is searched for rather than compared whole, so text that the database driver puts
// around it does not matter.
TEST_P(BuiltinFunctionErrorTest, RaisesAClearError)
{
    QSqlDatabase db = open();
    const QString error = errorOf(db, QStringLiteral("SELECT ") + QString::fromUtf8(GetParam().expression));
    EXPECT_TRUE(error.contains(QString::fromUtf8(GetParam().messagePart))) << error.toStdString();
}

// The rejected inputs include ones that look well formed: 2024-02-30 has the right shape but
// February 2024 ends on the 29th, and '01/02/24' is refused for its two-digit year instead of
// being given a century. DECODE(1, 2) has a value and a search term but no result to return.
const ErrorCase errorCases[] = {
    { "AddMonthsInvalidDate", "ADD_MONTHS('2024-02-30', 1)", "ADD_MONTHS: data inválida: '2024-02-30'" },
    { "LastDayGarbage", "LAST_DAY('amanhã')", "LAST_DAY: data inválida" },
    { "ToDateDmyInvalidDay", "TO_DATE_DMY('32/01/2024')", "TO_DATE_DMY: data inválida" },
    { "ToDateDmyTwoDigitYear", "TO_DATE_DMY('01/02/24')", "TO_DATE_DMY: data inválida" },
    { "ToChar09NotANumber", "TO_CHAR_09('abc')", "TO_CHAR_09: número inválido" },
    { "DecodeTooFewArguments", "DECODE(1, 2)", "DECODE: são necessários ao menos três argumentos" },
    { "AddMonthsNotANumber", "ADD_MONTHS('2024-01-01', 'x')", "ADD_MONTHS: número inválido" },
};

INSTANTIATE_TEST_SUITE_P(Oracle, BuiltinFunctionErrorTest, ::testing::ValuesIn(errorCases),
    [](const auto &info) { return std::string(info.param.name); });

class ServerClockTest : public EmbeddedDbFixture { };

// A fixed clock makes SYSDATE() predictable. The minute 5 and second 9 show that both are padded
// to two digits, and the second query shows that the text SYSDATE() gives is accepted as a date by
// the other functions.
TEST_F(ServerClockTest, SysdateFollowsTheServerClock)
{
    mc::EmbeddedDatabase::setServerClock([] { return QDateTime(QDate(2024, 2, 29), QTime(23, 5, 9)); });
    QSqlDatabase db = open();
    EXPECT_EQ(
        scalar(db, QStringLiteral("SELECT SYSDATE()")).toString(), QStringLiteral("2024-02-29 23:05:09"));
    EXPECT_EQ(
        scalar(db, QStringLiteral("SELECT TO_CHAR_MMYYYY(SYSDATE())")).toString(), QStringLiteral("02/2024"));
}

// The value table expects KORVA as the default user, so the name set here must not carry over to
// that test when both run in one process.
TEST_F(ServerClockTest, UserIsConfigurable)
{
    mc::EmbeddedDatabase::setUserName(QStringLiteral("MARIA"));
    QSqlDatabase db = open();
    EXPECT_EQ(
        scalar(db, QStringLiteral("SELECT TRIM(USER()) FROM DUAL")).toString(), QStringLiteral("MARIA"));
}

TEST_F(ServerClockTest, LikeIsCaseSensitiveAsInOracle)
{
    QSqlDatabase db = open();
    // SQLite's own LIKE ignores the case of ASCII letters and would answer 1 here, so a 0 shows
    // that the connection has been switched to case-sensitive matching.
    EXPECT_EQ(scalar(db, QStringLiteral("SELECT 'Caixa' LIKE 'caixa%'")).toInt(), 0);
    // The counterpart that must match: without it, a LIKE that refuses every pattern would pass
    // the check above.
    EXPECT_EQ(scalar(db, QStringLiteral("SELECT 'Caixa' LIKE 'Cai%'")).toInt(), 1);
}

// SQLite has no DUAL of its own. One row is the rule that matters: with none, SELECT ... FROM DUAL
// would return nothing, and with two it would return its result twice.
TEST_F(ServerClockTest, DualHasExactlyOneRow)
{
    QSqlDatabase db = open();
    EXPECT_EQ(scalar(db, QStringLiteral("SELECT COUNT(*) FROM DUAL")).toInt(), 1);
}

} // namespace
