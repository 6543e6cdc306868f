/*
 * Fills an empty database with reproducible demonstration data inside one transaction. Companies
 * and branches go in first, then the chart, whose codes are kept in two maps that the entry
 * writers use to turn classifications into account codes and back. Entries are generated month by
 * month for each business unit as balanced Transaction objects posted on a LedgerWriter, which
 * afterwards writes the daily totals. Amounts, days and bank accounts come from one generator with
 * a fixed seed, so the order of the draws is part of the result: adding or moving one changes the
 * data that follows.
 */
#include "DemoDataSeeder.h"

#include "CompanyLogo.h"
#include "DemoChart.h"
#include "Error.h"
#include "LedgerWriter.h"
#include "SqliteStatement.h"

#include <array>

namespace mc {

namespace {

// Both the seed and the order in which m_random is used fix the data; changing either gives a
// different data set for the same day.
constexpr std::uint64_t demoSeed = 20240917;
constexpr int monthsOfHistory = 15;
constexpr std::int64_t chartCompany = 1;
constexpr const char *retainedEarnings = "2.3.03.001.0001";
constexpr std::array<const char *, 4> banks
    = { "1.1.01.002.0001", "1.1.01.002.0002", "1.1.01.002.0003", "1.1.01.002.0004" };
constexpr std::array<const char *, 6> generalExpenses = { "4.2.01.002.0001", "4.2.01.002.0002",
    "4.2.01.002.0003", "4.2.01.002.0004", "4.2.01.002.0005", "4.2.01.002.0006" };

// Percentages kept in integer arithmetic so that every line is a whole number of cents.
std::int64_t percentOf(std::int64_t cents, std::int64_t basisPoints)
{
    // Division drops the fraction of a cent: 1800 basis points of 1234567 is 222222, not
    // 222222.06. Entries still balance because the rounded value is used on both sides or
    // subtracted from the total.
    return cents * basisPoints / 10000;
}

// A transaction with the history and the ledger lines that make it balanced.
class Transaction {
public:
    explicit Transaction(const char *history)
        : m_history(history)
    {
    }
    Transaction &operator<<(const LedgerLine &line)
    {
        // Lines of zero or less are dropped, so a caller may add a computed amount without testing
        // it. The year-end closing relies on this when the result is exactly zero.
        if (line.cents > 0)
            m_lines.push_back(line);
        return *this;
    }
    void postOn(LedgerWriter &ledger, QDate day, std::int64_t company, int origin = 1) const
    {
        // An entry needs at least two lines; with fewer left after the filter, nothing is posted.
        if (m_lines.size() >= 2)
            ledger.addEntry(day, company, origin, m_history, m_lines);
    }

private:
    QByteArray m_history;
    std::vector<LedgerLine> m_lines;
};

} // namespace

DemoDataSeeder::DemoDataSeeder(sqlite3 *db, QDate today)
    : m_db(db)
    , m_today(today)
    , m_random(demoSeed)
{
}

void DemoDataSeeder::seed()
{
    // IMMEDIATE takes the write lock at the start, so a competing writer is met here and not
    // halfway through the data.
    SqliteStatement::execute(m_db, "BEGIN IMMEDIATE");
    try {
        writeCompanies();
        // Must run before writeEntries: it fills m_accounts, which debit() and credit() look up,
        // and m_classifications, which the year-end closing reads.
        writeChart();
        LedgerWriter ledger(m_db);
        writeEntries(ledger);
        // The totals are derived from the posted entries, so this comes after the last of them,
        // closings included.
        ledger.writeDailyTotals();
        writeReleases();
        SqliteStatement::execute(m_db, "COMMIT");
    } catch (...) {
        // A failure at any step, such as an account absent from the chart, undoes the rows written
        // so far, and the caller gets the original exception.
        SqliteStatement::execute(m_db, "ROLLBACK");
        throw;
    }
}

void DemoDataSeeder::writeCompanies()
{
    SqliteStatement company(m_db,
        "INSERT INTO EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, NOME_FANTASIA, CGC, "
        "INSCRICAO_ESTADUAL, LOGOTIPO) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    struct CompanyRow {
        int code;
        const char *name;
        const char *tradeName;
        const char *taxNumber;
        const char *stateRegistration;
    };
    const CompanyRow companies[] = {
        { 1, "Distribuidora Horizonte Comércio de Alimentos Ltda", "Horizonte Alimentos", "12345678000195",
            "110.042.490.114" },
        { 2, "Horizonte Logística e Transportes Ltda", "Horizonte Logística", "23456789000110",
            "244.180.355.119" },
        { 3, "Horizonte Atacadista Campinas Ltda", "Horizonte Campinas", "12345678000276",
            "244.801.113.110" },
        { 4, "Agropecuária Vale do Ribeira S.A.", "Vale do Ribeira", "345678900001", "ISENTO" },
    };
    // The statement is reused, and each row binds all six parameters, null included, so that no
    // row depends on what an earlier one left bound.
    for (const CompanyRow &row : companies) {
        company.bindInt(1, row.code);
        company.bindText(2, QByteArray(row.name));
        company.bindText(3, QByteArray(row.tradeName));
        company.bindText(4, QByteArray(row.taxNumber));
        company.bindText(5, QByteArray(row.stateRegistration));
        if (row.code == 1)
            company.bindBlob(6, CompanyLogo::png(QColor(0x1f, 0x5f, 0x8b), QColor(0xf2, 0xa9, 0x00)));
        else
            company.bindNull(6);
        company.run();
    }

    SqliteStatement branch(m_db,
        "INSERT INTO FILIAL (ID_FILIAL, CODIGO_EMPRESA, CODIGO_EMPRESA_FILIAL, "
        "CODIGO_FILIAL, PADRAO, ATIVO, COLIGADA) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    // Values follow the column order of the INSERT. The second row reads: identifier 2, owned by
    // company 1, standing for company 3, branch code 2, default, active, not affiliated. The
    // identifiers are the branch numbers used by the units in writeEntries.
    const std::array<std::array<int, 7>, 7> branches = { {
        { 1, 1, 1, 1, 1, 1, 0 }, // ordinary branches of company 1
        { 2, 1, 3, 2, 1, 1, 0 }, // company 3 is a non-affiliated branch company of company 1
        { 3, 1, 1, 3, 1, 1, 0 },
        { 4, 1, 1, 4, 1, 0, 0 }, // inactive
        { 5, 1, 2, 5, 1, 1, 1 }, // company 2 is affiliated to company 1
        { 6, 1, 2, 6, 1, 1, 1 },
        { 7, 4, 4, 1, 1, 1, 0 },
    } };
    for (const auto &row : branches) {
        // SQLite numbers its parameters from 1, the array from 0.
        for (int column = 0; column < 7; ++column)
            branch.bindInt(column + 1, row[std::size_t(column)]);
        branch.run();
    }
    SqliteStatement::execute(m_db, "INSERT INTO EMPRESAS_PERMITIDAS (CODIGO_EMPRESA) VALUES (1), (2), (3)");
}

void DemoDataSeeder::writeChart()
{
    SqliteStatement insert(m_db,
        "INSERT INTO CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, "
        "CLASSIFICACAO, CONTA, DESCRICAO, ATIVA) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    std::int64_t code = 1000;
    std::int64_t shortCode = 1;
    for (const DemoAccount &account : DemoChart::accounts()) {
        // Incremented before use, so the first account gets code 1001 while its short number in
        // CONTA is 1. Codes follow the order of DemoChart, so inserting an account there renumbers
        // those after it.
        ++code;
        insert.bindInt(1, code);
        insert.bindInt(2, chartCompany);
        insert.bindText(3, QByteArray(account.classification));
        insert.bindInt(4, shortCode++);
        insert.bindText(5, QByteArray(account.description));
        insert.bindInt(6, account.active ? 1 : 0);
        insert.run();
        // Entries are written by classification and need the code; the closing gets codes from the
        // ledger and needs the classification. Both maps must therefore cover the same accounts.
        m_accounts.emplace(QByteArray(account.classification), code);
        m_classifications.emplace(code, QByteArray(account.classification));
    }
}

void DemoDataSeeder::writeReleases()
{
    // With today on 20 May 2024 this is 1 April, so the pending release is dated 10 April and the
    // reprocessed one 5 March.
    const QDate previousMonth = QDate(m_today.year(), m_today.month(), 1).addMonths(-1);
    SqliteStatement insert(m_db,
        "INSERT INTO LIBERACAO_FECHAMENTO (CODIGO_EMPRESA, DATA, REPROCESSADO) "
        "VALUES (1, ?1, ?2)");
    insert.bindText(1, previousMonth.addDays(9).toString(QStringLiteral("yyyy-MM-dd")));
    insert.bindInt(2, 0);
    insert.run();
    insert.bindText(1, previousMonth.addMonths(-1).addDays(4).toString(QStringLiteral("yyyy-MM-dd")));
    insert.bindInt(2, 1);
    insert.run();
}

// Resolves a classification to its account code. It throws instead of returning a default, so a
// mistyped classification aborts the whole seeding.
std::int64_t DemoDataSeeder::account(const char *classification) const
{
    const auto found = m_accounts.find(QByteArray(classification));
    if (found == m_accounts.end())
        throw Error(QStringLiteral("Conta %1 ausente do plano de demonstração")
                        .arg(QString::fromUtf8(classification)));
    return found->second;
}

std::int64_t DemoDataSeeder::amount(std::int64_t minCents, std::int64_t maxCents, const Unit &unit)
{
    // Both bounds are included, and maxCents must not be below minCents. Equal bounds give a fixed
    // amount but still consume a draw. The remainder is used instead of a standard distribution,
    // whose output may differ between library implementations.
    const std::int64_t raw = minCents + std::int64_t(m_random() % std::uint64_t(maxCents - minCents + 1));
    // Scaled after the draw, dropping the fraction: 801 cents at scale 70 gives 56070 / 100 = 560.
    return raw * unit.scale / 100;
}

QDate DemoDataSeeder::dayIn(QDate firstDay, QDate lastDay)
{
    // Both ends are included: from the 1st to the 31st daysTo is 30, so the offset is 0 to 30.
    // lastDay must not precede firstDay.
    return firstDay.addDays(qint64(m_random() % std::uint64_t(firstDay.daysTo(lastDay) + 1)));
}

LedgerLine DemoDataSeeder::debit(const char *classification, std::int64_t cents, const Unit &unit) const
{
    return { account(classification), true, cents, unit.branch };
}

LedgerLine DemoDataSeeder::credit(const char *classification, std::int64_t cents, const Unit &unit) const
{
    return { account(classification), false, cents, unit.branch };
}

void DemoDataSeeder::writeEntries(LedgerWriter &ledger)
{
    // Company, branch and scale. Each branch number occurs once, so the branch alone identifies a
    // unit, which the year-end closing relies on. Branch 4 is inactive and gets no entries.
    const Unit units[]
        = { { 1, 0, 100 }, { 1, 1, 70 }, { 1, 2, 55 }, { 1, 3, 40 }, { 2, 5, 30 }, { 2, 6, 20 } };
    // The current month counts as one of the fifteen, hence the minus one: with today in May 2024
    // the first month is March 2023.
    const QDate firstMonth = QDate(m_today.year(), m_today.month(), 1).addMonths(-(monthsOfHistory - 1));
    for (const Unit &unit : units)
        writeOpening(ledger, unit, firstMonth);
    for (QDate month = firstMonth; month <= m_today; month = month.addMonths(1)) {
        // The current month is cut off at today, so no entry lies in the future. The loop
        // condition keeps lastDay from falling before the first of the month.
        const QDate lastDay = std::min(QDate(month.year(), month.month(), month.daysInMonth()), m_today);
        for (const Unit &unit : units)
            writeMonth(ledger, unit, month, lastDay);
        const QDate yearEnd(month.year(), 12, 31);
        // Runs after December's entries of all units, since the closing is computed from what has
        // been posted. While today is still before 31 December, that year stays open.
        if (month.month() == 12 && yearEnd <= m_today) {
            // In the first year the history may start after January. With today on 31 December
            // 2024 it starts in October 2023, so the first closing covers October to December and
            // the second the whole of 2024.
            const QDate yearStart = std::max(QDate(month.year(), 1, 1), firstMonth);
            for (const Unit &unit : units)
                writeYearEndClosing(ledger, unit, yearStart, yearEnd);
        }
    }
}

void DemoDataSeeder::writeOpening(LedgerWriter &ledger, const Unit &unit, QDate day)
{
    // Equal bounds make the opening figures fixed apart from the unit's scale. The capital credit
    // is the sum of the five scaled debits, 38050000 cents for the head office, so rounding cannot
    // unbalance it.
    const std::int64_t cash = amount(2000000, 2000000, unit);
    const std::int64_t bank = amount(15000000, 15000000, unit);
    const std::int64_t stock = amount(9000000, 9000000, unit);
    const std::int64_t equipment = amount(12000000, 12000000, unit);
    const std::int64_t pettyCash = amount(50000, 50000, unit);
    (Transaction("Integralização de capital - saldo de abertura")
        << debit("1.1.01.001.0001", cash, unit) << debit("1.1.01.002.0001", bank, unit)
        << debit("1.1.03.001.0001", stock, unit) << debit("1.2.03.001.0003", equipment, unit)
        << debit("1.1.01.001.0002", pettyCash, unit)
        << credit("2.3.01.001.0001", cash + bank + stock + equipment + pettyCash, unit))
        .postOn(ledger, day, unit.company);
}

void DemoDataSeeder::writeMonth(LedgerWriter &ledger, const Unit &unit, QDate firstDay, QDate lastDay)
{
    for (int sale = 0; sale < 6; ++sale) {
        // Drawn once and kept, because the sale and the cost of its goods must fall on the same
        // day.
        const QDate day = dayIn(firstDay, lastDay);
        const std::int64_t gross = amount(800000, 4500000, unit);
        // Each tax is debited and credited with the same rounded value, so every pair balances by
        // itself. A gross of 1000000 cents gives 180000, 16500 and 76000, and a cost of 600000.
        const std::int64_t icms = percentOf(gross, 1800);
        const std::int64_t pis = percentOf(gross, 165);
        const std::int64_t cofins = percentOf(gross, 760);
        (Transaction("Venda de mercadorias conforme notas fiscais do dia")
            << debit("1.1.02.001.0001", gross, unit) << credit("3.1.01.001.0001", gross, unit)
            << debit("3.1.02.001.0001", icms, unit) << credit("2.1.03.001.0001", icms, unit)
            << debit("3.1.02.001.0002", pis, unit) << credit("2.1.03.001.0002", pis, unit)
            << debit("3.1.02.001.0003", cofins, unit) << credit("2.1.03.001.0003", cofins, unit))
            .postOn(ledger, day, unit.company);
        const std::int64_t cost = percentOf(gross, 6000);
        (Transaction("Baixa do custo das mercadorias vendidas")
            << debit("4.1.01.001.0001", cost, unit) << credit("1.1.03.001.0001", cost, unit))
            .postOn(ledger, day, unit.company);
    }
    for (int receipt = 0; receipt < 5; ++receipt) {
        const std::int64_t value = amount(500000, 3500000, unit);
        (Transaction("Recebimento de clientes - cobrança bancária")
            << debit(banks[m_random() % banks.size()], value, unit) << credit("1.1.02.001.0001", value, unit))
            .postOn(ledger, dayIn(firstDay, lastDay), unit.company);
    }
    for (int purchase = 0; purchase < 3; ++purchase) {
        const std::int64_t total = amount(1000000, 4000000, unit);
        // Stock receives the total less this tax, so the two debits add up to the supplier's
        // credit whatever the rounding: 880000 + 120000 for a total of 1000000.
        const std::int64_t icms = percentOf(total, 1200);
        (Transaction("Compra de mercadorias para revenda") << debit("1.1.03.001.0001", total - icms,
             unit) << debit("1.1.02.003.0001", icms, unit) << credit("2.1.01.001.0001", total, unit))
            .postOn(ledger, dayIn(firstDay, lastDay), unit.company);
        const std::int64_t paid = amount(800000, 3500000, unit);
        (Transaction("Pagamento a fornecedores")
            << debit("2.1.01.001.0001", paid, unit) << credit(banks[m_random() % banks.size()], paid, unit))
            .postOn(ledger, dayIn(firstDay, lastDay), unit.company);
    }
    // For salaries of 2500000 the debits are 2500000 + 700000 and the credits 2275000 + 725000 +
    // 200000, both 3200000. The employee's part is withheld from the net pay and added to the
    // amount owed for inss.
    const std::int64_t salaries = amount(2500000, 3000000, unit);
    const std::int64_t inss = percentOf(salaries, 2000);
    const std::int64_t fgts = percentOf(salaries, 800);
    const std::int64_t employeeInss = percentOf(salaries, 900);
    (Transaction("Folha de pagamento do mês")
        << debit("4.2.01.001.0001", salaries, unit) << debit("4.2.01.001.0002", inss + fgts, unit)
        << credit("2.1.02.001.0001", salaries - employeeInss, unit)
        << credit("2.1.02.001.0002", inss + employeeInss, unit) << credit("2.1.02.001.0003", fgts, unit))
        .postOn(ledger, lastDay, unit.company);
    (Transaction("Pagamento de salários") << debit("2.1.02.001.0001", salaries - employeeInss, unit)
                                          << credit("1.1.01.002.0001", salaries - employeeInss, unit))
        .postOn(ledger, dayIn(firstDay, lastDay), unit.company);
    // Three draws follow the amount, in this order: expense account, bank, day.
    for (int expense = 0; expense < 4; ++expense) {
        const std::int64_t value = amount(30000, 600000, unit);
        (Transaction("Pagamento de despesas gerais")
            << debit(generalExpenses[m_random() % generalExpenses.size()], value, unit)
            << credit(banks[m_random() % banks.size()], value, unit))
            .postOn(ledger, dayIn(firstDay, lastDay), unit.company);
    }
    const std::int64_t fees = amount(2500, 18000, unit);
    (Transaction("Tarifas bancárias do mês")
        << debit("4.3.01.001.0002", fees, unit) << credit("1.1.01.002.0003", fees, unit))
        .postOn(ledger, lastDay, unit.company);
    const std::int64_t yield = amount(20000, 90000, unit);
    (Transaction("Rendimento de aplicação financeira")
        << debit("1.1.01.003.0001", yield, unit) << credit("3.2.01.001.0001", yield, unit))
        .postOn(ledger, lastDay, unit.company);
    // The same amount each month for a given unit, yet it uses up a draw like the others.
    const std::int64_t depreciation = amount(100000, 100000, unit);
    (Transaction("Depreciação mensal de máquinas e equipamentos")
        << debit("4.2.01.002.0007", depreciation, unit) << credit("1.2.03.002.0002", depreciation, unit))
        .postOn(ledger, lastDay, unit.company);
    const std::int64_t taxes = amount(300000, 900000, unit);
    (Transaction("Recolhimento de ICMS")
        << debit("2.1.03.001.0001", taxes, unit) << credit("1.1.01.002.0002", taxes, unit))
        .postOn(ledger, dayIn(firstDay, lastDay), unit.company);
    if (firstDay.month() % 3 == 0) {
        // A posting and its reversal on the same day: the account's movement of the day is zero.
        const QDate day = dayIn(firstDay, lastDay);
        // Value and day are shared by both entries; drawing either again for the reversal would
        // leave a difference on the two accounts.
        const std::int64_t value = amount(150000, 450000, unit);
        (Transaction("Recebimento de cliente lançado em duplicidade")
            << debit("1.1.01.002.0004", value, unit) << credit("1.1.02.001.0001", value, unit))
            .postOn(ledger, day, unit.company);
        (Transaction("Estorno de recebimento lançado em duplicidade")
            << debit("1.1.02.001.0001", value, unit) << credit("1.1.01.002.0004", value, unit))
            .postOn(ledger, day, unit.company);
    }
}

void DemoDataSeeder::writeYearEndClosing(
    LedgerWriter &ledger, const Unit &unit, QDate yearStart, QDate closingDay)
{
    // Lines are collected first and posted after the loop, so the closing is not part of the
    // movement it is computed from.
    Transaction closing("Encerramento do exercício - apuração do resultado");
    std::int64_t result = 0;
    for (const auto &[key, movement] : ledger.movementBetween(yearStart, closingDay)) {
        const auto &[accountCode, branch] = key;
        // The ledger holds the movement of all units, so those of other branches are skipped.
        if (branch != unit.branch || movement == 0)
            continue;
        const QByteArray &classification = m_classifications.at(accountCode);
        if (!classification.startsWith("3.") && !classification.startsWith("4."))
            continue;
        // Movement is positive for a net debit, so the closing line takes the opposite side.
        // Revenue of -1000 is debited 1000 and an expense of 700 is credited 700, leaving result
        // at -300.
        closing << LedgerLine { accountCode, movement < 0, movement < 0 ? -movement : movement, unit.branch };
        result += movement;
    }
    // The balancing line: a result of -300 is a profit and credits retained earnings with 300, a
    // positive one is a loss and debits them. A result of zero adds no line, and the others
    // already balance.
    closing << LedgerLine { account(retainedEarnings), result > 0, result > 0 ? result : -result,
        unit.branch };
    closing.postOn(ledger, closingDay, unit.company, 9);
}

} // namespace mc
