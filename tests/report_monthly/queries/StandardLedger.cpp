/*
 * Builds a fixed set of companies, branches, accounts and entries in code and returns it by value,
 * so a caller may change its copy freely. The rows are tied by number: an entry line names an
 * account and a branch, and accounts and branches name a company. MonthlyReportRunTest inserts one
 * copy into the database and hands the same copy to the reference calculation, so a changed amount
 * moves both sides of that comparison. Captions and messages that tests spell out as literals do
 * not follow and must be changed with the rows.
 */
#include "StandardLedger.h"

namespace mc::test {

namespace {

using Line = LedgerData::Line;
// A head-office line carries no branch at all, whereas the branch lists of the report runs ask for
// the head office as code 0.
constexpr std::optional<int> headOffice = std::nullopt;

} // namespace

LedgerData standardLedger()
{
    LedgerData data;
    // The tax numbers differ in shape on purpose: the company list turns fourteen digits into
    // 11.222.333/0001-81, but must show the three digits of company 4 as they stand and nothing
    // for company 5.
    data.companies = {
        { 1, QStringLiteral("Comercial Matriz Ltda"), QStringLiteral("11222333000181"),
            QStringLiteral("123.456.789") },
        { 2, QStringLiteral("Coligada Serviços SA"), QStringLiteral("22333444000190"),
            QStringLiteral("ISENTO") },
        { 3, QStringLiteral("Filial Norte Ltda"), QStringLiteral("33444555000101"), QString() },
        { 4, QStringLiteral("Sem Lançamentos Ltda"), QStringLiteral("123"), QStringLiteral("44") },
        { 5, QStringLiteral("Sem Plano Ltda"), QString(), QString() },
    };
    data.branches = {
        { 1, 1, 1, 1 },
        { 2, 1, 3, 2 },
        { 3, 1, 2, 3, 1, 1, 1 },
        { 4, 1, 1, 4, 1, 0, 0 },
    };
    // Lines are posted only to the lowest accounts, so groups such as "1.1" and "4" get their
    // amounts from the accounts below them. Company 4 repeats the classifications "1" and "1.1",
    // which keeps the company part of a lookup under test.
    data.accounts = {
        { 100, 1, QStringLiteral("1"), 1, QStringLiteral("Ativo") },
        { 110, 1, QStringLiteral("1.1"), 11, QStringLiteral("Circulante") },
        { 111, 1, QStringLiteral("1.1.01"), 111, QStringLiteral("Caixa") },
        { 112, 1, QStringLiteral("1.1.02"), 112, QStringLiteral("Bancos") },
        { 113, 1, QStringLiteral("1.1.03"), 113, QStringLiteral("Conta Inativa"), 0 },
        { 120, 1, QStringLiteral("1.10"), 120, QStringLiteral("Outros Ativos") },
        { 130, 1, QStringLiteral("1.2"), 13, QStringLiteral("Não Circulante") },
        { 131, 1, QStringLiteral("1.2.01"), 131, QStringLiteral("Imóveis") },
        { 200, 1, QStringLiteral("2"), 2, QStringLiteral("Passivo") },
        { 210, 1, QStringLiteral("2.1"), 21, QStringLiteral("Fornecedores") },
        { 300, 1, QStringLiteral("3"), 3, QStringLiteral("Receitas") },
        { 310, 1, QStringLiteral("3.1"), 31, QStringLiteral("Vendas") },
        { 320, 1, QStringLiteral("3.2"), 32, QStringLiteral("Receita sem valor") },
        { 500, 1, QStringLiteral("4"), 4, QStringLiteral("Compensação") },
        { 510, 1, QStringLiteral("4.1"), 41, QStringLiteral("Compensação A") },
        { 520, 1, QStringLiteral("4.2"), 42, QStringLiteral("Compensação B") },
        { 530, 1, QStringLiteral("4.3"), 43, QStringLiteral("Compensação C") },
        { 400, 4, QStringLiteral("1"), 1, QStringLiteral("Ativo") },
        { 410, 4, QStringLiteral("1.1"), 11, QStringLiteral("Caixa") },
    };
    // Amounts are whole cents, and debits equal credits within each entry. Entry 5 closes account
    // 310 for 2023: 25050 from entry 2 plus 10000 from entry 3 gives its debit of 35050. Entries
    // 17 and 3 lie on either side of the window's first day, 11 and 16 on either side of its last.
    // Keep these sums and dates together when changing a row.
    data.entries = {
        { 19, QDate(2023, 1, 15), 1, 1,
            { Line { 510, 'D', 10, headOffice }, Line { 520, 'D', 20, headOffice },
                Line { 530, 'C', 30, headOffice } } },
        { 20, QDate(2024, 5, 20), 1, 1,
            { Line { 510, 'D', 10, 1 }, Line { 520, 'D', 20, 1 }, Line { 530, 'C', 30, 1 } } },
        { 1, QDate(2023, 3, 10), 1, 1,
            { Line { 111, 'D', 100000, headOffice }, Line { 210, 'C', 100000, headOffice } } },
        { 2, QDate(2023, 5, 20), 1, 1, { Line { 112, 'D', 25050, 1 }, Line { 310, 'C', 25050, 1 } } },
        { 17, QDate(2023, 6, 30), 1, 1,
            { Line { 112, 'D', 777, headOffice }, Line { 210, 'C', 777, headOffice } } },
        { 3, QDate(2023, 7, 1), 1, 1,
            { Line { 111, 'D', 10000, headOffice }, Line { 310, 'C', 10000, headOffice } } },
        { 7, QDate(2023, 8, 5), 1, 1,
            { Line { 120, 'D', 10, headOffice }, Line { 120, 'D', 20, headOffice },
                Line { 210, 'C', 30, headOffice } } },
        { 4, QDate(2023, 9, 15), 1, 1, { Line { 112, 'D', 4025, 2 }, Line { 210, 'C', 4025, 2 } } },
        { 8, QDate(2023, 10, 5), 1, 1,
            { Line { 120, 'C', 30, headOffice }, Line { 111, 'D', 30, headOffice } } },
        { 5, QDate(2023, 12, 31), 1, 9,
            { Line { 310, 'D', 35050, headOffice }, Line { 131, 'C', 35050, headOffice } } },
        { 14, QDate(2024, 1, 20), 1, 1,
            { Line { 320, 'D', 0, headOffice }, Line { 320, 'C', 0, headOffice } } },
        { 6, QDate(2024, 2, 10), 1, 1,
            { Line { 112, 'D', 10, 1 }, Line { 112, 'D', 20, 1 }, Line { 112, 'C', 30, 1 } } },
        { 9, QDate(2024, 3, 5), 1, 1, { Line { 113, 'D', 7500, 1 }, Line { 111, 'C', 7500, 1 } } },
        { 12, QDate(2024, 4, 12), 2, 1, { Line { 111, 'D', 6000, 3 }, Line { 310, 'C', 6000, 3 } } },
        { 15, QDate(2024, 5, 5), 1, 1, { Line { 111, 'D', 1000, 4 }, Line { 210, 'C', 1000, 4 } } },
        { 18, QDate(2024, 6, 5), 1, 1, { Line { 131, 'D', 1234, 2 }, Line { 112, 'C', 1234, 2 } } },
        { 10, QDate(2024, 6, 10), 1, 1,
            { Line { 111, 'D', 50000, headOffice }, Line { 310, 'C', 48000, headOffice },
                Line { 310, 'C', 2000, 1 } } },
        { 13, QDate(2024, 6, 15), 2, 1, { Line { 112, 'D', 3333, 3 }, Line { 310, 'C', 3333, 3 } } },
        { 11, QDate(2024, 6, 30), 1, 9,
            { Line { 310, 'D', 10000, headOffice }, Line { 131, 'C', 10000, headOffice } } },
        { 16, QDate(2024, 7, 1), 1, 1,
            { Line { 111, 'D', 99999, headOffice }, Line { 210, 'C', 99999, headOffice } } },
    };
    return data;
}

} // namespace mc::test
