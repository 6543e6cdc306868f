/*
 * Runs the monthly report against the standard ledger in an embedded database and checks both the
 * data it opens and the pages it prints. One test compares each cell with a separately computed
 * reference; the others cover the company list, refused branch lists, captions, headings, the
 * pending-release warning, the logo and the check boxes. The page checks go through small helpers
 * that search the first page by exact text or by item kind. The fixture fixes the clock, the user
 * name and the ledger before each test and resets the session settings afterwards.
 */
#include "CompanyChoice.h"
#include "EmbeddedDatabase.h"
#include "EmbeddedFixture.h"
#include "MonthlyReport.h"
#include "ReferenceReport.h"
#include "ReportDocument.h"
#include "StandardLedger.h"
#include "UserError.h"

#include <algorithm>

namespace mc::test {

namespace {

// The trailing blank is part of the value: the session and the reference calculation both receive
// this same constant, so any trimming has to agree on both sides.
const QString kUserName = QStringLiteral("ANALISTA ");

// One text of a generated page: what it says and where, in millimetres from the paper's corner.
struct PrintedText {
    QString text;
    QRectF box;
};

// Looks at the first page only and keeps the page's item order, so a caller searching for a
// repeated text gets the first one in that order.
std::vector<PrintedText> headerTexts(const ReportDocument &document)
{
    std::vector<PrintedText> found;
    const ReportPage &page = document.page(0);
    for (const ReportPrimitive &item : page.items()) {
        if (item.kind == PrimitiveKind::Text && item.band == BandKind::Header)
            found.push_back({ page.text(item).toString(), item.rect() });
    }
    return found;
}

// Where the first page's header prints the text; nothing when it does not.
std::optional<QRectF> printedAt(const ReportDocument &document, const QString &text)
{
    // The whole text must be equal; a heading that is only part of a longer text is not found.
    for (const PrintedText &printed : headerTexts(document)) {
        if (printed.text == text)
            return printed.box;
    }
    return std::nullopt;
}

// The top of the first detail row of the first page.
double firstRowTop(const ReportDocument &document)
{
    // Takes the first detail item in page order, not the smallest top. The -1 stands for a page
    // without detail rows.
    for (const ReportPrimitive &item : document.page(0).items()) {
        if (item.band == BandKind::Detail)
            return item.y;
    }
    return -1;
}

// The header's check boxes from left to right: ticked or not.
std::vector<std::pair<float, bool>> checkBoxes(const ReportDocument &document)
{
    std::vector<std::pair<float, bool>> boxes;
    for (const ReportPrimitive &item : document.page(0).items()) {
        if (item.kind == PrimitiveKind::CheckBox)
            boxes.emplace_back(item.x, item.flag);
    }
    // Pairs sort by their horizontal position first, so the result does not depend on the order in
    // which the boxes were drawn.
    std::sort(boxes.begin(), boxes.end());
    return boxes;
}

// The fixture keeps the ledger in memory as well as in the database, so that the report and the
// reference start from the same rows. GoogleTest builds a new object for each test, which gives
// each one a fresh report with no queries or logo left from another.
class MonthlyReportRunTest : public EmbeddedFixture {
protected:
    void SetUp() override
    {
        // The base fixture is set up first, because the inserts run on its database; TearDown goes
        // the other way and lets the base finish last.
        EmbeddedFixture::SetUp();
        for (const QString &statement : m_data.insertStatements())
            exec(statement);
        EmbeddedDatabase::setUserName(kUserName);
        EmbeddedDatabase::setServerClock([] { return QDateTime(QDate(2024, 6, 10), QTime(10, 30)); });
    }
    void TearDown() override
    {
        EmbeddedDatabase::setServerClock({});
        EmbeddedDatabase::setUserName(QStringLiteral("KORVA"));
        EmbeddedFixture::TearDown();
    }
    // Fills in only the company's code, so a test that looks for the caption or registrations on
    // the page has to set them itself. Static because it needs nothing from the fixture.
    static MonthlyReportOptions options(const QString &branches, int month = 6)
    {
        MonthlyReportOptions values;
        values.company.code = 1;
        values.branchText = branches;
        values.month = month;
        values.year = 2024;
        return values;
    }
    // Every cell of the query the run opened against the reference.
    void expectSameAsReference(const ReportOptions &options, const QDate &serverDate)
    {
        // The same ReportOptions drive both sides: runOptions() turns them into the report's own
        // form, while the reference reads them directly together with the server date and user
        // name.
        const PreparedReport prepared = m_report.execute(options.runOptions());
        const ReferenceReport reference(m_data, options, serverDate, kUserName);
        const std::vector<ExpectedRow> expected
            = options.balanceLayout ? reference.balanceRows() : reference.movementRows();
        const QStringList columns
            = options.balanceLayout ? reference.balanceColumns() : reference.movementColumns();
        Query &query = prepared.rows;
        // Compares addresses, so the run must hand back the very layout object that belongs to the
        // chosen option, not merely a similar one.
        EXPECT_EQ(&prepared.report,
            options.balanceLayout ? &m_report.layouts().ppRelatorioSaldo()
                                  : &m_report.layouts().ppRelatorio());
        ASSERT_TRUE(query.isActive());
        // The row count and the cell reads below work on fetched rows, so the whole result is
        // fetched first.
        query.fetchAll();
        // Fatal on purpose: the loop takes its row numbers from the expected rows and would read
        // past the result if it were shorter.
        ASSERT_EQ(std::size_t(query.fetchedRowCount()), expected.size());
        for (std::size_t row = 0; row < expected.size(); ++row) {
            for (int column = 0; column < columns.size(); ++column) {
                // The expected cell is found by position in the column list, the actual one by
                // name, so the query may return its columns in another order. An empty text means
                // the values agree.
                const std::string problem = expected[row].cells[std::size_t(column)].mismatch(
                    query.fieldAt(int(row), query.fieldIndex(columns.at(column))).value());
                EXPECT_TRUE(problem.empty())
                    << "row " << row << ", " << columns.at(column).toStdString() << ": " << problem;
            }
        }
    }

    LedgerData m_data = standardLedger();
    MonthlyReport m_report;
};

TEST_F(MonthlyReportRunTest, TheRunBindsWhatTheReferenceComputes)
{
    // Each case changes only what differs from the defaults, and each runs in both layouts, which
    // makes ten comparisons. The blanks in " 2 " check that a branch line is trimmed before it is
    // used.
    const struct {
        const char *name;
        std::function<void(ReportOptions &)> setUp;
    } cases[] = {
        { "defaults", [](ReportOptions &) {} },
        { "ownPostingsLevelCutPrefix",
            [](ReportOptions &o) {
                o.allLevels = false;
                o.level = 2;
                o.classification = QStringLiteral("1");
            } },
        { "closingLeftOutInactiveIn",
            [](ReportOptions &o) {
                o.ignoreClosingEntries = true;
                o.inactiveAccounts = true;
            } },
        { "currentMonthBlankedShowAll",
            [](ReportOptions &o) {
                o.blankCurrentMonth = true;
                o.hideWithoutMovement = false;
            } },
        { "headOfficeLeftOut",
            [](ReportOptions &o) {
                o.branchLines = { QStringLiteral("1"), QStringLiteral(" 2 ") };
            } },
    };
    for (const auto &c : cases) {
        for (bool balance : { false, true }) {
            SCOPED_TRACE(std::string(c.name) + (balance ? " Saldo" : " Movimento"));
            ReportOptions options;
            // Set before the case's own function, so that headOfficeLeftOut can replace the list
            // with one that lacks code 0. The layout is set after it, so that no case can override
            // the loop.
            options.branchLines = { QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2") };
            c.setUp(options);
            options.balanceLayout = balance;
            expectSameAsReference(options, QDate(2024, 6, 10));
        }
    }
}

TEST_F(MonthlyReportRunTest, CompanyListOffersTheHeadersValues)
{
    const std::vector<ReportCompany> companies = CompanyChoice().companies();
    const struct {
        qint64 code;
        QString caption;
        QString cnpj;
        QString stateRegistration;
    } cases[] = {
        { 1, QStringLiteral("( 01) Comercial Matriz Ltda"), QStringLiteral("11.222.333/0001-81"),
            QStringLiteral("123.456.789") },
        { 2, QStringLiteral("( 02) Coligada Serviços SA"), QStringLiteral("22.333.444/0001-90"),
            QStringLiteral("ISENTO") },
        { 4, QStringLiteral("( 04) Sem Lançamentos Ltda"), QStringLiteral("123"), QStringLiteral("44") },
        { 5, QStringLiteral("( 05) Sem Plano Ltda"), QString(), QString() },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        // Searches by code, so the test fixes neither the order of the list nor what it shows for
        // company 3. The captions do fix the two-digit code, as in "( 01)".
        const auto found = std::find_if(companies.begin(), companies.end(),
            [&c](const ReportCompany &company) { return company.code == c.code; });
        ASSERT_NE(found, companies.end());
        EXPECT_EQ(found->caption, c.caption);
        EXPECT_EQ(found->cnpj, c.cnpj);
        EXPECT_EQ(found->stateRegistration, c.stateRegistration);
    }
}

TEST_F(MonthlyReportRunTest, BranchListMistakesStopTheRunWithTheWindowsMessages)
{
    // Any object will do here, because only its address is checked: the error must point back to
    // the control that was passed in.
    QObject memo;
    MonthlyReportOptions values = options(QString());
    values.branchControl = &memo;
    const struct {
        QString branches;
        QString message;
        // How many codes remain in CLAUSULA_IN after the refusal; -1 skips the check. For "1", " 9
        // " and "2" the first is stored and the second refused, so 1 row remains. The following
        // case expects 0, so a run must also clear what the one before it left.
        int keptInList;
    } cases[] = {
        { QString(), QStringLiteral("É necessário informar a filial!"), -1 },
        { QStringLiteral("1\n 9 \n2"), QStringLiteral("Filial ( 9 ) não cadastrada para empresa informada!"),
            1 },
        { QStringLiteral("4"), QStringLiteral("Filial (4) não cadastrada para empresa informada!"), 0 },
        // Text that is no code: the same message, not the database's conversion error.
        { QStringLiteral("1\nabc"), QStringLiteral("Filial (abc) não cadastrada para empresa informada!"),
            1 },
        { QStringLiteral("2x"), QStringLiteral("Filial (2x) não cadastrada para empresa informada!"), 0 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.branches.toStdString());
        values.branchText = c.branches;
        try {
            m_report.execute(values);
            // Reached only when execute did not throw. An exception of another type is not caught
            // here and fails the test by itself.
            ADD_FAILURE() << "the run went on";
        } catch (const UserError &error) {
            EXPECT_EQ(error.message(), c.message);
            EXPECT_EQ(error.focusControl(), &memo);
        }
        EXPECT_FALSE(m_report.queries().Q_Relatorio.isActive());
        if (c.keptInList >= 0)
            EXPECT_EQ(scalar(QStringLiteral("select count(*) from CLAUSULA_IN where CHAVE = 1")).toInt(),
                c.keptInList);
    }
}

TEST_F(MonthlyReportRunTest, BranchCaptionFollowsTheList)
{
    // The one added is the head office, which has code 0 and no branch record. In the ledger,
    // records 1 to 3 are active and 4 is not: 3 + 1 = 4, so the loop builds the codes 0 to 3. This
    // relies on active codes running from 1 without gaps.
    const int active
        = scalar(QStringLiteral("select count(*) + 1 from FILIAL where CODIGO_EMPRESA = 1 and ATIVO = 1"))
              .toInt();
    QStringList all { QStringLiteral("0") };
    for (int code = 1; code < active; ++code)
        all << QString::number(code);
    // A single branch shows its code and company name, here "1-Comercial Matriz Ltda". Two lines
    // show codes only, and a repeated code is kept, giving "1 / 1". A list of nothing but blank
    // lines runs with an empty caption, unlike the fully empty text, which is refused.
    const struct {
        QString branches;
        QString caption;
    } cases[] = {
        { all.join(QLatin1Char('\n')), QStringLiteral("<Todas>") },
        { QStringLiteral("0"), QStringLiteral("< Matriz >") },
        { QStringLiteral(" 1 "),
            scalar(QStringLiteral("select '1-' || RAZAO_SOCIAL from EMPRESA e join FILIAL f on "
                                  "f.CODIGO_EMPRESA_FILIAL = e.CODIGO_EMPRESA where f.ID_FILIAL = 1"))
                .toString() },
        { QStringLiteral("1\n 1 \n\n"), QStringLiteral("1 / 1") },
        { QStringLiteral("\n  \n"), QString() },
    };
    for (const auto &c : cases) {
        for (const MonthlyLayout layout : { MonthlyLayout::Movement, MonthlyLayout::Balance }) {
            SCOPED_TRACE(
                c.branches.toStdString() + (layout == MonthlyLayout::Balance ? " Saldo" : " Movimento"));
            MonthlyReportOptions values = options(c.branches);
            values.layout = layout;
            values.hideWithoutMovement = false;
            const PreparedReport prepared = m_report.execute(values);
            EXPECT_EQ(prepared.header.branches, c.caption);
            // An empty caption would have no text of its own to look for on the page.
            if (!c.caption.isEmpty())
                EXPECT_TRUE(printedAt(*prepared.report.generate(), c.caption).has_value());
        }
    }
}

TEST_F(MonthlyReportRunTest, HeadingsReferenceAndOptionsLine)
{
    // January as base month makes the window cross a year end: it runs from February 2023 to
    // January 2024, so FEV comes first and JAN last.
    MonthlyReportOptions values = options(QStringLiteral("0"), 1);
    values.company = { 1, QStringLiteral("( 01) EMPRESA"), QStringLiteral("11.222.333/0001-81"),
        QStringLiteral("123.456.789") };
    values.filterClassification = true;
    values.limitLevel = true;
    values.level = 3;
    values.hideWithoutMovement = false;
    const PreparedReport movement = m_report.execute(values);
    EXPECT_EQ(movement.header.months,
        QStringList({ "FEV", "MAR", "ABR", "MAI", "JUN", "JUL", "AGO", "SET", "OUT", "NOV", "DEZ", "JAN" }));
    // Month names are padded so that "de" starts in the same column: "Janeiro" is followed by
    // three spaces, "Junho" by five. Each option is followed by three spaces, including the last,
    // and they count in the comparison.
    EXPECT_EQ(movement.header.reference,
        QStringLiteral(
            "Janeiro   de 2024  - Opções : [Filtrar Classificação ]   [Imprimir até o nível 3]   "));
    const auto pages = movement.report.generate();
    for (const QString &printed :
        { QStringLiteral("FEV"), QStringLiteral("DEZ"), QStringLiteral("JAN"), values.company.caption,
            values.company.cnpj, values.company.stateRegistration, movement.header.reference })
        EXPECT_TRUE(printedAt(*pages, printed).has_value()) << printed.toStdString();
    // The months run from the oldest on the left to the base month on the right.
    EXPECT_LT(
        printedAt(*pages, QStringLiteral("FEV"))->left(), printedAt(*pages, QStringLiteral("DEZ"))->left());
    EXPECT_LT(
        printedAt(*pages, QStringLiteral("DEZ"))->left(), printedAt(*pages, QStringLiteral("JAN"))->left());

    values.hideWithoutMovement = true;
    EXPECT_EQ(m_report.execute(values).header.reference,
        QStringLiteral("Janeiro   de 2024  - Opções : [Filtrar Classificação ]   "
                       "[Imprimir até o nível 3]   [Ocultar contas sem movimentação]   "));

    // With June the window starts in July of the year before. All three options are turned off,
    // and then the whole options part disappears, with no dash or spaces left after the year.
    values.layout = MonthlyLayout::Balance;
    values.month = 6;
    values.filterClassification = values.limitLevel = values.hideWithoutMovement = false;
    const PreparedReport balance = m_report.execute(values);
    EXPECT_EQ(balance.header.months.last(), QStringLiteral("JUN"));
    EXPECT_EQ(balance.header.months.first(), QStringLiteral("JUL"));
    EXPECT_EQ(balance.header.reference, QStringLiteral("Junho     de 2024"));
    const auto balancePages = balance.report.generate();
    for (const QString &printed : { QStringLiteral("JUL"), QStringLiteral("JUN"), values.company.caption,
             values.company.cnpj, balance.header.reference })
        EXPECT_TRUE(printedAt(*balancePages, printed).has_value()) << printed.toStdString();
}

TEST_F(MonthlyReportRunTest, PendingReleasesOpenUpTheHeader)
{
    for (const MonthlyLayout layout : { MonthlyLayout::Movement, MonthlyLayout::Balance }) {
        const bool movement = layout == MonthlyLayout::Movement;
        SCOPED_TRACE(movement ? "Movimento" : "Saldo");
        // The first pass inserts releases further down, so without this the second layout would
        // start with a warning already due.
        exec(QStringLiteral("delete from LIBERACAO_FECHAMENTO"));
        MonthlyReportOptions values = options(QStringLiteral("0"));
        values.layout = layout;
        values.hideWithoutMovement = false;
        const PreparedReport plain = m_report.execute(values);
        EXPECT_TRUE(plain.header.pendingReleaseDays.isNull());
        const auto before = plain.report.generate();
        // MAI lies in the window of the base month June, so its heading is printed in both runs
        // and can serve as the measuring point.
        const std::optional<QRectF> headingBefore = printedAt(*before, QStringLiteral("MAI"));
        const double rowBefore = firstRowTop(*before);
        for (const PrintedText &printed : headerTexts(*before))
            EXPECT_FALSE(printed.text.startsWith(QStringLiteral("Os dados deste relatório")))
                << printed.text.toStdString();

        // One day lies before the server date of 10 June and one after it. The check below
        // compares only the start of the warning, up to 03/06/2024, and leaves open what follows.
        exec(QStringLiteral("insert into LIBERACAO_FECHAMENTO (CODIGO_EMPRESA, DATA, REPROCESSADO) values "
                            "(1, '2024-06-03', 0), (1, '2024-06-20', 0)"));
        const PreparedReport warned = m_report.execute(values);
        const QString warning = MonthlyReportLayouts::kWarningPrefix + warned.header.pendingReleaseDays
            + MonthlyReportLayouts::kWarningSuffix;
        EXPECT_TRUE(
            warning.startsWith(QStringLiteral("Os dados deste relatório podem estar inconsistentes, pois "
                                              "houve liberação de fechamento nos dias 03/06/2024")))
            << warning.toStdString();
        const auto after = warned.report.generate();
        bool shown = false;
        for (const PrintedText &printed : headerTexts(*after))
            shown = shown || printed.text.startsWith(QStringLiteral("Os dados deste relatório podem"));
        EXPECT_TRUE(shown);
        // The headings move down to make room, and the rows by what the header grows.
        const std::optional<QRectF> headingAfter = printedAt(*after, QStringLiteral("MAI"));
        // Both positions are optional, so they must be known to exist before the differences are
        // taken.
        ASSERT_TRUE(headingBefore && headingAfter);
        // In the movement layout the rows move 7.513 - 6.479 = 1.034 mm further than the headings;
        // in the balance layout both move by 6.614 mm.
        EXPECT_NEAR(headingAfter->top() - headingBefore->top(), movement ? 6.479 : 6.614, 0.01);
        EXPECT_NEAR(firstRowTop(*after) - rowBefore, movement ? 7.513 : 6.614, 0.01);
    }
}

TEST_F(MonthlyReportRunTest, LogoIsFetchedOnceAndCheckMarksFollowTheOptions)
{
    int logoRequests = 0;
    // The source counts its calls, which is how the test can tell a stored logo from one fetched
    // again.
    m_report.layouts().setLogoSource([&logoRequests] {
        ++logoRequests;
        QImage logo(4, 2, QImage::Format_RGB32);
        logo.fill(Qt::blue);
        return logo;
    });
    MonthlyReportOptions values = options(QStringLiteral("0"));
    values.ignoreClosingEntries = true;
    values.allLevels = false;
    values.inactiveAccounts = true;
    const PreparedReport prepared = m_report.execute(values);
    EXPECT_EQ(prepared.header.checkMarks, QList<bool>({ true, false, false, true }));
    // Generated twice on purpose: the second pass must print the logo without asking for it again,
    // so the count stays at 1.
    prepared.report.generate();
    const auto pages = prepared.report.generate();
    EXPECT_EQ(logoRequests, 1);
    bool logoPrinted = false;
    for (const ReportPrimitive &item : pages->page(0).items()) {
        if (item.kind == PrimitiveKind::Image)
            logoPrinted = !pages->image(item.style).isNull();
    }
    EXPECT_TRUE(logoPrinted);
    // The printed boxes are checked apart from the header's list, so a box tied to the wrong mark
    // shows up even when the list is right.
    const auto boxes = checkBoxes(*pages);
    ASSERT_EQ(boxes.size(), 4u);
    const bool expected[4] = { true, false, false, true };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(boxes[std::size_t(i)].second, expected[i]) << "check box " << i;

    // Turning off the closing option and turning on the blank current month changes the first and
    // third marks, from true, false, false, true to false, false, true, true. The fourth stays on
    // with inactiveAccounts, which is left as it was.
    values.layout = MonthlyLayout::Balance;
    values.ignoreClosingEntries = false;
    values.blankCurrentMonth = true;
    const auto balance = m_report.execute(values).report.generate();
    EXPECT_EQ(logoRequests, 2) << "each layout fetches its own logo once";
    const auto balanceBoxes = checkBoxes(*balance);
    ASSERT_EQ(balanceBoxes.size(), 4u);
    const bool balanceExpected[4] = { false, false, true, true };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(balanceBoxes[std::size_t(i)].second, balanceExpected[i]) << "check box " << i;
}

} // namespace

} // namespace mc::test
