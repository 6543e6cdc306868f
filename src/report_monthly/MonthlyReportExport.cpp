#include "MonthlyReportExport.h"

#include "AtomicFile.h"
#include "CellText.h"
#include "Error.h"
#include "MonthlyReportOptions.h"
#include "OutlineWorkbook.h"
#include "PrefixOutline.h"
#include "PreparedReport.h"
#include "Query.h"

#include <QDate>

#include <charconv>
#include <cmath>

namespace mc {

namespace {

const char *const kMonthColumns[12] = { "MES_11", "MES_10", "MES_9", "MES_8", "MES_7", "MES_6", "MES_5",
    "MES_4", "MES_3", "MES_2", "MES_1", "MES_ATUAL" };

bool isAmount(const QString &column)
{
    return column.startsWith(QLatin1String("MES_")) || column == QLatin1String("VALOR_TOTAL");
}

// Texts are mended as the workbook mends them, so no NUL or carriage return reaches the file.
QString csvField(const QString &text)
{
    const QString clean = CellText::needsMending(text) ? CellText::mended(text) : text;
    if (!clean.contains(QLatin1Char(';')) && !clean.contains(QLatin1Char('"'))
        && !clean.contains(QLatin1Char('\n')))
        return clean;
    QString quoted = clean;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// The amount to the cent, as every reader expects it whatever the locale. The queries hand
// over amounts already rounded once; formatting rounds the nearest double correctly, where scaling
// by 100 first would move the last cent of amounts from about 10^13 on. std::to_chars gives the
// digits of QString::number without its conversions, except on an exact half cent (an odd number
// of eighths), which it rounds to even and Qt away from zero: that rare case goes through Qt.
void appendAmount(QByteArray &line, const FieldValue &value)
{
    if (value.isNull())
        return;
    const double amount = value.asFloat();
    const double eighths = amount * 8;
    if (std::isfinite(amount) && eighths == std::floor(eighths) && std::fmod(eighths, 2) != 0) {
        line += QByteArray::number(amount, 'f', 2);
        return;
    }
    char digits[400]; // room for the largest double in fixed notation
    const auto end = std::to_chars(
        digits, digits + sizeof digits, amount == 0 ? 0.0 : amount, std::chars_format::fixed, 2)
                         .ptr;
    line.append(digits, end - digits);
}

std::vector<int> fieldIndexes(const Query &query, const QStringList &columns)
{
    std::vector<int> indexes;
    for (const QString &column : columns) {
        const int index = query.fieldIndex(column);
        if (index < 0)
            throw Error(QStringLiteral("A consulta do relatório não tem a coluna %1.").arg(column));
        indexes.push_back(index);
    }
    return indexes;
}

} // namespace

QStringList MonthlyReportExport::columns(bool movement)
{
    QStringList result { QStringLiteral("CLASSIFICACAO"), QStringLiteral("DESCRICAO") };
    for (const char *month : kMonthColumns)
        result << QString::fromLatin1(month);
    if (movement)
        result << QStringLiteral("VALOR_TOTAL");
    return result;
}

void MonthlyReportExport::writeCsv(
    Query &query, bool movement, const QString &fileName, const ProgressControl &control)
{
    AtomicFile file(fileName);
    writeCsv(query, movement, file, control);
}

void MonthlyReportExport::writeCsv(
    Query &query, bool movement, AtomicFile &file, const ProgressControl &control)
{
    const QStringList names = columns(movement);
    const std::vector<int> indexes = fieldIndexes(query, names);
    std::vector<bool> amounts;
    for (const QString &name : names)
        amounts.push_back(isAmount(name));
    file.begin();
    file.write(names.join(QLatin1Char(';')).toUtf8() + '\n');
    QByteArray line;
    qint64 written = 0;
    for (query.first(); !query.eof() && !file.hasFailed(); query.next()) {
        line.clear();
        for (size_t i = 0; i < indexes.size(); ++i) {
            if (i > 0)
                line += ';';
            const FieldValue value = query.field(indexes[i]);
            if (amounts[i])
                appendAmount(line, value);
            else
                line += csvField(value.asString()).toUtf8();
        }
        line += '\n';
        file.write(line);
        control.step(++written);
    }
    file.commit();
}

QStringList MonthlyReportExport::monthHeadings(int month, int year)
{
    static const char *const abbreviations[12]
        = { "JAN", "FEV", "MAR", "ABR", "MAI", "JUN", "JUL", "AGO", "SET", "OUT", "NOV", "DEZ" };
    const QDate base(year, month, 1);
    QStringList headings;
    for (int offset = 11; offset >= 0; --offset) {
        const QDate date = base.addMonths(-offset);
        headings << QString::fromLatin1(abbreviations[date.month() - 1]) + QLatin1Char('/')
                + QString::number(date.year());
    }
    return headings;
}

QString MonthlyReportExport::amountFormat(bool movement)
{
    // Positive amounts are debits, negative ones credits, both shown without a sign as the pages
    // show them. The balance layout marks no zero; "_D" keeps the room of the mark.
    return movement ? QStringLiteral("#,##0.00\" D\";#,##0.00\" C\";0.00\" _\"")
                    : QStringLiteral("#,##0.00\" D\";#,##0.00\" C\";0.00\" \"_D");
}

void MonthlyReportExport::writeXlsx(const PreparedReport &prepared, const MonthlyReportOptions &options,
    const QString &fileName, const ProgressControl &control)
{
    Query &query = prepared.rows;
    const ReportHeader &header = prepared.header;
    const bool movement = options.layout == MonthlyLayout::Movement;
    const QStringList names = columns(movement);
    const std::vector<int> indexes = fieldIndexes(query, names);

    const QStringList checkCaptions
        = { QStringLiteral("Desconsiderar movimento de encerramento do exercício"),
              QStringLiteral("Imprimir Todos Níveis"), QStringLiteral("Não Relacionar o Mês Atual"),
              QStringLiteral("Relacionar Contas Inativas") };
    QStringList marks;
    for (qsizetype i = 0; i < checkCaptions.size(); ++i) {
        const bool checked = i < header.checkMarks.size() && header.checkMarks.at(i);
        marks << (checked ? QStringLiteral("[X] ") : QStringLiteral("[  ] ")) + checkCaptions.at(i);
    }
    OutlineWorkbook::Layout layout;
    layout.sheetName = QStringLiteral("Relatorio");
    layout.title = movement ? QStringLiteral("Movimento Contábil Mensal")
                            : QStringLiteral("Movimento Contábil Mensal (Saldo)");
    layout.headerLines = { { QStringLiteral("Empresa:"), header.company.caption },
        { QStringLiteral("Filial:"), header.branches }, { QStringLiteral("Referência:"), header.reference },
        { QStringLiteral("Opções:"), marks.join(QStringLiteral("   ")) } };
    layout.textHeadings = { QStringLiteral("Classificação"), QStringLiteral("Descrição") };
    layout.amountHeadings = monthHeadings(options.month, options.year);
    if (movement)
        layout.amountHeadings << QStringLiteral("Total");
    layout.amountFormat = amountFormat(movement);

    OutlineWorkbook book(fileName, layout);
    PrefixOutline outline(QLatin1Char('.'));
    QStringList texts;
    std::vector<std::optional<double>> amounts(indexes.size() - 2);
    qint64 written = 0;
    for (query.first(); !query.eof(); query.next()) {
        texts = { query.field(indexes[0]).asString(), query.field(indexes[1]).asString() };
        for (size_t i = 2; i < indexes.size(); ++i) {
            const FieldValue value = query.field(indexes[i]);
            amounts[i - 2] = value.isNull() ? std::nullopt : std::optional<double>(value.asFloat());
        }
        book.addRow(outline.levelOf(texts.first()), texts, amounts);
        control.step(++written);
    }
    book.commit();
}

} // namespace mc
