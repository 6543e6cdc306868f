/*
 * Writes the prepared trial balance into an outline workbook in a single pass over the rows.
 * Columns are resolved to positions first, then the header and number format are set, then one
 * line per account is added, and a totals line closes the sheet. Debits stay positive and credits
 * are turned negative, so a single number format can show the side of an amount by its sign.
 */
#include "TrialBalanceWorkbook.h"

#include "Error.h"
#include "OutlineWorkbook.h"
#include "PrefixOutline.h"
#include "PreparedReport.h"
#include "Query.h"

namespace mc {

namespace {

// A null stays an empty cell and does not become 0. Negating skips zero, which would otherwise
// turn into -0.0: a credit of 150 gives -150, a credit of 0 stays 0.
std::optional<double> amountOf(const FieldValue &value, bool negated = false)
{
    if (value.isNull())
        return std::nullopt;
    const double amount = value.asFloat();
    return negated && amount != 0 ? -amount : amount;
}

} // namespace

void TrialBalanceWorkbook::write(
    const PreparedReport &prepared, const QString &fileName, const ProgressControl &control)
{
    Query &rows = prepared.rows;
    const ReportHeader &header = prepared.header;
    const QStringList fields = { QStringLiteral("CLASSIFICACAO"), QStringLiteral("CONTA"),
        QStringLiteral("DESCRICAO_RECUADA"), QStringLiteral("SALDO_ANTERIOR"), QStringLiteral("VALOR_DEBITO"),
        QStringLiteral("VALOR_CREDITO"), QStringLiteral("SALDO_ATUAL"), QStringLiteral("TOTAL_DEBITO"),
        QStringLiteral("TOTAL_CREDITO"), QStringLiteral("AVISO_TOTAIS") };
    // Positions follow the order of fields, so index[3] is SALDO_ANTERIOR and index[9] is
    // AVISO_TOTAIS; inserting a field shifts the numbers used below. A missing column raises the
    // error before the workbook object is created.
    std::vector<int> index;
    for (const QString &field : fields) {
        index.push_back(rows.fieldIndex(field));
        if (index.back() < 0)
            throw Error(QStringLiteral("A consulta do balancete não tem a coluna %1.").arg(field));
    }

    const QStringList checkCaptions
        = { QStringLiteral("Desconsiderar movimento de encerramento do exercício"),
              QStringLiteral("Imprimir todos os níveis"), QStringLiteral("Relacionar contas inativas") };
    QStringList marks;
    for (qsizetype i = 0; i < checkCaptions.size(); ++i) {
        // A list shorter than the captions counts as unchecked for the rest, so no position is
        // read past its end.
        const bool checked = i < header.checkMarks.size() && header.checkMarks.at(i);
        marks << (checked ? QStringLiteral("[X] ") : QStringLiteral("[  ] ")) + checkCaptions.at(i);
    }
    OutlineWorkbook::Layout layout;
    layout.sheetName = QStringLiteral("Balancete");
    layout.title = QStringLiteral("Balancete de Verificação");
    layout.headerLines = { { QStringLiteral("Empresa:"), header.company.caption },
        { QStringLiteral("Filial:"), header.branches }, { QStringLiteral("Período:"), header.reference },
        { QStringLiteral("Opções:"), marks.join(QStringLiteral("   ")) } };
    layout.textHeadings
        = { QStringLiteral("Classificação"), QStringLiteral("Conta"), QStringLiteral("Descrição") };
    layout.amountHeadings = { QStringLiteral("Saldo Anterior"), QStringLiteral("Débitos"),
        QStringLiteral("Créditos"), QStringLiteral("Saldo Atual") };
    // Sections for positive, negative and zero: 1234.5 shows as 1,234.50 D and -1234.5 as 1,234.50
    // C. Zero has no letter but leaves the width of one, which keeps the decimals aligned.
    layout.amountFormat = QStringLiteral("#,##0.00\" D\";#,##0.00\" C\";0.00\" \"_D");

    OutlineWorkbook book(fileName, layout);
    PrefixOutline outline(QLatin1Char('.'));
    std::optional<double> totalDebits;
    std::optional<double> totalCredits;
    QString warning;
    qint64 written = 0;
    for (rows.first(); !rows.eof(); rows.next()) {
        const QString classification = rows.field(index[0]).asString();
        // Just the credits are negated here; the balances go in with the sign the statement gave
        // them.
        book.addRow(outline.levelOf(classification),
            { classification, rows.field(index[1]).asString(), rows.field(index[2]).asString() },
            { amountOf(rows.field(index[3])), amountOf(rows.field(index[4])),
                amountOf(rows.field(index[5]), true), amountOf(rows.field(index[6])) });
        // Overwritten and not summed: the statement repeats the period's totals on its rows, so
        // the last row's values are the totals.
        totalDebits = amountOf(rows.field(index[7]));
        totalCredits = amountOf(rows.field(index[8]), true);
        warning = rows.field(index[9]).asString();
        control.step(++written);
    }
    // Without rows there are no totals to show, so the sheet ends after its headings. A warning is
    // appended to the caption after a dash.
    if (written > 0)
        book.addRow(0,
            { QString(), QString(),
                QStringLiteral("Totais do período")
                    + (warning.isEmpty() ? QString() : QStringLiteral(" - ") + warning) },
            { std::nullopt, totalDebits, totalCredits, std::nullopt });
    // Comes last, so an exception raised while rows are read leaves the workbook uncommitted.
    book.commit();
}

} // namespace mc
