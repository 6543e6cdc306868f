#include "MonthlyReportExport.h"

#include "Error.h"
#include "Query.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <clocale>
#include <cmath>
#include <locale.h>
#include <xlsxwriter.h>

namespace mc {

namespace {

const char *const kMonthColumns[12] = {"MES_11", "MES_10", "MES_9", "MES_8", "MES_7", "MES_6",
                                       "MES_5",  "MES_4",  "MES_3", "MES_2", "MES_1", "MES_ATUAL"};

bool isAmount(const QString &column)
{
    return column.startsWith(QLatin1String("MES_")) || column == QLatin1String("VALOR_TOTAL");
}

QString csvField(const QString &text)
{
    if (!text.contains(QLatin1Char(';')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// The amount exactly to the cent, as every reader expects it whatever the locale.
QString csvAmount(const FieldValue &value)
{
    if (value.isNull())
        return QString();
    return QString::number(std::round(value.asFloat() * 100.0) / 100.0, 'f', 2);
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

// The C library formats numbers by the thread's locale; the workbook must always get a point.
class CNumericLocale
{
public:
    CNumericLocale() : m_c(newlocale(LC_NUMERIC_MASK, "C", nullptr)), m_previous(m_c ? uselocale(m_c) : nullptr) {}
    ~CNumericLocale()
    {
        if (m_c) {
            uselocale(m_previous);
            freelocale(m_c);
        }
    }
    CNumericLocale(const CNumericLocale &) = delete;
    CNumericLocale &operator=(const CNumericLocale &) = delete;

private:
    locale_t m_c;
    locale_t m_previous;
};

// Text as the workbook takes it: valid UTF-8 without NULs, cut with a visible mark at the cell limit.
QByteArray cellText(QString text)
{
    text.remove(QChar(0));
    constexpr int limit = 32767;
    if (text.size() > limit)
        text = text.left(limit - 3) + QStringLiteral("...");
    return text.toUtf8();
}

} // namespace

QStringList MonthlyReportExport::columns(bool movement)
{
    QStringList result{QStringLiteral("CLASSIFICACAO"), QStringLiteral("DESCRICAO")};
    for (const char *month : kMonthColumns)
        result << QString::fromLatin1(month);
    if (movement)
        result << QStringLiteral("VALOR_TOTAL");
    return result;
}

void MonthlyReportExport::writeCsv(Query &query, bool movement, const QString &fileName)
{
    const QStringList names = columns(movement);
    const std::vector<int> indexes = fieldIndexes(query, names);
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw Error(QStringLiteral("Não foi possível criar o arquivo \"%1\": %2").arg(fileName, file.errorString()));
    file.write(names.join(QLatin1Char(';')).toUtf8() + '\n');
    for (query.first(); !query.eof(); query.next()) {
        QStringList cells;
        for (size_t i = 0; i < indexes.size(); ++i) {
            const FieldValue value = query.field(indexes[i]);
            cells << (isAmount(names.at(int(i))) ? csvAmount(value) : csvField(value.asString()));
        }
        file.write(cells.join(QLatin1Char(';')).toUtf8() + '\n');
    }
    if (!file.commit())
        throw Error(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(fileName, file.errorString()));
}

void MonthlyReportExport::writeXlsx(Query &query, bool movement, const QString &fileName)
{
    const QStringList names = columns(movement);
    const std::vector<int> indexes = fieldIndexes(query, names);
    const QFileInfo target(fileName);
    QTemporaryFile temporary(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
    if (!temporary.open())
        throw Error(QStringLiteral("Não foi possível criar o arquivo \"%1\": %2").arg(fileName, temporary.errorString()));
    temporary.close();
    const QByteArray temporaryName = QFile::encodeName(temporary.fileName());

    CNumericLocale cLocale;
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    lxw_workbook *workbook = workbook_new_opt(temporaryName.constData(), &options);
    if (!workbook)
        throw Error(QStringLiteral("Não foi possível criar o arquivo \"%1\".").arg(fileName));
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, "Relatorio");
    lxw_format *amount = workbook_add_format(workbook);
    format_set_num_format(amount, "#,##0.00");
    lxw_error status = LXW_NO_ERROR;
    for (int c = 0; c < names.size() && status == LXW_NO_ERROR; ++c)
        status = worksheet_write_string(sheet, 0, lxw_col_t(c), names.at(c).toUtf8().constData(), nullptr);
    worksheet_set_column(sheet, 0, 0, 16, nullptr);
    worksheet_set_column(sheet, 1, 1, 50, nullptr);
    worksheet_set_column(sheet, 2, lxw_col_t(names.size() - 1), 15, nullptr);
    lxw_row_t row = 1;
    try {
        for (query.first(); !query.eof() && status == LXW_NO_ERROR; query.next(), ++row) {
            for (size_t i = 0; i < indexes.size() && status == LXW_NO_ERROR; ++i) {
                const FieldValue value = query.field(indexes[i]);
                if (value.isNull())
                    continue;
                if (isAmount(names.at(int(i))))
                    status = worksheet_write_number(sheet, row, lxw_col_t(i), std::round(value.asFloat() * 100.0) / 100.0, amount);
                else
                    status = worksheet_write_string(sheet, row, lxw_col_t(i), cellText(value.asString()).constData(), nullptr);
            }
        }
    } catch (...) {
        workbook_close(workbook);
        throw;
    }
    const lxw_error closed = workbook_close(workbook);
    if (status == LXW_NO_ERROR)
        status = closed;
    if (status != LXW_NO_ERROR)
        throw Error(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                        .arg(fileName, QString::fromUtf8(lxw_strerror(status))));
    temporary.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    if (std::rename(temporaryName.constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0)
        throw Error(QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(fileName));
    temporary.setAutoRemove(false);
}

} // namespace mc
