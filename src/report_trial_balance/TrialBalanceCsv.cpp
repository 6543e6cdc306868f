/*
 * Writes the trial balance rows as semicolon-separated UTF-8 text. write() finds the columns by
 * name, then formats and writes one row at a time through textField() and amountField(), so memory
 * does not grow with the report. The file is committed only after the loop.
 */
#include "TrialBalanceCsv.h"

#include "AtomicFile.h"
#include "CellText.h"
#include "Error.h"
#include "Query.h"

namespace mc {

namespace {

// Texts are mended as the workbook mends them, so no NUL or carriage return reaches the file.
QByteArray textField(const QString &text)
{
    const QString clean = CellText::needsMending(text) ? CellText::mended(text) : text;
    // Quotes are added only when a separator, quote or line feed requires them: Caixa; "A" becomes
    // "Caixa; ""A""".
    if (!clean.contains(QLatin1Char(';')) && !clean.contains(QLatin1Char('"'))
        && !clean.contains(QLatin1Char('\n')))
        return clean.toUtf8();
    QString quoted = clean;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return (QLatin1Char('"') + quoted + QLatin1Char('"')).toUtf8();
}

// The statement hands amounts over already rounded once to the cent; QByteArray::number ignores
// the locale. A negative zero would print "-0.00".
QByteArray amountField(const FieldValue &value)
{
    // A null amount is written as 0.00. Negative zero compares equal to 0, so the next line
    // replaces it with plain zero.
    const double amount = value.isNull() ? 0.0 : value.asFloat();
    return QByteArray::number(amount == 0 ? 0.0 : amount, 'f', 2);
}

} // namespace

const QStringList &TrialBalanceCsv::columns()
{
    static const QStringList names { QStringLiteral("CLASSIFICACAO"), QStringLiteral("CONTA"),
        QStringLiteral("NIVEL"), QStringLiteral("DESCRICAO"), QStringLiteral("SALDO_ANTERIOR"),
        QStringLiteral("VALOR_DEBITO"), QStringLiteral("VALOR_CREDITO"), QStringLiteral("SALDO_ATUAL") };
    return names;
}

void TrialBalanceCsv::write(Query &rows, const QString &fileName, const ProgressControl &control)
{
    // These positions index the list from columns(); both must keep the same order.
    enum { Classification, Code, Level, Description, Opening, Debits, Credits, Closing };
    std::vector<int> indexes;
    for (const QString &column : columns()) {
        // Columns are looked up before the file is begun, so a missing one raises the error with
        // no file started.
        const int index = rows.fieldIndex(column);
        if (index < 0)
            throw Error(QStringLiteral("A consulta do balancete não tem a coluna %1.").arg(column));
        indexes.push_back(index);
    }
    AtomicFile file(fileName);
    file.begin();
    file.write(columns().join(QLatin1Char(';')).toUtf8() + '\n');
    QByteArray line;
    qint64 written = 0;
    // A failed write ends the loop early instead of reading the remaining rows for nothing.
    for (rows.first(); !rows.eof() && !file.hasFailed(); rows.next()) {
        line = textField(rows.field(indexes[Classification]).asString());
        line += ';' + textField(rows.field(indexes[Code]).asString());
        line += ';' + QByteArray::number(rows.field(indexes[Level]).asInteger());
        line += ';' + textField(rows.field(indexes[Description]).asString());
        for (const int column : { Opening, Debits, Credits, Closing })
            line += ';' + amountField(rows.field(indexes[std::size_t(column)]));
        line += '\n';
        file.write(line);
        control.step(++written);
    }
    file.commit();
}

} // namespace mc
