/*
 * Fills a new database file with an invented company, chart of accounts and ledger of a requested
 * size. The constructor checks the options and seeds the random generator, and write creates the
 * file and fills it through writeInto. The chart must be written before the entries, because
 * writeChart collects the last-level accounts that writeEntries draws from. Daily totals follow
 * once all entries are in, and the indexes come last.
 */
#include "DataSetGenerator.h"

#include "EmbeddedDatabase.h"
#include "EmbeddedSchema.h"
#include "Error.h"
#include "LedgerWriter.h"
#include "NewDatabaseFile.h"
#include "SqliteConnection.h"
#include "SqliteStatement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>

namespace mc {

namespace {

constexpr int levels = 5;
constexpr std::array<int, levels> minimumSegmentWidth = { 1, 1, 2, 3, 4 };
constexpr std::array<const char *, 4> topGroups = { "Ativo", "Passivo", "Receitas", "Custos e Despesas" };
constexpr std::array<const char *, 6> histories = {
    "Venda de mercadorias",
    "Pagamento a fornecedores",
    "Recebimento de clientes",
    "Despesas administrativas",
    "Folha de pagamento",
    "Transferência entre contas",
};

// Counts decimal digits of a value that is not negative: 9 gives 1 and 10 gives 2.
int digits(int value)
{
    int count = 1;
    while (value >= 10) {
        value /= 10;
        ++count;
    }
    return count;
}

// Accounts per level: about three quarters of the chart at the last level, the groups above in
// shrinking numbers, every group with at least one account below it.
std::array<int, levels> accountsPerLevel(int total)
{
    std::array<int, levels> count {};
    count[4] = std::max(1, total * 3 / 4);
    count[3] = std::max(1, count[4] / 8);
    count[2] = std::max(1, count[3] / 3);
    count[1] = std::max(1, count[2] / 3);
    count[0] = std::clamp(count[1], 1, 4);
    // The last level takes whatever the others leave, so the counts add up to total exactly. For
    // 1000 accounts the levels get 4, 10, 31, 93 and 862; for the minimum of 5, each gets one.
    count[4] = total - count[0] - count[1] - count[2] - count[3];
    return count;
}

} // namespace

// Returns the message for the first option out of range, or an empty string when all are
// acceptable.
QString DataSetGenerator::checkOptions(const DataSetOptions &options)
{
    if (options.accounts < levels || options.accounts > 1000000)
        return QStringLiteral("--contas deve estar entre 5 e 1000000 (o plano tem cinco níveis).");
    if (options.lines < 0 || options.lines == 1 || options.lines > 200000000)
        return QStringLiteral(
            "--linhas deve ser 0 ou estar entre 2 e 200000000 (um lançamento tem ao menos duas linhas).");
    if (options.branches < 0 || options.branches > 999)
        return QStringLiteral("--filiais deve estar entre 0 e 999.");
    if (options.months < 1 || options.months > 600)
        return QStringLiteral("--meses deve estar entre 1 e 600.");
    return QString();
}

DataSetGenerator::DataSetGenerator(DataSetOptions options)
    : m_options(options)
    , m_random(options.seed)
{
    const QString problem = checkOptions(m_options);
    if (!problem.isEmpty())
        throw Error(problem);
    if (m_options.today.isNull())
        m_options.today = EmbeddedDatabase::serverNow().date();
}

void DataSetGenerator::write(const QString &path)
{
    const QFileInfo target(path);
    if (!target.absoluteDir().exists())
        throw Error(QStringLiteral("A pasta de destino não existe: %1").arg(target.absolutePath()));
    NewDatabaseFile::write(path, NewDatabaseFile::Placement::Replace, SqliteConnection::Threads::Shared,
        [this](sqlite3 *db) { writeInto(db); });
}

void DataSetGenerator::writeInto(sqlite3 *db)
{
    // These settings come before BEGIN because SQLite does not change the journal mode or the
    // synchronous setting inside a transaction. With the journal off nothing can be rolled back,
    // so a failure midway leaves no usable file.
    SqliteStatement::execute(db,
        "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; "
        "PRAGMA cache_size = -131072; PRAGMA temp_store = MEMORY;");
    SqliteStatement::execute(db, "BEGIN");
    EmbeddedSchema::createTables(db);
    writeCompany(db);
    writeChart(db);
    LedgerWriter ledger(db);
    writeEntries(ledger);
    ledger.writeDailyTotals();
    SqliteStatement::execute(db, "COMMIT");
    // Building the indexes over full tables is cheaper than updating them at each insert.
    EmbeddedSchema::createIndexes(db);
}

void DataSetGenerator::writeCompany(sqlite3 *db)
{
    SqliteStatement::execute(db,
        "INSERT INTO EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, NOME_FANTASIA, CGC, "
        "INSCRICAO_ESTADUAL) VALUES (1, 'Empresa Gerada para Testes Ltda', 'Gerada', "
        "'11222333000181', '123.456.789.110');"
        "INSERT INTO EMPRESAS_PERMITIDAS (CODIGO_EMPRESA) VALUES (1);");
    SqliteStatement branch(db,
        "INSERT INTO FILIAL (ID_FILIAL, CODIGO_EMPRESA, CODIGO_EMPRESA_FILIAL, CODIGO_FILIAL, "
        "PADRAO, ATIVO, COLIGADA) VALUES (?1, 1, 1, ?1, 1, 1, 0)");
    for (int id = 1; id <= m_options.branches; ++id) {
        branch.bindInt(1, id);
        branch.run();
    }
}

void DataSetGenerator::writeChart(sqlite3 *db)
{
    const auto perLevel = accountsPerLevel(m_options.accounts);
    // Accounts of each level as (parent index, classification); the parent of the i-th account of
    // a level is the (i * parents / accounts)-th account of the level above, so every group gets
    // a contiguous run of children.
    std::array<std::vector<QByteArray>, levels> classifications;
    std::array<int, levels> width {};
    for (int level = 0; level < levels; ++level) {
        const int parents = level == 0 ? 1 : perLevel[std::size_t(level - 1)];
        const int children = perLevel[std::size_t(level)];
        // The width fits the largest number of children a group can have, plus one. With 10
        // children over 4 parents that is 3 + 1 = 4, one digit. Equal widths within a level make
        // text order match numeric order.
        width[std::size_t(level)] = std::max(
            minimumSegmentWidth[std::size_t(level)], digits((children + parents - 1) / parents + 1));
        std::vector<int> nextNumber(std::size_t(parents), 1);
        for (int i = 0; i < children; ++i) {
            // With 10 children and 4 parents, children 0 to 2 go to parent 0, 3 and 4 to parent 1,
            // 5 to 7 to parent 2, and 8 and 9 to parent 3. The product is made in 64 bits because
            // it can exceed an int in a large chart.
            const int parent = int(std::int64_t(i) * parents / children);
            const QByteArray segment = QByteArray::number(nextNumber[std::size_t(parent)]++)
                                           .rightJustified(width[std::size_t(level)], '0');
            classifications[std::size_t(level)].push_back(level == 0
                    ? segment
                    : classifications[std::size_t(level - 1)][std::size_t(parent)] + '.' + segment);
        }
    }
    std::vector<std::pair<QByteArray, int>> chart;
    for (int level = 0; level < levels; ++level)
        for (const QByteArray &classification : classifications[std::size_t(level)])
            chart.emplace_back(classification, level);
    // A prefix sorts before longer texts and the dot before digits, so each group comes right
    // before its descendants and the codes given below follow classification order.
    std::sort(chart.begin(), chart.end());

    SqliteStatement insert(db,
        "INSERT INTO CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CLASSIFICACAO, "
        "CONTA, DESCRICAO, ATIVA) VALUES (?1, 1, ?2, ?1, ?3, ?4)");
    std::int64_t code = 0;
    std::size_t topGroup = 0;
    for (const auto &[classification, level] : chart) {
        ++code;
        // Groups are always active; a last-level account is inactive when its code is a multiple
        // of 50.
        const bool active = level < levels - 1 || code % 50 != 0;
        QByteArray description;
        if (level == 0)
            description = topGroups[topGroup++ % topGroups.size()];
        else if (level < levels - 1)
            description = "Grupo " + classification;
        else
            description = "Conta analítica " + classification;
        insert.bindInt(1, code);
        insert.bindText(2, classification);
        insert.bindText(3, description);
        insert.bindInt(4, active ? 1 : 0);
        insert.run();
        // Inactive accounts are included, so entries can fall on them too.
        if (level == levels - 1)
            m_postingAccounts.push_back(code);
    }
}

void DataSetGenerator::writeEntries(LedgerWriter &ledger)
{
    const QDate first
        = QDate(m_options.today.year(), m_options.today.month(), 1).addMonths(-(m_options.months - 1));
    // Both ends count: with one month and today on the 15th, the range is the 1st to the 15th, 15
    // days.
    const std::uint64_t days = std::uint64_t(first.daysTo(m_options.today) + 1);
    // Gives 0 to count - 1, so count must not be 0.
    const auto pick = [this](std::uint64_t count) { return m_random() % count; };
    std::vector<QByteArray> historyTexts(histories.begin(), histories.end());
    std::vector<LedgerLine> lines;
    std::int64_t remaining = m_options.lines;
    while (remaining >= 2) {
        std::int64_t size = 2 + std::int64_t(pick(5));
        // An entry needs two lines, so a remainder of one line is never left over: with 7
        // remaining and a size of 6, this entry takes all 7. It also cuts a size larger than what
        // remains.
        if (remaining - size < 2)
            size = remaining;
        // Between 1 and size - 1, so at least one line is left for the credits.
        const std::int64_t debits = 1 + std::int64_t(pick(std::uint64_t(size - 1)));
        const std::int64_t credits = size - debits;
        const std::int64_t total = 100 + std::int64_t(pick(10000000));
        // Ranges from 0 to the number of branches; writeCompany makes rows only for 1 upwards.
        const std::int64_t branch = std::int64_t(pick(std::uint64_t(m_options.branches) + 1));
        lines.clear();
        // The first line also takes the remainder of the division, so each side adds up to total
        // exactly: 100 over three debits is 34, 33 and 33. As total is at least 100 and a side has
        // at most six lines, no line is 0.
        for (std::int64_t i = 0; i < debits; ++i)
            lines.push_back({ m_postingAccounts[pick(m_postingAccounts.size())], true,
                total / debits + (i == 0 ? total % debits : 0), branch });
        for (std::int64_t i = 0; i < credits; ++i)
            lines.push_back({ m_postingAccounts[pick(m_postingAccounts.size())], false,
                total / credits + (i == 0 ? total % credits : 0), branch });
        ledger.addEntry(
            first.addDays(qint64(pick(days))), 1, 1, historyTexts[pick(historyTexts.size())], lines);
        remaining -= size;
    }
}

} // namespace mc
