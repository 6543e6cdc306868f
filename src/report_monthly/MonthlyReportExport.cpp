#include "MonthlyReportExport.h"

#include "AtomicFile.h"
#include "CellText.h"
#include "Error.h"
#include "Query.h"
#include "XlsxWriter.h"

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
// over amounts already rounded once; formatting rounds the nearest double correctly, where
// scaling by 100 first would move the last cent of amounts from about 10^13 on.
QString csvAmount(const FieldValue &value)
{
    if (value.isNull())
        return QString();
    return QString::number(value.asFloat(), 'f', 2);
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

void MonthlyReportExport::writeCsv(Query &query, bool movement, const QString &fileName)
{
    AtomicFile file(fileName);
    writeCsv(query, movement, file);
}

void MonthlyReportExport::writeCsv(Query &query, bool movement, AtomicFile &file)
{
    const QStringList names = columns(movement);
    const std::vector<int> indexes = fieldIndexes(query, names);
    std::vector<bool> amounts;
    for (const QString &name : names)
        amounts.push_back(isAmount(name));
    file.begin();
    file.write(names.join(QLatin1Char(';')).toUtf8() + '\n');
    QString line;
    for (query.first(); !query.eof() && !file.hasFailed(); query.next()) {
        line.clear();
        for (size_t i = 0; i < indexes.size(); ++i) {
            if (i > 0)
                line += QLatin1Char(';');
            const FieldValue value = query.field(indexes[i]);
            line += amounts[i] ? csvAmount(value) : csvField(value.asString());
        }
        line += QLatin1Char('\n');
        file.write(line.toUtf8());
    }
    file.commit();
}

void MonthlyReportExport::writeXlsx(Query &query, bool movement, const QString &fileName)
{
    const QStringList names = columns(movement);
    const std::vector<int> indexes = fieldIndexes(query, names);
    XlsxWriter book(fileName);
    const int sheet = book.addWorksheet(QStringLiteral("Relatorio"));
    for (int c = 0; c < names.size(); ++c) {
        book.writeText(sheet, 0, c, names.at(c));
        book.setColumnWidth(sheet, c, c == 0 ? 16 : c == 1 ? 50 : 15);
    }
    int row = 1;
    for (query.first(); !query.eof(); query.next(), ++row) {
        for (size_t i = 0; i < indexes.size(); ++i) {
            const FieldValue value = query.field(indexes[i]);
            if (value.isNull())
                continue;
            if (isAmount(names.at(int(i))))
                book.writeNumber(sheet, row, int(i), value.asFloat(), QStringLiteral("#,##0.00"));
            else
                book.writeText(sheet, row, int(i), value.asString());
        }
    }
    book.commit();
}

} // namespace mc
