/*
 * Serves the save dialog from one table: its filter texts are offered to the user, and target
 * turns the confirmed name and filter back into a file type. The same strings are used both ways,
 * so the chosen filter is recognised by plain comparison.
 */
#include "PreviewExportTypes.h"

#include <QFileInfo>
#include <QStringList>

namespace mc {

namespace {

using FileType = PreviewExportTypes::FileType;

const struct {
    FileType type;
    const char *extension;
    const char *filter;
} kTypes[] = {
    { FileType::Pdf, "pdf", "Documento PDF (*.pdf)" },
    { FileType::Workbook, "xlsx", "Planilha com a árvore de contas (*.xlsx)" },
    { FileType::Csv, "csv", "Texto CSV separado por ponto e vírgula (*.csv)" },
};

} // namespace

QString PreviewExportTypes::typeFilter(FileType type)
{
    for (const auto &known : kTypes) {
        if (known.type == type)
            return QString::fromUtf8(known.filter);
    }
    return QString();
}

QString PreviewExportTypes::filter(bool withRows)
{
    if (!withRows)
        return typeFilter(FileType::Pdf);
    QStringList filters;
    for (const auto &known : kTypes)
        filters << QString::fromUtf8(known.filter);
    return filters.join(QStringLiteral(";;"));
}

PreviewExportTypes::Target PreviewExportTypes::target(const QString &fileName, const QString &selectedFilter)
{
    const QString suffix = QFileInfo(fileName).suffix();
    // The typed extension wins over the chosen filter: "a.CSV" under the PDF filter stays "a.CSV"
    // and is a CSV file.
    for (const auto &known : kTypes) {
        if (suffix.compare(QLatin1String(known.extension), Qt::CaseInsensitive) == 0)
            return { fileName, known.type };
    }
    // An extension outside the table is kept as part of the name: "saldo.2024" under the workbook
    // filter becomes "saldo.2024.xlsx".
    for (const auto &known : kTypes) {
        if (selectedFilter == QString::fromUtf8(known.filter))
            return { fileName + QLatin1Char('.') + QLatin1String(known.extension), known.type };
    }
    return { fileName + QStringLiteral(".pdf"), FileType::Pdf };
}

} // namespace mc
