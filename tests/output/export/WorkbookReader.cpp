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
    sheets.append({"name": sheet.title, "cells": cells, "widths": widths})
print(json.dumps(sheets))
)";

bool runPython(const QStringList &arguments, QByteArray *output, QString *error)
{
    QProcess python;
    python.start(kPython, arguments);
    if (!python.waitForStarted() || !python.waitForFinished(120000)) {
        *error = python.errorString();
        return false;
    }
    *output = python.readAllStandardOutput();
    *error = QString::fromUtf8(python.readAllStandardError());
    return python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0;
}

} // namespace

QString WorkbookReader::unavailableReason()
{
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
        readable = copyFolder.filePath(QStringLiteral("copy.xlsx"));
        if (!QFile::copy(fileName, readable)) {
            ADD_FAILURE() << "cannot copy " << fileName.toStdString();
            return std::nullopt;
        }
    }
    QByteArray output;
    QString error;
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
        sheets << sheet;
    }
    return sheets;
}
