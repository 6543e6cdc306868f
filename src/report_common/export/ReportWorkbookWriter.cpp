/*
 * Turns query rows into workbook rows in two stages. The column list is first split into a text
 * part and an amount part, which fixes the headings and formats; then one forward pass refills the
 * same two buffers for each row and takes the outline level from the level text. The closing row
 * comes from the last row read and is added after the pass, before the commit.
 */
#include "ReportWorkbookWriter.h"

#include "Error.h"
#include "PrefixOutline.h"
#include "Query.h"
#include "ReportFieldIndexes.h"

namespace mc {

namespace {

bool isAmount(ExportColumn::Kind kind)
{
    return kind == ExportColumn::Kind::SignedAmount || kind == ExportColumn::Kind::PlainAmount;
}

} // namespace

void ReportWorkbookWriter::write(
    Query &query, const Layout &layout, const QString &fileName, const ProgressControl &control)
{
    const std::vector<ExportColumn> &columns = layout.columns;
    const std::vector<int> indexes = reportFieldIndexes(query, columns);
    OutlineWorkbook::Layout book;
    book.sheetName = layout.sheetName;
    book.title = layout.title;
    book.headerLines = layout.headerLines;
    book.amountFormat = layout.amountFormat;
    int levelColumn = -1;
    for (size_t i = 0; i < columns.size(); ++i) {
        if (isAmount(columns[i].kind)) {
            book.amountHeadings << columns[i].heading;
            book.amountColumnFormats << (columns[i].kind == ExportColumn::Kind::PlainAmount
                    ? QStringLiteral("#,##0.00")
                    : QString());
            continue;
        }
        // The rows are later split by position at textCount, so texts must form an unbroken front
        // part: with 3 texts and 2 amounts, column 3 goes to amounts[0] and column 4 to
        // amounts[1].
        if (!book.amountHeadings.isEmpty())
            throw Error(QStringLiteral("A coluna %1 vem depois dos valores.").arg(columns[i].field));
        // The index into columns also serves as the index into texts, since no amount can come
        // before a text column.
        if (levelColumn < 0 && columns[i].kind == ExportColumn::Kind::Level)
            levelColumn = int(i);
        book.textHeadings << columns[i].heading;
    }
    const size_t textCount = size_t(book.textHeadings.size());

    OutlineWorkbook workbook(fileName, book);
    PrefixOutline outline(QLatin1Char('.'));
    QStringList texts;
    std::vector<std::optional<double>> amounts(indexes.size() - textCount);
    qint64 written = 0;
    std::optional<ClosingRow> closing;
    for (query.first(); !query.eof(); query.next()) {
        texts.clear();
        for (size_t i = 0; i < textCount; ++i) {
            const FieldValue value = query.field(indexes[i]);
            texts << (columns[i].kind == ExportColumn::Kind::Number && !value.isNull()
                    ? QString::number(value.asInteger())
                    : value.asString());
        }
        for (size_t i = textCount; i < indexes.size(); ++i) {
            const FieldValue value = query.field(indexes[i]);
            amounts[i - textCount] = value.isNull() ? std::nullopt : std::optional<double>(value.asFloat());
        }
        workbook.addRow(levelColumn < 0 ? 1 : outline.levelOf(texts.at(levelColumn)), texts, amounts);
        if (layout.closingRow)
            closing = layout.closingRow(query);
        control.step(++written);
    }
    if (closing)
        workbook.addRow(closing->level, closing->texts, closing->amounts);
    workbook.commit();
}

} // namespace mc
