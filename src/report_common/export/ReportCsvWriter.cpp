#include "ReportCsvWriter.h"

#include "AtomicFile.h"
#include "CellText.h"
#include "Query.h"
#include "ReportFieldIndexes.h"

#include <charconv>
#include <cmath>

namespace mc {

namespace {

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

} // namespace

void ReportCsvWriter::write(
    Query &query, const std::vector<ExportColumn> &columns, AtomicFile &file, const ProgressControl &control)
{
    const std::vector<int> indexes = reportFieldIndexes(query, columns);
    QStringList fields;
    for (const ExportColumn &column : columns)
        fields << column.field;
    file.begin();
    file.write(fields.join(QLatin1Char(';')).toUtf8() + '\n');
    QByteArray line;
    qint64 written = 0;
    for (query.first(); !query.eof() && !file.hasFailed(); query.next()) {
        line.clear();
        for (size_t i = 0; i < indexes.size(); ++i) {
            if (i > 0)
                line += ';';
            const FieldValue value = query.field(indexes[i]);
            switch (columns[i].kind) {
            case ExportColumn::Kind::SignedAmount:
            case ExportColumn::Kind::PlainAmount:
                if (!value.isNull())
                    appendAmount(line, value);
                break;
            case ExportColumn::Kind::Number:
                if (!value.isNull())
                    line += QByteArray::number(value.asInteger());
                break;
            case ExportColumn::Kind::Text:
            case ExportColumn::Kind::Level:
                line += csvField(value.asString()).toUtf8();
                break;
            }
        }
        line += '\n';
        file.write(line);
        control.step(++written);
    }
    file.commit();
}

} // namespace mc
