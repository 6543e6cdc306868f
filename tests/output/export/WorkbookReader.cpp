/*
 * Reads a workbook for the tests by running a Python script in a child process and turning the
 * JSON it prints into WorkbookSheet values. Both public functions go through runPython: one probes
 * whether openpyxl can be imported, the other passes the dump script and the workbook's path. The
 * script and the parsing code share a set of JSON keys, so a key changed in one must change in the
 * other. Tests ask for the unavailable reason first, because a read that cannot run counts as a
 * failure, not as a skip.
 */
#include "WorkbookReader.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString kPython = QStringLiteral("/usr/bin/python3");

// Prints one JSON array with an object per sheet. Dates and times become ISO strings because JSON
// has no type for them; "t" carries the data type so that the C++ side can tell them from text.
// "fitToWidth" needs the fit-to-page flag on, a width of 1 page or unset, and a height of 0.
const char *const kDump = R"(
import datetime, json, sys
import openpyxl
book = openpyxl.load_workbook(sys.argv[1])
sheets = []
for sheet in book.worksheets:
    cells = {}
    for row in sheet.iter_rows():
        for cell in row:
            if cell.value is None:
                continue
            value = cell.value
            if isinstance(value, (datetime.datetime, datetime.date, datetime.time)):
                value = value.isoformat()
            cells[cell.coordinate] = {"t": cell.data_type, "v": value, "f": cell.number_format}
    widths = {key: dim.width for key, dim in sheet.column_dimensions.items() if dim.customWidth}
    levels = {str(key): dim.outline_level for key, dim in sheet.row_dimensions.items() if dim.outline_level}
    outline = sheet.sheet_properties.outlinePr
    fit = sheet.sheet_properties.pageSetUpPr
    sheets.append({"name": sheet.title, "cells": cells, "widths": widths, "levels": levels,
        "frozen": sheet.freeze_panes or "", "filter": sheet.auto_filter.ref or "",
        "summaryBelow": outline is None or outline.summaryBelow is None or bool(outline.summaryBelow),
        "orientation": sheet.page_setup.orientation or "", "paper": str(sheet.page_setup.paperSize or ""),
        "titleRows": sheet.print_title_rows or "",
        "fitToWidth": fit is not None and bool(fit.fitToPage) and sheet.page_setup.fitToWidth in (None, 1, "1")
            and sheet.page_setup.fitToHeight in (0, "0"),
        "footer": sheet.oddFooter.center.text or ""})
print(json.dumps(sheets))
)";

// True when the child started, ended within two minutes and exited normally with code 0. The error
// text is Qt's own when the child did not start or finish, otherwise whatever the script wrote to
// standard error; output stays untouched in the first case.
bool runPython(const QStringList &arguments, QByteArray *output, QString *error)
{
    QProcess python;
    python.start(kPython, arguments);
    if (!python.waitForStarted() || !python.waitForFinished(120000)) {
        *error = python.errorString();
        // Leaving here destroys the QProcess, which kills a child that is still running.
        return false;
    }
    *output = python.readAllStandardOutput();
    *error = QString::fromUtf8(python.readAllStandardError());
    return python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0;
}

} // namespace

QString WorkbookReader::unavailableReason()
{
    // The static makes the probe run once per process; later calls return the stored answer
    // without starting Python again.
    static const QString reason = [] {
        QByteArray output;
        QString error;
        if (!runPython({ QStringLiteral("-c"), QStringLiteral("import openpyxl") }, &output, &error))
            return QStringLiteral("no workbook reader: %1 cannot import openpyxl (%2)")
                .arg(kPython, error.trimmed());
        return QString();
    }();
    return reason;
}

std::optional<QList<WorkbookSheet>> WorkbookReader::read(const QString &fileName)
{
    // The reader goes by the file's extension; a workbook saved under another name is read
    // through a copy called .xlsx.
    QTemporaryDir copyFolder;
    QString readable = fileName;
    if (!fileName.endsWith(QLatin1String(".xlsx"))) {
        // The test above is case-sensitive, so "BOOK.XLSX" is copied too. copyFolder belongs to
        // the whole function, which keeps the copy in place until Python has read it.
        readable = copyFolder.filePath(QStringLiteral("copy.xlsx"));
        if (!QFile::copy(fileName, readable)) {
            ADD_FAILURE() << "cannot copy " << fileName.toStdString();
            return std::nullopt;
        }
    }
    QByteArray output;
    QString error;
    // With -c, sys.argv[0] is "-c" itself, so the path arrives as sys.argv[1].
    if (!runPython({ QStringLiteral("-c"), QString::fromUtf8(kDump), readable }, &output, &error)) {
        ADD_FAILURE() << "the workbook " << fileName.toStdString()
                      << " does not read: " << error.toStdString();
        return std::nullopt;
    }
    QList<WorkbookSheet> sheets;
    for (const QJsonValue &sheetValue : QJsonDocument::fromJson(output).array()) {
        const QJsonObject sheetObject = sheetValue.toObject();
        WorkbookSheet sheet;
        sheet.name = sheetObject.value(QStringLiteral("name")).toString();
        const QJsonObject cells = sheetObject.value(QStringLiteral("cells")).toObject();
        for (auto it = cells.begin(); it != cells.end(); ++it) {
            const QJsonObject cellObject = it.value().toObject();
            WorkbookCell cell;
            cell.type = cellObject.value(QStringLiteral("t")).toString();
            cell.numberFormat = cellObject.value(QStringLiteral("f")).toString();
            const QJsonValue value = cellObject.value(QStringLiteral("v"));
            // The type decides before the JSON kind does: a date arrives as a string such as
            // "2024-03-15T10:30:05" and would otherwise be stored as text.
            if (cell.type == QLatin1String("d"))
                cell.value = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
            else if (value.isDouble())
                cell.value = value.toDouble();
            else
                cell.value = value.toString();
            sheet.cells.insert(it.key(), cell);
        }
        const QJsonObject widths = sheetObject.value(QStringLiteral("widths")).toObject();
        for (auto it = widths.begin(); it != widths.end(); ++it)
            sheet.widths.insert(it.key(), it.value().toDouble());
        const QJsonObject levels = sheetObject.value(QStringLiteral("levels")).toObject();
        // JSON keys are strings, so row 9 comes as "9" and is turned back into a number here.
        for (auto it = levels.begin(); it != levels.end(); ++it)
            sheet.rowLevels.insert(it.key().toInt(), it.value().toInt());
        sheet.frozenAt = sheetObject.value(QStringLiteral("frozen")).toString();
        sheet.autoFilter = sheetObject.value(QStringLiteral("filter")).toString();
        sheet.summaryBelow = sheetObject.value(QStringLiteral("summaryBelow")).toBool();
        sheet.orientation = sheetObject.value(QStringLiteral("orientation")).toString();
        sheet.paperSize = sheetObject.value(QStringLiteral("paper")).toString();
        sheet.printTitleRows = sheetObject.value(QStringLiteral("titleRows")).toString();
        sheet.fitToWidth = sheetObject.value(QStringLiteral("fitToWidth")).toBool();
        sheet.footer = sheetObject.value(QStringLiteral("footer")).toString();
        sheets << sheet;
    }
    return sheets;
}
