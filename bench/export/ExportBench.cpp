// Speed and memory of the spreadsheet exports. A table of 14 columns (a classification, a
// description and twelve monthly amounts, the shape of the monthly report's balance layout) is
// filled in an embedded database in a temporary folder; each size is then exported to XLSX by
// field type (mc::ReportWorkbook, the export dialog's path) and by text (mc::SpreadsheetExport),
// reading the query one way. For each run it prints rows per second and the peak memory the run
// added to the process, next to two bounds: reading the same rows without writing them, and
// writing the same cells through the workbook writer without a query (the library's own pace,
// most of it the final compression of the sheet).
// Targets: at least 100,000 rows per second for 100,000 rows, and peak memory flat in the number
// of rows (the workbook is written in constant memory).
// "--rapido" measures 100,000 rows only; "--manter FILE" copies the last workbook to FILE.

#include "Database.h"
#include "EmbeddedDatabase.h"
#include "Error.h"
#include "FormatSettings.h"
#include "Query.h"
#include "ReportWorkbook.h"
#include "SpreadsheetExport.h"
#include "XlsxWriter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <functional>

using namespace mc;

namespace {

long statusKilobytes(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// Starts a new peak: the kernel's high-water mark of resident memory drops to the current size.
bool resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

void fill(QSqlDatabase db, int rows)
{
    const QString create = QStringLiteral(
        "CREATE TABLE SALDOS (CLASSIFICACAO VARCHAR(30), DESCRICAO VARCHAR(60), MES_11 REAL, MES_10 REAL, "
        "MES_9 REAL, MES_8 REAL, MES_7 REAL, MES_6 REAL, MES_5 REAL, MES_4 REAL, MES_3 REAL, MES_2 REAL, "
        "MES_1 REAL, MES_ATUAL REAL)");
    const QString insert = QStringLiteral(
        "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < :rows) "
        "INSERT INTO SALDOS SELECT printf('%d.%02d.%03d.%04d', x % 9 + 1, x % 97, x % 997, x), "
        "'Conta analítica número ' || x, "
        "round(x * 1.01, 2), round(x * 1.02, 2), round(x * 1.03, 2), round(x * 1.04, 2), "
        "round(x * 1.05, 2), round(x * 1.06, 2), round(-x * 1.07, 2), round(x * 1.08, 2), "
        "round(x * 1.09, 2), round(x * 1.10, 2), round(x * 1.11, 2), round(x * 1.12, 2) FROM n");
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("DROP TABLE IF EXISTS SALDOS")) || !query.exec(create))
        throw Error(query.lastError().text());
    if (!query.prepare(insert))
        throw Error(query.lastError().text());
    query.bindValue(QStringLiteral(":rows"), rows);
    if (!query.exec())
        throw Error(query.lastError().text());
}

struct Run {
    double seconds;
    long peakAddedKb;
};

Run measure(const std::function<void()> &work)
{
    const long before = statusKilobytes("VmRSS");
    const bool reset = resetPeak();
    QElapsedTimer timer;
    timer.start();
    work();
    const double seconds = timer.nsecsElapsed() / 1e9;
    return { seconds, reset ? statusKilobytes("VmHWM") - before : -1 };
}

std::unique_ptr<Query> openRows()
{
    auto query = std::make_unique<Query>();
    query->setUnidirectional(true);
    query->setSqlText(QStringLiteral("SELECT * FROM SALDOS ORDER BY rowid"));
    query->open();
    return query;
}

// The cells of the table, written straight to the workbook writer.
void writeWithoutQuery(const QString &file, int rows)
{
    XlsxWriter writer(file);
    const int sheet = writer.addWorksheet(ReportWorkbook::sheetName());
    for (int x = 1; x <= rows; ++x) {
        writer.writeText(
            sheet, x, 0, QStringLiteral("%1.%2.%3.%4").arg(x % 9 + 1).arg(x % 97).arg(x % 997).arg(x));
        writer.writeText(sheet, x, 1, QStringLiteral("Conta analítica número %1").arg(x));
        for (int month = 0; month < 12; ++month)
            writer.writeNumber(sheet, x, month + 2, std::round(x * (1.01 + month * 0.01) * 100.0) / 100.0);
    }
    writer.commit();
}

void print(const char *what, int rows, const Run &run)
{
    std::printf("  %-26s %8.3f s %12.0f rows/s   peak +%6ld KiB\n", what, run.seconds, rows / run.seconds,
        run.peakAddedKb);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const bool quick = arguments.contains(QStringLiteral("--rapido"));
    const int keepAt = arguments.indexOf(QStringLiteral("--manter"));
    const QString keep = keepAt >= 0 ? arguments.value(keepAt + 1) : QString();
    const QList<int> sizes = quick ? QList<int> { 100000 } : QList<int> { 10000, 100000, 300000 };

    try {
        QTemporaryDir dir;
        const QString connectionName = QStringLiteral("bench");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
            db.setDatabaseName(dir.filePath(QStringLiteral("bench.db")));
            if (!db.open())
                throw Error(db.lastError().text());
            EmbeddedDatabase::create(db);
        }
        Database database(QStringLiteral("Data_Base"));
        database.attach(connectionName);
        FormatSettings::instance().setSeparators(QLatin1Char(','), QLatin1Char('.'));
        const QString file = dir.filePath(QStringLiteral("export.xlsx"));

        std::printf(
            "Spreadsheet export, 14 columns per row (target: >= 100000 rows/s at 100000 rows; peak flat)\n");
        for (int rows : sizes) {
            fill(QSqlDatabase::database(connectionName), rows);
            std::printf("%d rows:\n", rows);
            print("read only", rows, measure([] {
                auto query = openRows();
                for (query->first(); !query->eof(); query->next())
                    static_cast<void>(query->field(13).asFloat());
            }));
            print("writer alone (no query)", rows, measure([&] { writeWithoutQuery(file, rows); }));
            print("by field type (dialog)", rows, measure([&] {
                auto query = openRows();
                ReportWorkbook workbook;
                workbook.setFileName(file);
                workbook.write(*query);
            }));
            std::printf("  %-26s %8.1f MiB\n", "file size", QFile(file).size() / 1048576.0);
            print("by text", rows, measure([&] {
                auto query = openRows();
                SpreadsheetExport::write(*query, file, 0);
            }));
        }
        if (!keep.isEmpty() && (QFile::exists(keep) ? QFile::remove(keep) : true))
            QFile::copy(file, keep);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
