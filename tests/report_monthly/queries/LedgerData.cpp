/*
 * Turns the in-memory ledger into SQL INSERT text and into the daily totals derived from it.
 * insertStatements() writes the companies, branches, accounts and entries, then the totals that
 * dailyTotals() sums from the same entry lines, so the stored totals agree with the stored lines.
 * Amounts stay integer cents until centsLiteral() spells them out. The lookups by code return
 * pointers into the ledger's own vectors.
 */
#include "LedgerData.h"

#include <map>
#include <tuple>

namespace mc::test {

namespace {

// Doubles inner quotes so the text stays one SQL literal: D'Avila becomes 'D''Avila'.
QString quoted(const QString &text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}

QString isoDate(const QDate &date)
{
    return quoted(date.toString(Qt::ISODate));
}

} // namespace

// The sign is split off first because integer division would lose it: -7 / 100 is 0. With the
// magnitude, -7 gives "-", 0 and 7 padded to "07", hence "-0.07".
QString centsLiteral(std::int64_t cents)
{
    const std::int64_t magnitude = cents < 0 ? -cents : cents;
    return QStringLiteral("%1%2.%3")
        .arg(cents < 0 ? QStringLiteral("-") : QString())
        .arg(magnitude / 100)
        .arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

// Gives the first match, or nullptr for an unknown code, which callers must check. The pointer is
// good only until the accounts vector changes.
const LedgerData::Account *LedgerData::account(std::int64_t code) const
{
    for (const Account &candidate : accounts) {
        if (candidate.code == code)
            return &candidate;
    }
    return nullptr;
}

const LedgerData::Company *LedgerData::company(int code) const
{
    for (const Company &candidate : companies) {
        if (candidate.code == code)
            return &candidate;
    }
    return nullptr;
}

// Groups lines by account, branch and date in an ordered map, so the result comes out sorted by
// that key. Two debits of 500 and 300 and a credit of 200 on one key give a single row with 800
// and 200.
std::vector<LedgerData::DailyTotal> LedgerData::dailyTotals() const
{
    std::map<std::tuple<std::int64_t, int, QDate>, std::pair<std::int64_t, std::int64_t>> totals;
    for (const Entry &entry : entries) {
        for (const Line &line : entry.lines) {
            // A line without a branch is filed under 0, which no branch record uses because their
            // ids start above 0.
            auto &sums = totals[{ line.account, line.branch.value_or(0), entry.date }];
            (line.tipo == 'D' ? sums.first : sums.second) += line.cents;
        }
    }
    std::vector<DailyTotal> result;
    for (const auto &[key, sums] : totals)
        result.push_back({ std::get<0>(key), std::get<1>(key), std::get<2>(key), sums.first, sums.second });
    return result;
}

// Rows that others refer to by code or id are written before the rows that refer to them. The same
// ledger always gives the same text, and ConcurrentSessionsTest relies on this when it compares
// two lists to find the statements a new posting adds.
QStringList LedgerData::insertStatements() const
{
    QStringList statements;
    for (const Company &c : companies) {
        // The three texts go into one arg() call, which fills them in a single pass; a name
        // containing "%3" would be altered by chained calls.
        statements << QStringLiteral(
            "INSERT INTO EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CGC, INSCRICAO_ESTADUAL) "
            "VALUES (%1, %2, %3, %4)")
                          .arg(c.code)
                          .arg(quoted(c.name), c.cgc.isEmpty() ? QStringLiteral("NULL") : quoted(c.cgc),
                              c.inscricaoEstadual.isEmpty() ? QStringLiteral("NULL")
                                                            : quoted(c.inscricaoEstadual));
        if (c.permitted)
            statements
                << QStringLiteral("INSERT INTO EMPRESAS_PERMITIDAS (CODIGO_EMPRESA) VALUES (%1)").arg(c.code);
    }
    for (const Branch &b : branches) {
        statements << QStringLiteral(
            "INSERT INTO FILIAL (ID_FILIAL, CODIGO_EMPRESA, CODIGO_EMPRESA_FILIAL, "
            "CODIGO_FILIAL, PADRAO, ATIVO, COLIGADA) VALUES (%1, %2, %3, %4, %5, %6, %7)")
                          .arg(b.id)
                          .arg(b.owner)
                          .arg(b.branchCompany)
                          .arg(b.code)
                          .arg(b.padrao)
                          .arg(b.ativo)
                          .arg(b.coligada);
    }
    for (const Account &a : accounts) {
        statements << QStringLiteral(
            "INSERT INTO CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, "
            "CLASSIFICACAO, CONTA, DESCRICAO, ATIVA) VALUES (%1, %2, %3, %4, %5, %6)")
                          .arg(a.code)
                          .arg(a.company)
                          .arg(quoted(a.classification))
                          .arg(a.conta)
                          .arg(quoted(a.description))
                          .arg(a.ativa);
    }
    // Numbering runs on across entries and restarts at each call, so an entry appended at the end
    // leaves the ids of earlier lines unchanged.
    std::int64_t item = 0;
    for (const Entry &e : entries) {
        statements << QStringLiteral(
            "INSERT INTO LANCAMENTO_CONTABIL (ID_LANCAMENTO_CONTABIL, DATA, CODIGO_EMPRESA, "
            "ORIGEM) VALUES (%1, %2, %3, %4)")
                          .arg(e.id)
                          .arg(isoDate(e.date))
                          .arg(e.company)
                          .arg(e.origem);
        for (const Line &l : e.lines) {
            statements << QStringLiteral(
                "INSERT INTO ITEM_LANCAMENTO_CONTABIL (ID_ITEM, ID_LANCAMENTO_CONTABIL, "
                "CODIGO_CONTA_CONTABIL, TIPO, VALOR, ID_FILIAL) VALUES (%1, %2, %3, '%4', %5, %6)")
                              .arg(++item)
                              .arg(e.id)
                              .arg(l.account)
                              .arg(QLatin1Char(l.tipo))
                              .arg(centsLiteral(l.cents))
                              .arg(l.branch ? QString::number(*l.branch) : QStringLiteral("NULL"));
        }
    }
    for (const DailyTotal &t : dailyTotals()) {
        statements << QStringLiteral(
            "INSERT INTO SALDO_CONTA (CODIGO_CONTA_CONTABIL, ID_FILIAL, DATA, TOTAL_DEBITO, "
            "TOTAL_CREDITO) VALUES (%1, %2, %3, %4, %5)")
                          .arg(t.account)
                          .arg(t.branch)
                          .arg(isoDate(t.date), centsLiteral(t.debitCents), centsLiteral(t.creditCents));
    }
    return statements;
}

} // namespace mc::test
