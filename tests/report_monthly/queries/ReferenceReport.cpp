/*
 * Computes the rows the monthly report should return, straight from a LedgerData and without a
 * database. The constructor resolves the head office, the listed branch ids and the daily totals,
 * and both layouts then work from that state. movementRows() adds up entry lines by month, while
 * balanceRows() takes its opening balances from the daily totals. Both walk reportedAccounts() and
 * let counts() decide which accounts feed each row. Cells are pushed in the order of
 * movementColumns() and balanceColumns(), so a change to one side needs the same change to the
 * other.
 */
#include "ReferenceReport.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace mc::test {

namespace {

// Amounts are debits minus credits, so a positive one is "D". Zero shows "_" in this layout but
// null in balanceIndicator().
ExpectedCell movementIndicator(std::int64_t cents)
{
    return ExpectedCell::text(cents < 0 ? QStringLiteral("C")
            : cents > 0                 ? QStringLiteral("D")
                                        : QStringLiteral("_"));
}

ExpectedCell balanceIndicator(std::int64_t cents)
{
    if (cents == 0)
        return ExpectedCell::null();
    return ExpectedCell::text(cents < 0 ? QStringLiteral("C") : QStringLiteral("D"));
}

QDate lastDayOfMonth(const QDate &date)
{
    return QDate(date.year(), date.month(), date.daysInMonth());
}

} // namespace

// Keeps a reference to the ledger, which must outlive this object, but sums the daily totals once,
// so entries added later would not reach them. The base date reads m_options rather than the
// parameter, which has already been moved from.
ReferenceReport::ReferenceReport(
    const LedgerData &data, ReportOptions options, QDate serverDate, QString userName)
    : m_data(data)
    , m_options(std::move(options))
    , m_serverDate(serverDate)
    , m_userName(std::move(userName))
    , m_base(m_options.year, m_options.month, 1)
    , m_totals(data.dailyTotals())
{
    m_headOffice = 0;
    // A company that appears as a branch company reports under its owner, taken from the first
    // matching branch. Otherwise it is its own head office if the ledger knows it; if not, the
    // value stays 0.
    for (const LedgerData::Branch &branch : m_data.branches) {
        if (branch.branchCompany == m_options.company) {
            m_headOffice = branch.owner;
            break;
        }
    }
    if (m_headOffice == 0 && m_data.company(m_options.company))
        m_headOffice = m_options.company;
    for (const QString &line : m_options.branchLines) {
        // A blank line has to be skipped here, because toInt() would turn it into 0 and select the
        // head office.
        if (line.trimmed().isEmpty())
            continue;
        const int code = line.trimmed().toInt();
        if (code == 0) {
            m_branchIds.insert(0);
            continue;
        }
        // The list holds branch codes, but the ledger lines carry branch ids, so codes are
        // translated among the head office's active branches. A code with no such branch adds
        // nothing, and the set absorbs repeats.
        for (const LedgerData::Branch &branch : m_data.branches) {
            if (branch.owner == m_headOffice && branch.code == code && branch.ativo == 1)
                m_branchIds.insert(branch.id);
        }
    }
}

// The sign position is a blank for positive numbers: 5 gives " 05", -5 gives "-05" and 100 gives
// "###".
QString ReferenceReport::toChar09(int value)
{
    if (std::abs(value) > 99)
        return QStringLiteral("###");
    return (value < 0 ? QStringLiteral("-") : QStringLiteral(" "))
        + QString::number(std::abs(value)).rightJustified(2, QLatin1Char('0'));
}

// Sets the oldest-to-newest order that both column lists and both row builders share.
std::vector<ReferenceReport::Column> ReferenceReport::monthColumns()
{
    std::vector<Column> columns;
    for (int offset = 11; offset >= 1; --offset)
        columns.push_back({ offset, QStringLiteral("MES_%1").arg(offset) });
    columns.push_back({ 0, QStringLiteral("MES_ATUAL") });
    return columns;
}

// The months appear twice: first as plain amounts, then paired with their "F" indicator. In the
// second run the oldest month has only its indicator, so it reads MES_11F, MES_10, MES_10F and so
// on. Since the other month names repeat, cells have to be matched by position and not by name.
QStringList ReferenceReport::movementColumns() const
{
    QStringList names { QStringLiteral("NIVEL"), QStringLiteral("CONTA"), QStringLiteral("CLASSIFICACAO"),
        QStringLiteral("DESCR") };
    for (const Column &column : monthColumns())
        names << column.name;
    names << QStringLiteral("DESCRICAO") << QStringLiteral("USUARIO");
    bool first = true;
    for (const Column &column : monthColumns()) {
        if (!first)
            names << column.name;
        names << column.name + QLatin1Char('F');
        first = false;
    }
    names << QStringLiteral("VALOR_TOTAL") << QStringLiteral("VALOR_TOTALF");
    return names;
}

QStringList ReferenceReport::balanceColumns() const
{
    QStringList names { QStringLiteral("CLASSIFICACAO"), QStringLiteral("DESCRICAO"), QStringLiteral("CONTA"),
        QStringLiteral("SALDO_ANTERIOR") };
    for (const Column &column : monthColumns())
        names << column.name << column.name + QLatin1Char('F');
    names << QStringLiteral("VALOR_DEBITO") << QStringLiteral("VALOR_CREDITO") << QStringLiteral("MOVIMENTO")
          << QStringLiteral("SALDO_ATUAL") << QStringLiteral("NIVEL") << QStringLiteral("P_EMPRESA")
          << QStringLiteral("P_CNPJ") << QStringLiteral("P_INSCRICAO_ESTADUAL") << QStringLiteral("USUARIO");
    return names;
}

QDate ReferenceReport::monthStart(int offset) const
{
    return m_base.addMonths(-offset);
}

// The month compared is the server's, not the base month, so any offset can be hit: with a base of
// October 2024 and a server date in August 2024, offset 2 is blanked.
bool ReferenceReport::blanked(int offset) const
{
    const QDate month = monthStart(offset);
    return m_options.blankCurrentMonth && month.month() == m_serverDate.month()
        && month.year() == m_serverDate.year();
}

// Depth is the number of dots plus one, so "1.1.02" is level 3.
int ReferenceReport::level(const LedgerData::Account &account) const
{
    return int(account.classification.count(QLatin1Char('.'))) + 1;
}

bool ReferenceReport::hasChildren(const LedgerData::Account &account) const
{
    // The added dot keeps "1.10" from passing as a child of "1.1".
    const QString below = account.classification + QLatin1Char('.');
    return std::any_of(m_data.accounts.begin(), m_data.accounts.end(), [&](const LedgerData::Account &other) {
        return other.company == account.company && other.classification.startsWith(below);
    });
}

// Chooses which accounts may have a row; the row builders still drop those with nothing to show.
// The level cut applies only here, so with allLevels deeper accounts still add to their parents'
// figures. The pointers refer to the ledger's own accounts.
std::vector<const LedgerData::Account *> ReferenceReport::reportedAccounts() const
{
    std::vector<const LedgerData::Account *> result;
    for (const LedgerData::Account &account : m_data.accounts) {
        if (account.company != m_headOffice)
            continue;
        if (!m_options.inactiveAccounts && account.ativa != 1)
            continue;
        if (m_options.level && level(account) > *m_options.level)
            continue;
        result.push_back(&account);
    }
    // Classifications sort as text, so "1.10" comes before "1.2"; equal ones keep their ledger
    // order.
    std::stable_sort(result.begin(), result.end(),
        [](const auto *a, const auto *b) { return a->classification < b->classification; });
    return result;
}

// Decides whether one account's figures go into another account's row. The classification filter
// tests the counted account, not the reported one, so with allLevels and a filter of "1.1" the row
// for "1" remains but sums only what lies under "1.1".
bool ReferenceReport::counts(const LedgerData::Account &reported, const LedgerData::Account &counted) const
{
    if (counted.company != reported.company)
        return false;
    if (!m_options.inactiveAccounts && counted.ativa != 1)
        return false;
    if (m_options.classification && !counted.classification.startsWith(*m_options.classification))
        return false;
    return m_options.allLevels ? counted.classification.startsWith(reported.classification)
                               : counted.classification == reported.classification;
}

bool ReferenceReport::branchListed(const std::optional<int> &branch) const
{
    return m_branchIds.count(branch.value_or(0)) > 0;
}

// The day itself is excluded, so the balance before the first of a month is that month's opening
// balance.
std::int64_t ReferenceReport::balanceBefore(std::int64_t account, int branch, const QDate &day) const
{
    std::int64_t cents = 0;
    for (const LedgerData::DailyTotal &total : m_totals) {
        if (total.account == account && total.branch == branch && total.date < day)
            cents += total.debitCents - total.creditCents;
    }
    return cents;
}

// Goes through the branch records, so the head office's id 0 is left to headOfficePart() and is
// not added twice.
std::int64_t ReferenceReport::branchPart(std::int64_t account, const QDate &day) const
{
    std::int64_t cents = 0;
    for (const LedgerData::Branch &branch : m_data.branches) {
        if (m_branchIds.count(branch.id))
            cents += balanceBefore(account, branch.id, day);
    }
    return cents;
}

std::int64_t ReferenceReport::headOfficePart(std::int64_t account, const QDate &day) const
{
    return m_branchIds.count(0) ? balanceBefore(account, 0, day) : 0;
}

// With allLevels, each level below the first adds four blanks in front of the marker: a level 3
// account gets eight.
QString ReferenceReport::indentedDescription(const LedgerData::Account &account, const QString &marker) const
{
    const QString descr = marker + account.description;
    return m_options.allLevels ? QString(4 * (level(account) - 1), QLatin1Char(' ')) + descr : descr;
}

std::vector<ExpectedRow> ReferenceReport::movementRows() const
{
    // For a base of June 2024 the window runs from 1 July 2023 to 30 June 2024, both included.
    const QDate windowStart = m_base.addMonths(-11);
    const QDate windowEnd = lastDayOfMonth(m_base);
    std::vector<ExpectedRow> rows;
    for (const LedgerData::Account *reported : reportedAccounts()) {
        // An account gets a row once a single line counts, even if its months sum to zero or end
        // up blanked.
        bool listed = false;
        std::array<std::int64_t, 12> cents {};
        for (const LedgerData::Entry &entry : m_data.entries) {
            if (entry.company != m_options.company || entry.date < windowStart || entry.date > windowEnd)
                continue;
            if (m_options.ignoreClosingEntries && entry.origem == 9)
                continue;
            for (const LedgerData::Line &line : entry.lines) {
                const LedgerData::Account *counted = m_data.account(line.account);
                if (!counted || !counts(*reported, *counted) || !branchListed(line.branch))
                    continue;
                // The test is on each line, not on the sum: an account with only zero lines
                // disappears, while a debit and a credit that cancel out keep it.
                if (m_options.hideWithoutMovement && line.cents == 0)
                    continue;
                listed = true;
                // The window spans exactly twelve months, so the month number alone identifies the
                // slot. With a June base, November gives (6 - 11 + 12) % 12 = 7. Adding 12 keeps
                // the remainder from going negative.
                const int offset = (m_base.month() - entry.date.month() + 12) % 12;
                cents[std::size_t(offset)] += line.tipo == 'D' ? line.cents : -line.cents;
            }
        }
        if (!listed)
            continue;
        std::int64_t total = 0;
        for (int offset = 0; offset < 12; ++offset) {
            // Blanking comes before the sum, so a blanked month is missing from the total as well.
            if (blanked(offset))
                cents[std::size_t(offset)] = 0;
            total += cents[std::size_t(offset)];
        }
        const int lvl = level(*reported);
        // Level 1 is handled apart because lvl - 2 would be a negative length. Level 2 gets "_"
        // and level 3 gets "_" and one blank.
        const QString marker = lvl == 1 ? QString() : QLatin1Char('_') + QString(lvl - 2, QLatin1Char(' '));
        ExpectedRow row;
        row.cells.push_back(ExpectedCell::integer(lvl));
        row.cells.push_back(
            hasChildren(*reported) ? ExpectedCell::null() : ExpectedCell::integer(reported->conta));
        row.cells.push_back(ExpectedCell::text(reported->classification));
        row.cells.push_back(ExpectedCell::text(marker + reported->description));
        for (const Column &column : monthColumns())
            row.cells.push_back(ExpectedCell::cents(cents[std::size_t(column.offset)]));
        row.cells.push_back(ExpectedCell::text(indentedDescription(*reported, marker)));
        row.cells.push_back(ExpectedCell::text(m_userName.trimmed()));
        bool first = true;
        for (const Column &column : monthColumns()) {
            if (!first)
                row.cells.push_back(ExpectedCell::cents(cents[std::size_t(column.offset)]));
            row.cells.push_back(movementIndicator(cents[std::size_t(column.offset)]));
            first = false;
        }
        row.cells.push_back(ExpectedCell::cents(total));
        row.cells.push_back(movementIndicator(total));
        rows.push_back(std::move(row));
    }
    return rows;
}

// Unlike movementRows(), this keeps an account without any postings, with zero amounts, unless
// hideWithoutMovement is set.
std::vector<ExpectedRow> ReferenceReport::balanceRows() const
{
    const QDate monthEnd = lastDayOfMonth(m_base);
    const LedgerData::Company *company = m_data.company(m_options.company);
    std::vector<ExpectedRow> rows;
    for (const LedgerData::Account *reported : reportedAccounts()) {
        std::vector<const LedgerData::Account *> counted;
        for (const LedgerData::Account &account : m_data.accounts) {
            if (counts(*reported, account))
                counted.push_back(&account);
        }
        // Happens when the classification filter leaves nothing that counts towards this account.
        if (counted.empty())
            continue;
        std::array<std::int64_t, 12> opening {};
        std::int64_t branches = 0, headOffice = 0, debit = 0, credit = 0;
        for (const LedgerData::Account *account : counted) {
            for (int offset = 0; offset < 12; ++offset)
                opening[std::size_t(offset)] += branchPart(account->code, monthStart(offset))
                    + headOfficePart(account->code, monthStart(offset));
            // Summed apart from opening[0], which may be blanked below; SALDO_ANTERIOR and
            // SALDO_ATUAL must keep the real figure.
            branches += branchPart(account->code, m_base);
            headOffice += headOfficePart(account->code, m_base);
            if (!m_options.ignoreClosingEntries) {
                for (const LedgerData::DailyTotal &total : m_totals) {
                    if (total.account == account->code && total.date >= m_base && total.date <= monthEnd
                        && m_branchIds.count(total.branch)) {
                        debit += total.debitCents;
                        credit += total.creditCents;
                    }
                }
            } else {
                // Daily totals do not record an entry's origem, so leaving out origem 9 means
                // going back to the entry lines.
                for (const LedgerData::Entry &entry : m_data.entries) {
                    if (entry.date < m_base || entry.date > monthEnd || entry.origem == 9)
                        continue;
                    for (const LedgerData::Line &line : entry.lines) {
                        if (line.account == account->code && branchListed(line.branch))
                            (line.tipo == 'D' ? debit : credit) += line.cents;
                    }
                }
            }
        }
        for (int offset = 0; offset < 12; ++offset) {
            if (blanked(offset))
                opening[std::size_t(offset)] = 0;
        }
        // Looks at the balance brought into the base month, after branches and head office are
        // netted: 500 and -500 hide the row.
        if (m_options.hideWithoutMovement && branches + headOffice == 0)
            continue;
        const int lvl = level(*reported);
        ExpectedRow row;
        row.cells.push_back(ExpectedCell::text(reported->classification));
        row.cells.push_back(
            ExpectedCell::text(indentedDescription(*reported, QString(lvl - 1, QLatin1Char(' ')))));
        // The same account number is an integer cell in movementRows() but a text cell here.
        row.cells.push_back(hasChildren(*reported) ? ExpectedCell::null()
                                                   : ExpectedCell::text(QString::number(reported->conta)));
        row.cells.push_back(ExpectedCell::cents(branches + headOffice));
        for (const Column &column : monthColumns()) {
            row.cells.push_back(ExpectedCell::cents(opening[std::size_t(column.offset)]));
            row.cells.push_back(balanceIndicator(opening[std::size_t(column.offset)]));
        }
        row.cells.push_back(ExpectedCell::cents(debit));
        row.cells.push_back(ExpectedCell::cents(credit));
        row.cells.push_back(ExpectedCell::cents(debit - credit));
        // An opening balance of 1000 cents with 250 debited and 400 credited closes at 850.
        row.cells.push_back(ExpectedCell::cents(branches + headOffice + debit - credit));
        row.cells.push_back(ExpectedCell::integer(lvl));
        // The label stays when the company is unknown, with nothing after it. For company 5 the
        // text starts "Empresa: ( 05) ", the blank being the sign position.
        row.cells.push_back(ExpectedCell::text(QStringLiteral("Empresa: ")
            + (company ? QStringLiteral("(") + toChar09(company->code) + QStringLiteral(") ") + company->name
                       : QString())));
        row.cells.push_back(
            ExpectedCell::text(QStringLiteral("CNPJ: ") + (company ? company->cgc : QString())));
        row.cells.push_back(ExpectedCell::text(
            QStringLiteral("Inscr.Estadual: ") + (company ? company->inscricaoEstadual : QString())));
        row.cells.push_back(ExpectedCell::text(m_userName.trimmed()));
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace mc::test
