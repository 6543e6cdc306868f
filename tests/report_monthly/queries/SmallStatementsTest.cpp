// Table tests of the report window's small statements on the embedded database: the company list,
// the branch list, the branch lookup, the month labels, the branch count, the preselection, the
// affiliation probe, the branch search and the pending-release check; and the roll-up blocks of the
// two report queries in both dialects.

#include "Database.h"
#include "DatabaseError.h"
#include "DatabaseRegistry.h"
#include "DatabaseRoutines.h"
#include "EmbeddedFixture.h"
#include "LedgerData.h"
#include "MonthWindow.h"
#include "Query.h"
#include "SqlParameterParser.h"
#include "Statements.h"

#include <functional>

namespace mc::test {

namespace {

using Rows = std::vector<QVariantList>;

// The small set of companies and branches that the expected rows below are worked out from. A
// branch record starts with its number, the owning company, the company that acts as the branch,
// and the branch code. Judging by the expected results, the three values that may follow are
// default, active and affiliated. So company 1 owns six records: 5 is not a default one, 6 is
// inactive, and 3 and 7 are affiliated through company 2. Company 8 owns one, held by company 6,
// whose code is below its owner's.
LedgerData companiesAndBranches()
{
    LedgerData data;
    data.companies = {
        { 1, QStringLiteral("Beta Comércio"), QStringLiteral("11222333000181"), QStringLiteral("123") },
        { 2, QStringLiteral("Alfa Coligada"), QStringLiteral("22333444000190"), QString() },
        { 3, QStringLiteral("Gama Filial"), QString(), QString() },
        { 4, QStringLiteral("Delta Proibida"), QString(), QString(), false },
        { 6, QStringLiteral("Iota Filial"), QString(), QString() },
        { 7, QStringLiteral("Epsilon"), QStringLiteral("1234"), QStringLiteral("ISENTO") },
        { 8, QStringLiteral("Teta Holding"), QString(), QString() },
        { 123, QStringLiteral("Zeta Grande"), QString(), QString() },
    };
    data.branches = {
        { 1, 1, 1, 1 },
        { 2, 1, 3, 2 },
        { 3, 1, 2, 3, 1, 1, 1 },
        { 5, 1, 1, 5, 0, 1, 0 },
        { 6, 1, 1, 6, 1, 0, 0 },
        { 7, 1, 2, 7, 1, 1, 1 },
        { 9, 8, 6, 1 },
    };
    return data;
}

// Fills the embedded database anew for each test and gives the tests one way to run a stored
// statement. The base SetUp has to come first, since exec needs the database it prepares.
class ReportStatements : public EmbeddedFixture {
protected:
    void SetUp() override
    {
        EmbeddedFixture::SetUp();
        for (const QString &statement : companiesAndBranches().insertStatements())
            exec(statement);
    }

    static SqlDialect dialect() { return DatabaseRegistry::find(QStringLiteral("Data_Base")).dialect(); }

    // Opens the statement (its lines after the given substitutions), binds, reads every row.
    Rows run(const QString &name, const std::function<void(Query &)> &bind,
        const std::vector<std::pair<QString, QString>> &substitutions = {})
    {
        // The order matters: placeholders are part of the SQL text and have to be replaced before
        // setSql, while parameters can be bound only once the query has its text.
        Query query;
        QStringList lines = Statements::lines(name, dialect());
        for (QString &line : lines) {
            for (const auto &[placeholder, value] : substitutions)
                line.replace(placeholder, value);
        }
        query.setSql(lines);
        bind(query);
        Rows rows;
        try {
            query.open();
            for (; !query.eof(); query.next()) {
                QVariantList row;
                for (int i = 0; i < query.fieldCount(); ++i)
                    row << query.field(i).value();
                rows.push_back(row);
            }
        } catch (const DatabaseError &error) {
            // Records the failure and returns the rows read so far. A test that expects no rows
            // therefore still fails when the statement breaks, although an empty result would
            // match.
            ADD_FAILURE() << error.message().toStdString() << "\n" << error.statement().toStdString();
        }
        return rows;
    }

    // Builds the bind step for statements whose single parameter is a company code. Name and code
    // are captured by value, because the function is called after this one has returned.
    static std::function<void(Query &)> company(const QString &name, double code)
    {
        return [name, code](Query &q) { q.paramByName(name).setAsFloat(code); };
    }
};

// Lets a row be written with numbers, texts and QVariant() for null side by side.
QVariantList row(std::initializer_list<QVariant> values)
{
    return QVariantList(values);
}

// Compares row by row in order, so the sorting of a statement is tested too. The assertions end
// only this helper; the calling test goes on.
void expectRows(const Rows &actual, const Rows &expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t r = 0; r < expected.size(); ++r) {
        ASSERT_EQ(actual[r].size(), expected[r].size()) << "row " << r;
        for (int c = 0; c < expected[r].size(); ++c) {
            const QVariant &want = expected[r].at(c);
            const QVariant &got = actual[r].at(c);
            // Null needs a check of its own, because a null and an empty text both turn into an
            // empty string. Other values are compared as text, so a count of 6 matches whether the
            // driver returns an integer or a floating-point number.
            if (want.isNull())
                EXPECT_TRUE(got.isNull())
                    << "row " << r << " column " << c << ": " << got.toString().toStdString();
            else
                EXPECT_EQ(got.toString().toStdString(), want.toString().toStdString())
                    << "row " << r << " column " << c;
        }
    }
}

// Companies 3 and 6 are missing because they serve as non-affiliated branches, and 4 because it is
// marked as forbidden. Company 1 stays although it is a branch of itself, and 2 stays because it
// is only affiliated. The code is padded to two digits, so 123 does not fit and shows as ###. A
// tax number of 14 digits is punctuated, while the shorter "1234" is left as it is. The rows are
// in order of name, not of code.
TEST_F(ReportStatements, CompanyListDropsBranchCompaniesAndForbiddenOnesAndFormatsCodeAndTaxNumber)
{
    const Rows rows = run(QStringLiteral("report_common/Q_Empresa"), [](Query &) {});
    expectRows(rows,
        {
            row({ 2, "Alfa Coligada", "( 02) Alfa Coligada", "22.333.444/0001-90", QVariant() }),
            row({ 1, "Beta Comércio", "( 01) Beta Comércio", "11.222.333/0001-81", "123" }),
            row({ 7, "Epsilon", "( 07) Epsilon", "1234", "ISENTO" }),
            row({ 8, "Teta Holding", "( 08) Teta Holding", QVariant(), QVariant() }),
            row({ 123, "Zeta Grande", "(###) Zeta Grande", QVariant(), QVariant() }),
        });
}

struct BranchListCase {
    const char *name;
    int company;
    Rows expected;
};

// The first column is the record number plus one, as the head office takes 1: record 2 comes out
// as 3. For company 1 the records 5, 6, 3 and 7 fall away as non-default, inactive or affiliated.
// Company 2 gets just its affiliated records 3 and 7, although company 1 owns them. Company 7
// appears in no branch record, so the head-office row is all it has.
TEST_F(ReportStatements, BranchListHoldsHeadOfficeAndTheCompanysOwnBranchRows)
{
    const std::vector<BranchListCase> cases = {
        { "ordinary company: its default active non-affiliated branches", 1,
            { row({ 1, 1, 1, 0, "<Matriz>" }), row({ 2, 1, 1, 1, "( 01) Beta Comércio" }),
                row({ 3, 1, 3, 2, "( 02) Gama Filial" }) } },
        { "affiliated company: its own branch rows as an affiliate", 2,
            { row({ 1, 1, 1, 0, "<Matriz>" }), row({ 4, 1, 2, 3, "( 03) Alfa Coligada" }),
                row({ 8, 1, 2, 7, "( 07) Alfa Coligada" }) } },
        { "company without branch records", 7, { row({ 1, 1, 1, 0, "<Matriz>" }) } },
    };
    for (const BranchListCase &c : cases) {
        SCOPED_TRACE(c.name);
        expectRows(run(QStringLiteral("report_common/Q_Filial"),
                       company(QStringLiteral("CODIGO_EMPRESA"), c.company)),
            c.expected);
    }
}

struct BranchLookupCase {
    const char *name;
    QString typed;
    Rows expected;
};

// The first column is the id that goes into the branch list, with 0 for the head office, which has
// no branch record. Unlike the branch list, the lookup accepts an affiliated branch under its
// owner. An inactive branch gives no row, just like an unknown code.
TEST_F(ReportStatements, BranchLookupFindsActiveBranchOfTheCompanyOrTheHeadOffice)
{
    const std::vector<BranchLookupCase> cases = {
        { "own branch", QStringLiteral("1"), { row({ 1, "1-Beta Comércio" }) } },
        { "branch held by another company, typed with blanks", QStringLiteral(" 2 "),
            { row({ 2, "2-Gama Filial" }) } },
        { "head office", QStringLiteral("0"), { row({ 0, "< Matriz >" }) } },
        { "affiliated branch record", QStringLiteral("3"), { row({ 3, "3-Alfa Coligada" }) } },
        { "inactive branch", QStringLiteral("6"), {} },
        { "unknown code", QStringLiteral("9"), {} },
    };
    for (const BranchLookupCase &c : cases) {
        SCOPED_TRACE(c.name);
        expectRows(run(QStringLiteral("report_common/Q_Id"),
                       [&](Query &q) {
                           q.paramByName(QStringLiteral("codigo_filial")).setAsString(c.typed);
                           q.paramByName(QStringLiteral("codigo_empresa")).setAsFloat(1);
                       }),
            c.expected);
    }
}

// Text that is no number must raise an error and not merely return no rows; an unknown number such
// as 9 takes the other path and returns an empty result.
TEST_F(ReportStatements, BranchLookupOfTextThatIsNoNumberIsADatabaseError)
{
    // "1a" starts like branch 1 and "0x" like the head office; neither may pass for them.
    for (const QString &typed : { QStringLiteral("1a"), QStringLiteral("0x"), QStringLiteral("abc") }) {
        SCOPED_TRACE(typed.toStdString());
        Query query;
        query.setSql(Statements::lines(QStringLiteral("report_common/Q_Id"), dialect()));
        query.paramByName(QStringLiteral("codigo_filial")).setAsString(typed);
        query.paramByName(QStringLiteral("codigo_empresa")).setAsFloat(1);
        EXPECT_THROW(query.open(), DatabaseError);
    }
}

struct MonthLabelCase {
    int month;
    int year;
    QString name;
    QDate start;
    QDate end;
};

// The window covers twelve months and ends on the last day of the base month: base January 2024
// runs from 1 February 2023 to 31 January 2024, and base February 2024 ends on the 29th. The month
// name is padded with blanks to nine characters, the length of "Fevereiro".
TEST_F(ReportStatements, MonthLabelsGiveWindowPaddedNameAndAbbreviations)
{
    static const QStringList abbreviations
        = { "JAN", "FEV", "MAR", "ABR", "MAI", "JUN", "JUL", "AGO", "SET", "OUT", "NOV", "DEZ" };
    const std::vector<MonthLabelCase> cases = {
        { 1, 2024, QStringLiteral("Janeiro  "), QDate(2023, 2, 1), QDate(2024, 1, 31) },
        { 2, 2024, QStringLiteral("Fevereiro"), QDate(2023, 3, 1), QDate(2024, 2, 29) },
        { 3, 2024, QStringLiteral("Março    "), QDate(2023, 4, 1), QDate(2024, 3, 31) },
        { 12, 2023, QStringLiteral("Dezembro "), QDate(2023, 1, 1), QDate(2023, 12, 31) },
    };
    for (const MonthLabelCase &c : cases) {
        const QString base = MonthWindow::baseDateText(c.month, c.year);
        SCOPED_TRACE(base.toStdString());
        // Declared outside the assertion, because the macro runs its statement in a block of its
        // own.
        MonthWindow window;
        ASSERT_NO_THROW(window = MonthWindow::ending(c.month, c.year));
        EXPECT_EQ(window.baseMonthName, c.name);
        EXPECT_EQ(window.start, c.start);
        EXPECT_EQ(window.end, c.end);
        ASSERT_EQ(window.months.size(), 12);
        EXPECT_EQ(window.months.last(), abbreviations.at(c.month - 1));
        for (int k = 1; k <= 11; ++k) {
            // Steps back k months from the base month. Adding 12 keeps the remainder from going
            // negative: for January, k = 1 gives (0 - 1 + 12) % 12 = 11, which is DEZ at position
            // 10, and k = 11 gives 1, which is FEV at position 0.
            const int month = (c.month - 1 - k + 12) % 12;
            EXPECT_EQ(window.months.at(11 - k), abbreviations.at(month)) << "mes" << k;
        }
    }
}

// Affiliated and non-default records count here, and only inactive ones do not: company 1 has
// records 1, 2, 3, 5 and 7, which with the head office makes 6. Company 2 owns no record and so
// gets 1.
TEST_F(ReportStatements, BranchCountCountsEveryActiveBranchRecordOfTheOwnerPlusTheHeadOffice)
{
    const std::vector<std::pair<int, int>> cases = { { 1, 6 }, { 8, 2 }, { 2, 1 } };
    for (const auto &[code, count] : cases) {
        SCOPED_TRACE(code);
        expectRows(
            run(QStringLiteral("report_common/BranchCount"), company(QStringLiteral("CODIGO_EMPRESA"), code)),
            { row({ count }) });
    }
}

// Company 1 is a branch of itself and therefore resolves to itself. The unknown code 99 gives no
// row at all, so a caller has to allow for an empty result.
TEST_F(ReportStatements, PreselectionPicksTheOwnerOfANonAffiliatedBranchCompany)
{
    const std::vector<std::pair<int, Rows>> cases = {
        { 6, { row({ 8 }) } }, // owner code above the branch company's
        { 3, { row({ 1 }) } },
        { 2, { row({ 2 }) } }, // affiliated: itself
        { 1, { row({ 1 }) } },
        { 99, {} },
    };
    for (const auto &[code, expected] : cases) {
        SCOPED_TRACE(code);
        expectRows(run(QStringLiteral("report_common/CompanyPreselection"),
                       company(QStringLiteral("CODIGO_EMPRESA"), code)),
            expected);
    }
}

// Only whether a row comes back matters. Company 2 is the branch company of the affiliated records
// 3 and 7; company 3 is a branch as well, but not an affiliated one, so the probe finds nothing
// for it.
TEST_F(ReportStatements, AffiliationProbeFindsOnlyAffiliatedCompanies)
{
    EXPECT_FALSE(
        run(QStringLiteral("report_common/AffiliationProbe"), company(QStringLiteral("codigo_empresa"), 2))
            .empty());
    EXPECT_TRUE(
        run(QStringLiteral("report_common/AffiliationProbe"), company(QStringLiteral("codigo_empresa"), 1))
            .empty());
    EXPECT_TRUE(
        run(QStringLiteral("report_common/AffiliationProbe"), company(QStringLiteral("codigo_empresa"), 3))
            .empty());
}

// Record 5 is listed although it is not a default branch, while the inactive 6 and the affiliated
// 3 and 7 are left out.
TEST_F(ReportStatements, BranchSearchListsActiveNonAffiliatedBranchesAndTheHeadOffice)
{
    // This statement takes the company as text in place of a placeholder, so there is nothing to
    // bind.
    const auto search = [&](const QString &code) {
        return run(QStringLiteral("report_common/BranchSearch"), [](Query &) {},
            { { QStringLiteral("{{CODIGO_EMPRESA}}"), code } });
    };
    expectRows(search(QStringLiteral("1")),
        { row({ 0, "<Matriz>" }), row({ 1, "Beta Comércio" }), row({ 2, "Gama Filial" }),
            row({ 5, "Beta Comércio" }) });
    expectRows(search(QStringLiteral("8")), { row({ 0, "<Matriz>" }), row({ 1, "Iota Filial" }) });
    // With code 0 the branches of all companies are listed: code 1 appears twice, once for company
    // 1 and once for company 8, and the head office once.
    QStringList codes;
    for (const QVariantList &r : search(QStringLiteral("0")))
        codes << r.at(0).toString();
    EXPECT_EQ(codes, QStringList({ "0", "1", "1", "2", "5" }));
}

// Both report queries are stored with both roll-up blocks on; the before-open step must be able to
// turn each of them off and on again in every dialect (a comment inside a block, a missing
// marker or a parameter inside a block would break that).
TEST(ReportRollUpBlocks, EachBlockSwitchesOffAndBackOnInEveryDialect)
{
    const QStringList blocks = { QStringLiteral("NIVEISTRUE"), QStringLiteral("NIVEISFALSE") };
    // Needs no database, as only the stored texts are examined; that is why it can also cover the
    // dialects the fixture does not run on.
    for (const SqlDialect dialect : { SqlDialect::Oracle, SqlDialect::Sqlite, SqlDialect::Postgresql }) {
        for (const QString &name : { QStringLiteral("report_monthly/Q_Relatorio"),
                 QStringLiteral("report_monthly/Q_RelatorioSaldo") }) {
            SCOPED_TRACE((name + QLatin1Char('.') + dialectName(dialect)).toStdString());
            const QString stored = Statements::text(name, dialect);
            for (const QString &block : blocks) {
                // Exactly one start and one end marker for each block; with a second pair the
                // switch would act on more than one stretch of SQL.
                EXPECT_EQ(stored.count(QStringLiteral("/*%1(I)*/").arg(block)), 1);
                EXPECT_EQ(stored.count(QStringLiteral("/*%1(F)*/").arg(block)), 1);
            }
            const QString off = switchCommentBlocks(stored, blocks, false);
            EXPECT_FALSE(off.contains(QStringLiteral("(I)*/")));
            // A block that is off is a comment, and parameters inside it would drop out of the
            // parse. Equal counts show that binding works the same whichever block is on.
            EXPECT_EQ(
                SqlParameterParser::parse(off).names.size(), SqlParameterParser::parse(stored).names.size());
            for (const QString &block : blocks) {
                const QString on = switchCommentBlocks(off, { block }, true);
                EXPECT_TRUE(on.contains(QStringLiteral("/*%1(I)*/").arg(block)));
                // One start marker in the whole text means that the other block has stayed off.
                EXPECT_EQ(on.count(QStringLiteral("(I)*/")), 1);
            }
            // Switching off and on again has to give back the stored text character by character.
            EXPECT_EQ(switchCommentBlocks(off, blocks, true), stored);
        }
    }
}

// The matching dates come back as one text in a single row, oldest first. From 1 May, company 1
// keeps 31 May and 3 June: 30 April is too early, 4 June is already reprocessed, and 10 June
// belongs to company 7. When nothing matches there is still one row, holding null, so a caller has
// to test the value and not the number of rows.
TEST_F(ReportStatements, PendingReleasesAreListedFromTheBaseDateOnward)
{
    exec(QStringLiteral(
        "INSERT INTO LIBERACAO_FECHAMENTO (CODIGO_EMPRESA, DATA, REPROCESSADO) VALUES "
        "(1, '2024-04-30', 0), (1, '2024-05-31', 0), (1, '2024-06-03', 0), (1, '2024-06-04', 1), "
        "(7, '2024-06-10', 0)"));
    const auto pending = [&](int code, const QDate &from) {
        return run(QStringLiteral("report_monthly/Q_Liberacao"), [&](Query &q) {
            q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(code);
            q.paramByName(QStringLiteral("DATA_INICIAL")).setAsDateTime(QDateTime(from, QTime(0, 0)));
        });
    };
    expectRows(pending(1, QDate(2024, 5, 1)), { row({ "31/05/2024, 03/06/2024" }) });
    expectRows(pending(1, QDate(2024, 7, 1)), { row({ QVariant() }) });
    expectRows(pending(3, QDate(2024, 1, 1)), { row({ QVariant() }) });
}

} // namespace

} // namespace mc::test
