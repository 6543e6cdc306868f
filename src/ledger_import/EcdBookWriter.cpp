/*
 * Generates a synthetic accounting book whose chart, monthly balances and entries agree with one
 * another. Construction validates the options and builds the chart; writing then draws the same
 * pseudo-random entries twice from one seed. The first pass only sums the movement per account and
 * month, because the balances come before the entries in the file, and the second writes the
 * entries out. This way the entries never have to be held in memory together.
 */
#include "EcdBookWriter.h"

#include "AtomicFile.h"
#include "Error.h"

#include <QDate>

#include <algorithm>
#include <array>
#include <cstring>

namespace mc {

namespace {

constexpr int levels = 5;
constexpr std::array<const char *, 4> topNames
    = { "Ativo", "Passivo e Patrimônio Líquido", "Receitas", "Custos e Despesas" };
constexpr std::array<const char *, 6> histories = { "Venda de mercadorias conforme nota fiscal",
    "Pagamento a fornecedores", "Recebimento de clientes - cobrança bancária",
    "Despesas administrativas do mês", "Folha de pagamento", "Transferência entre contas" };

// Expects a value that is not negative; 0 counts as one digit.
int digitsOf(int value)
{
    int digits = 1;
    while (value >= 10) {
        value /= 10;
        ++digits;
    }
    return digits;
}

// The literals are UTF-8 while the file is written in Latin-1, so accented texts must pass through
// here before reaching a line.
QByteArray latin1(const char *utf8)
{
    return QString::fromUtf8(utf8).toLatin1();
}

// The sign is dropped, since callers write the D or C indicator themselves: -12345 gives "123,45"
// and 5 gives "0,05".
QByteArray amount(std::int64_t cents)
{
    const std::int64_t magnitude = cents < 0 ? -cents : cents;
    return QByteArray::number(magnitude / 100) + ','
        + QByteArray::number(magnitude % 100).rightJustified(2, '0');
}

QByteArray dateField(QDate date)
{
    return date.toString(QStringLiteral("ddMMyyyy")).toLatin1();
}

// The book's file, whole or not at all (AtomicFile); the first write the disk refuses stops the run.
class CheckedFile {
public:
    explicit CheckedFile(const QString &path)
        : m_file(path)
    {
        m_file.begin();
    }
    void line(const QByteArray &text)
    {
        if (m_file.write(text) < 0 || m_file.write("\r\n", 2) < 0)
            throw Error(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                            .arg(m_file.fileName(), m_file.errorString()));
        // Counted only after a successful write; the closing records take their totals from this
        // counter.
        ++m_lines;
    }
    std::int64_t lines() const { return m_lines; }
    void commit() { m_file.commit(); }

private:
    AtomicFile m_file;
    std::int64_t m_lines = 0;
};

} // namespace

QString EcdBookWriter::checkOptions(const EcdBookOptions &options)
{
    // The minimum of five leaves one account for each level.
    if (options.accounts < levels || options.accounts > 1000000)
        return QStringLiteral("--contas deve estar entre 5 e 1000000 (o plano tem cinco níveis).");
    // One line alone cannot be an entry, which needs at least a debit and a credit.
    if (options.lines < 0 || options.lines == 1 || options.lines > 200000000)
        return QStringLiteral(
            "--linhas deve ser 0 ou estar entre 2 e 200000000 (um lançamento tem ao menos duas linhas).");
    if (options.year < 1900 || options.year > 9998)
        return QStringLiteral("--ano deve estar entre 1900 e 9998.");
    return QString();
}

EcdBookWriter::EcdBookWriter(EcdBookOptions options)
    : m_options(options)
{
    // Checked before the chart is built, because buildChart relies on having enough accounts to
    // fill every level.
    const QString problem = checkOptions(m_options);
    if (!problem.isEmpty())
        throw Error(problem);
    buildChart();
}

// Accounts per level as the data set generator makes them: about three quarters analytic at the
// last level; the i-th account of a level hangs under the (i * parents / children)-th above it.
void EcdBookWriter::buildChart()
{
    std::array<int, levels> count {};
    count[4] = std::max(1, m_options.accounts * 3 / 4);
    count[3] = std::max(1, count[4] / 8);
    count[2] = std::max(1, count[3] / 3);
    count[1] = std::max(1, count[2] / 3);
    count[0] = std::clamp(count[1], 1, 4);
    // The last level takes whatever the others leave, so the total is exact. For 100 accounts the
    // first estimates are 75, 9, 3, 1 and 1 from the bottom up, and the last level ends with 100 -
    // 14 = 86.
    count[4] = m_options.accounts - count[0] - count[1] - count[2] - count[3];
    std::array<std::vector<int>, levels> members;
    for (int level = 0; level < levels; ++level) {
        const int parents = level == 0 ? 1 : count[std::size_t(level - 1)];
        const int children = count[std::size_t(level)];
        // Wide enough for the largest number of children under one parent: 86 accounts under 9
        // parents give (86 + 8) / 9 + 1 = 11, so two digits. A single width per level makes the
        // text order of the codes match their numeric order.
        const int width = digitsOf((children + parents - 1) / parents + 1);
        std::vector<int> nextNumber(std::size_t(parents), 1);
        for (int i = 0; i < children; ++i) {
            // Spreads the children evenly and in order: with 86 under 9 parents, i = 0 to 9 fall
            // under parent 0 and i = 10 under parent 1. The product is taken in 64 bits because a
            // large chart would overflow an int.
            const int parent = int(std::int64_t(i) * parents / children);
            const QByteArray segment
                = QByteArray::number(nextNumber[std::size_t(parent)]++).rightJustified(width, '0');
            Account account;
            account.level = level + 1;
            account.analytic = level == levels - 1;
            if (level > 0)
                account.parent
                    = m_chart[std::size_t(members[std::size_t(level - 1)][std::size_t(parent)])].code;
            account.code = level == 0 ? segment : account.parent + '.' + segment;
            account.name = level == 0
                ? latin1(topNames[std::size_t(i) % topNames.size()])
                : (account.analytic ? latin1("Conta analítica ") : QByteArray("Grupo ")) + account.code;
            // These are positions in m_chart before sorting, good only for finding parents within
            // this loop.
            members[std::size_t(level)].push_back(int(m_chart.size()));
            m_chart.push_back(account);
        }
    }
    // Parents before their children, as the layout wants.
    std::sort(
        m_chart.begin(), m_chart.end(), [](const Account &a, const Account &b) { return a.code < b.code; });
    // Filled after the sort because it stores positions in m_chart. Entry lines, balances and
    // movements all refer to an account by its index in m_analytic, not in m_chart.
    for (std::size_t i = 0; i < m_chart.size(); ++i)
        if (m_chart[i].analytic)
            m_analytic.push_back(int(i));
}

// Calls post once per entry, month by month. The generator is seeded afresh on each call and the
// draws do not depend on post, so both passes of write() receive the same entries; a draw made for
// one pass only would make the balances disagree with the entries.
template <typename Post> void EcdBookWriter::drawEntries(Post post)
{
    std::mt19937_64 random(m_options.seed);
    const auto pick = [&random](std::uint64_t count) { return random() % count; };
    std::vector<Line> lines;
    std::int64_t remaining = m_options.lines;
    for (int month = 1; month <= 12; ++month) {
        // December takes all that is left. With 100 lines, eleven months get 8 each and December
        // 12; with 20, the monthly share of 1 is too small for an entry, so December gets all 20.
        std::int64_t budget = month == 12 ? remaining : m_options.lines / 12;
        const int days = QDate(m_options.year, month, 1).daysInMonth();
        while (budget >= 2) {
            std::int64_t size = 2 + std::int64_t(pick(5));
            // Never leaves a single line over: with a budget of 7 and a size of 6, the entry takes
            // all 7. Entries therefore have 2 to 7 lines.
            if (budget - size < 2)
                size = budget;
            // Between 1 and size - 1, so each entry has both a debit and a credit.
            const std::int64_t debits = 1 + std::int64_t(pick(std::uint64_t(size - 1)));
            const std::int64_t credits = size - debits;
            const std::int64_t total = 100 + std::int64_t(pick(10000000));
            lines.clear();
            for (std::int64_t i = 0; i < size; ++i) {
                const bool debit = i < debits;
                const std::int64_t parts = debit ? debits : credits;
                // Each side adds up to exactly total, as its first line takes the remainder of the
                // division: 1000 over three debits gives 334, 333 and 333. The first credit line
                // is the one at index debits.
                const std::int64_t share
                    = total / parts + ((debit ? i == 0 : i == debits) ? total % parts : 0);
                lines.push_back({ int(pick(m_analytic.size())), debit, share });
            }
            post(month, 1 + int(pick(std::uint64_t(days))), lines, int(pick(histories.size())));
            budget -= size;
            remaining -= size;
        }
    }
}

void EcdBookWriter::write(const QString &path)
{
    const int year = m_options.year;
    // Opening balances: the analytic accounts under "1" owe, the first one under "2" owes them.
    std::vector<std::int64_t> balance(m_analytic.size(), 0);
    // A separate generator, so that drawing the opening balances does not disturb the sequence of
    // entries.
    std::mt19937_64 openingRandom(m_options.seed ^ 0x5eedULL);
    std::int64_t owed = 0;
    // The size serves as "none found" until an account under "2" turns up.
    std::size_t firstLiability = m_analytic.size();
    for (std::size_t i = 0; i < m_analytic.size(); ++i) {
        const QByteArray &code = m_chart[std::size_t(m_analytic[i])].code;
        if (code.startsWith("1.")) {
            balance[i] = 10000 + std::int64_t(openingRandom() % 100000000);
            owed += balance[i];
        } else if (code.startsWith("2.") && firstLiability == m_analytic.size()) {
            firstLiability = i;
        }
    }
    // The opening balances must sum to zero. A small chart may have no group "2" to carry the
    // opposite side, and then every account opens at zero.
    if (firstLiability < m_analytic.size())
        balance[firstLiability] = -owed;
    else
        std::fill(balance.begin(), balance.end(), 0);

    // Debits and credits per analytic account and month.
    std::vector<std::array<std::int64_t, 24>> movement(m_analytic.size(), std::array<std::int64_t, 24> {});
    // First pass: day and history do not matter for the sums. Slots alternate debit and credit by
    // month, so a March credit goes to (3 - 1) * 2 + 1 = 5.
    drawEntries([&](int month, int, const std::vector<Line> &lines, int) {
        for (const Line &line : lines)
            movement[std::size_t(line.account)][std::size_t((month - 1) * 2 + (line.debit ? 0 : 1))]
                += line.cents;
    });

    CheckedFile file(path);
    file.line("|0000|LECD|" + dateField(QDate(year, 1, 1)) + '|' + dateField(QDate(year, 12, 31))
        + "|Empresa Gerada para Testes Ltda|11222333000181|SP|123456789110|3550308|||0|1|0||0|0||N|N|0|0|1|");
    file.line("|0001|0|");
    file.line("|0990|3|");
    file.line("|I001|0|");
    file.line("|I010|G|9.00|");
    for (const Account &account : m_chart) {
        const char *nature = account.code.startsWith('1') ? "01" : account.code.startsWith('2') ? "02" : "04";
        file.line("|I050|01012020|" + QByteArray(nature) + '|' + (account.analytic ? "A" : "S") + '|'
            + QByteArray::number(account.level) + '|' + account.code + '|' + account.parent + '|'
            + account.name + '|');
    }
    for (int month = 1; month <= 12; ++month) {
        const QDate first(year, month, 1);
        file.line(
            "|I150|" + dateField(first) + '|' + dateField(QDate(year, month, first.daysInMonth())) + '|');
        for (std::size_t i = 0; i < m_analytic.size(); ++i) {
            const std::int64_t debit = movement[i][std::size_t((month - 1) * 2)];
            const std::int64_t credit = movement[i][std::size_t((month - 1) * 2 + 1)];
            // Read before the movement is applied; the updated balance becomes next month's
            // opening, which chains the periods together.
            const std::int64_t opening = balance[i];
            balance[i] += debit - credit;
            // An account with nothing to report gets no I155, and since its balance is zero,
            // nothing is lost for later months.
            if (opening == 0 && debit == 0 && credit == 0)
                continue;
            file.line("|I155|" + m_chart[std::size_t(m_analytic[i])].code + "||" + amount(opening) + '|'
                + (opening < 0 ? "C" : "D") + '|' + amount(debit) + '|' + amount(credit) + '|'
                + amount(balance[i]) + '|' + (balance[i] < 0 ? "C" : "D") + '|');
        }
    }
    std::vector<QByteArray> historyTexts;
    for (const char *history : histories)
        historyTexts.push_back(latin1(history));
    std::int64_t number = 0;
    // Second pass: the same entries as in the first, now written out, so their lines add up to the
    // I155 figures above.
    drawEntries([&](int month, int day, const std::vector<Line> &lines, int history) {
        // Only debits are summed; the credits come to the same amount.
        std::int64_t total = 0;
        for (const Line &line : lines)
            total += line.debit ? line.cents : 0;
        file.line("|I200|" + QByteArray::number(++number) + '|' + dateField(QDate(year, month, day)) + '|'
            + amount(total) + "|N||");
        for (const Line &line : lines)
            file.line("|I250|" + m_chart[std::size_t(m_analytic[std::size_t(line.account)])].code + "||"
                + amount(line.cents) + '|' + (line.debit ? "D" : "C") + "|||"
                + historyTexts[std::size_t(history)] + "||");
    });
    // Three lines precede this block and this record counts itself, hence - 3 + 1.
    file.line("|I990|" + QByteArray::number(file.lines() - 2) + '|');
    file.line("|9001|0|");
    file.line("|9990|3|");
    // The total includes this line, which is not yet counted.
    file.line("|9999|" + QByteArray::number(file.lines() + 1) + '|');
    file.commit();
}

} // namespace mc
