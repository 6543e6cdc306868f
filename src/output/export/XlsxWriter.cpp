/*
 * Builds a workbook with libxlsxwriter in a temporary file, which becomes the requested file only
 * when commit() succeeds. The constructor opens the temporary and prepares the date formats. Calls
 * that touch a sheet find it through sheetAt(), and check() turns a failing library status into an
 * Error with a Portuguese cause. The library runs in constant-memory mode, so the rows of a sheet
 * must be written in ascending order. m_workbook is null once the workbook is closed or discarded,
 * and sheetAt(), addWorksheet() and commit() then refuse to go on.
 */
#include "XlsxWriter.h"

#include "CellText.h"
#include "Error.h"
#include "StderrCapture.h"
#include "SystemErrorText.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <xlsxwriter.h>

namespace mc {

namespace {

lxw_format *dateFormat(lxw_workbook *workbook, const char *pattern)
{
    lxw_format *format = workbook_add_format(workbook);
    // A null format is passed on to the constructor, which treats it as out of memory.
    if (format)
        format_set_num_format(format, pattern);
    return format;
}

// The workbook library's error, told in the user's words; file errors by their system cause when
// the library left one.
QString causeOf(int status, int systemError)
{
    switch (status) {
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
        return QStringLiteral("memória insuficiente.");
    case LXW_ERROR_CREATING_XLSX_FILE:
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_PARAMETER_ERROR:
    case LXW_ERROR_ZIP_BAD_ZIP_FILE:
    case LXW_ERROR_ZIP_INTERNAL_ERROR:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
        // A system error of 0 means no cause was recorded, so a general sentence stands in for it.
        return systemError != 0 ? systemErrorText(systemError)
                                : QStringLiteral("falha ao gravar o conteúdo da planilha.");
    case LXW_ERROR_SHEETNAME_LENGTH_EXCEEDED:
        return QStringLiteral("o nome da planilha passa de 31 caracteres.");
    case LXW_ERROR_INVALID_SHEETNAME_CHARACTER:
    case LXW_ERROR_SHEETNAME_START_END_APOSTROPHE:
        return QStringLiteral("o nome da planilha tem caracteres não permitidos.");
    case LXW_ERROR_SHEETNAME_ALREADY_USED:
        return QStringLiteral("já existe uma planilha com esse nome.");
    case LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED:
        return QStringLiteral("o texto não cabe em uma célula.");
    case LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE:
        return QStringLiteral("a linha ou a coluna passa do limite da planilha.");
    default:
        return QStringLiteral("erro %1 do gerador de planilhas.").arg(status);
    }
}

} // namespace

const QString &XlsxWriter::cutMarker()
{
    static const QString marker = QStringLiteral("[...]");
    return marker;
}

XlsxWriter::XlsxWriter(const QString &fileName)
    : m_file(fileName)
{
    // The workbook library writes the temporary by its name.
    m_file.begin();
    lxw_workbook_options options {};
    // The library keeps just the current row in memory and writes it out when a later one begins;
    // cells of earlier rows can't be added afterwards.
    options.constant_memory = LXW_TRUE;
    {
        // The library prints its own English lines on failure; ours says it in Portuguese.
        StderrCapture libraryOutput;
        m_workbook = workbook_new_opt(QFile::encodeName(m_file.temporaryFileName()).constData(), &options);
    }
    if (m_workbook) {
        m_dateFormat = dateFormat(m_workbook, "dd/mm/yyyy");
        m_dateTimeFormat = dateFormat(m_workbook, "dd/mm/yyyy hh:mm:ss");
    }
    if (!m_workbook || !m_dateFormat || !m_dateTimeFormat) {
        // The destructor does not run for an object whose constructor throws, so the workbook has
        // to be freed here.
        discard();
        throw Error(
            QStringLiteral("Não foi possível criar o arquivo \"%1\": memória insuficiente.").arg(fileName));
    }
}

XlsxWriter::~XlsxWriter()
{
    discard();
}

void XlsxWriter::discard()
{
    // Frees the workbook without writing it. The pointer is cleared afterwards, so the destructor
    // may come here again after the constructor's failure path or a commit.
    if (m_workbook)
        lxw_workbook_free(m_workbook);
    m_workbook = nullptr;
    m_sheets.clear();
    m_file.discard();
}

void XlsxWriter::check(int status, const char *operation, int systemError) const
{
    // Success returns silently, so every library call that reports a status can be wrapped in
    // this.
    if (status != LXW_NO_ERROR)
        throw Error(QStringLiteral("Não foi possível gravar o arquivo \"%1\" (%2): %3")
                        .arg(fileName(), QString::fromUtf8(operation), causeOf(status, systemError)));
}

lxw_worksheet *XlsxWriter::sheetAt(int sheet) const
{
    // Tested before the index: closing also empties m_sheets, and the caller should hear that the
    // file is finished, not that the sheet is missing.
    if (!m_workbook)
        throw Error(QStringLiteral("O arquivo \"%1\" já foi concluído.").arg(fileName()));
    if (sheet < 0 || sheet >= int(m_sheets.size()))
        throw Error(QStringLiteral("A planilha %1 não existe no arquivo \"%2\".").arg(sheet).arg(fileName()));
    return m_sheets[size_t(sheet)];
}

int XlsxWriter::addWorksheet(const QString &name)
{
    if (!m_workbook)
        throw Error(QStringLiteral("O arquivo \"%1\" já foi concluído.").arg(fileName()));
    // Held in a variable because the library receives pointers into it in both calls below.
    const QByteArray utf8 = name.toUtf8();
    // An empty name skips validation and is passed as null, which makes the library choose one,
    // such as "Sheet2".
    if (!name.isEmpty())
        check(workbook_validate_sheet_name(m_workbook, utf8.constData()), "nome da planilha");
    lxw_worksheet *sheet = workbook_add_worksheet(m_workbook, name.isEmpty() ? nullptr : utf8.constData());
    if (!sheet)
        throw Error(QStringLiteral("Não foi possível criar a planilha \"%1\" no arquivo \"%2\".")
                        .arg(name, fileName()));
    m_sheets.push_back(sheet);
    // The index is the handle callers pass back; worksheets are never removed singly, so it stays
    // valid until the workbook goes.
    return int(m_sheets.size()) - 1;
}

QByteArray XlsxWriter::cellText(const QString &text)
{
    // Ordinary text takes this short way, without a second copy of the string.
    if (text.size() <= kMaxCellText && !CellText::needsMending(text))
        return text.toUtf8();
    QString clean = CellText::mended(text);
    // Measured after mending, which changes the length: a NUL disappears, and a carriage return
    // grows from one unit to seven.
    if (clean.size() > kMaxCellText) {
        qsizetype keep = kMaxCellText - cutMarker().size();
        // Surrogates are all paired after mending, so a high one at the cut would lose its low
        // half; the cut moves back by one to drop the pair whole.
        if (clean.at(keep - 1).isHighSurrogate())
            --keep;
        clean = clean.left(keep) + cutMarker();
    }
    return clean.toUtf8();
}

void XlsxWriter::writeText(int sheet, int row, int column, const QString &text, bool bold)
{
    // Resolved before format() is called, because sheetAt() throws on a finished file while
    // format() uses m_workbook unchecked.
    lxw_worksheet *target = sheetAt(sheet);
    const QByteArray utf8 = cellText(text);
    check(worksheet_write_string(
              target, lxw_row_t(row), lxw_col_t(column), utf8.constData(), format(QString(), bold)),
        "célula de texto");
}

lxw_format *XlsxWriter::format(const QString &numberFormat, bool bold)
{
    // Null is the library's default cell format.
    if (numberFormat.isEmpty() && !bold)
        return nullptr;
    // One format is shared by all cells with the same look instead of adding one per cell. The
    // first letter separates bold from plain: "b0.00" and "p0.00" are different entries. The
    // formats belong to the workbook and are freed with it.
    lxw_format *&cached = m_formats[(bold ? QLatin1Char('b') : QLatin1Char('p')) + numberFormat];
    if (!cached) {
        cached = workbook_add_format(m_workbook);
        if (!cached)
            throw Error(QStringLiteral("Não foi possível gravar o arquivo \"%1\": memória insuficiente.")
                            .arg(fileName()));
        if (!numberFormat.isEmpty())
            format_set_num_format(cached, numberFormat.toUtf8().constData());
        if (bold)
            format_set_bold(cached);
    }
    return cached;
}

void XlsxWriter::writeNumber(int sheet, int row, int column, double value, const QString &numberFormat)
{
    // A workbook has no notation for these; they would make the file unreadable.
    if (!std::isfinite(value)) {
        // Written as the words "inf", "-inf" or "nan".
        writeText(sheet, row, column, QString::number(value));
        return;
    }
    lxw_worksheet *target = sheetAt(sheet);
    check(
        worksheet_write_number(target, lxw_row_t(row), lxw_col_t(column), value, format(numberFormat, false)),
        "célula numérica");
}

void XlsxWriter::writeDateTime(int sheet, int row, int column, const QDateTime &value)
{
    const QDate date = value.date();
    const QTime time = value.time();
    // Midnight stands for "no time given": such a value is shown as a date alone, here and in the
    // text form below.
    const bool midnight = time == QTime(0, 0);
    // The workbook's calendar starts in 1900 and ends in 9999; other dates stay readable as text.
    if (!value.isValid() || date.year() < 1900 || date.year() > 9999) {
        // An invalid value formats to an empty string, so its cell shows nothing.
        writeText(sheet, row, column,
            value.toString(midnight ? QStringLiteral("dd/MM/yyyy") : QStringLiteral("dd/MM/yyyy HH:mm:ss")));
        return;
    }
    // Milliseconds travel as a fraction of the second: 5 s and 250 ms give 5.25.
    lxw_datetime cell { date.year(), date.month(), date.day(), time.hour(), time.minute(),
        time.second() + time.msec() / 1000.0 };
    check(worksheet_write_datetime(sheetAt(sheet), lxw_row_t(row), lxw_col_t(column), &cell,
              midnight ? m_dateFormat : m_dateTimeFormat),
        "célula de data");
}

void XlsxWriter::setColumnWidth(int sheet, int column, double width)
{
    // First and last column are the same, so one column changes. Widths outside the range are
    // clamped rather than refused.
    check(worksheet_set_column(sheetAt(sheet), lxw_col_t(column), lxw_col_t(column),
              std::clamp(width, 0.0, kMaxColumnWidth), nullptr),
        "largura de coluna");
}

void XlsxWriter::setRowLevel(int sheet, int row, int level)
{
    lxw_row_col_options options {};
    // Clamped before narrowing: 300 would otherwise wrap to 44 in eight bits. Lines deeper than
    // the limit share the deepest level.
    options.level = uint8_t(std::clamp(level, 0, kMaxOutlineLevel));
    // This counts as touching the row, so it must follow the ascending order of the cell writes.
    check(worksheet_set_row_opt(sheetAt(sheet), lxw_row_t(row), LXW_DEF_ROW_HEIGHT, nullptr, &options),
        "nível de agrupamento");
}

void XlsxWriter::setSummaryRowsAbove(int sheet)
{
    // The flags are, in order: outline shown, summary rows not below, summary columns to the
    // right, no automatic styles.
    worksheet_outline_settings(sheetAt(sheet), LXW_TRUE, LXW_FALSE, LXW_TRUE, LXW_FALSE);
}

void XlsxWriter::freezePanes(int sheet, int row, int column)
{
    // Row and column name the first cell that scrolls; what lies above and to the left of it stays
    // fixed.
    worksheet_freeze_panes(sheetAt(sheet), lxw_row_t(row), lxw_col_t(column));
}

void XlsxWriter::setAutoFilter(int sheet, int firstRow, int firstColumn, int lastRow, int lastColumn)
{
    // Both ends of the range are included, and the first row carries the filter buttons.
    check(worksheet_autofilter(sheetAt(sheet), lxw_row_t(firstRow), lxw_col_t(firstColumn),
              lxw_row_t(lastRow), lxw_col_t(lastColumn)),
        "filtro");
}

void XlsxWriter::setPrintSetup(int sheet, const PrintSetup &setup)
{
    lxw_worksheet *target = sheetAt(sheet);
    if (setup.landscape)
        worksheet_set_landscape(target);
    else
        worksheet_set_portrait(target);
    worksheet_set_paper(target, uint8_t(setup.paper));
    // A negative first row means that no rows are repeated.
    if (setup.firstRepeatedRow >= 0)
        check(worksheet_repeat_rows(
                  target, lxw_row_t(setup.firstRepeatedRow), lxw_row_t(setup.lastRepeatedRow)),
            "linhas repetidas na impressão");
    // One page wide and, by the 0, as many pages long as the rows need.
    if (setup.fitToWidth)
        worksheet_fit_to_pages(target, 1, 0);
    if (!setup.footer.isEmpty())
        check(worksheet_set_footer(target, setup.footer.toUtf8().constData()), "rodapé de impressão");
}

void XlsxWriter::commit()
{
    if (!m_workbook)
        throw Error(QStringLiteral("O arquivo \"%1\" já foi concluído.").arg(fileName()));
    try {
        // finish() may throw before or after the workbook is closed; if before, the destructor
        // still frees it.
        finish();
    } catch (...) {
        // A workbook that could not be finished leaves nothing behind, not even for the moment.
        m_file.discard();
        throw;
    }
}

void XlsxWriter::finish()
{
    if (m_sheets.empty())
        addWorksheet();
    // Successful calls don't reset errno, so an older value would otherwise be reported as the
    // cause of this failure.
    errno = 0;
    StderrCapture libraryOutput;
    const lxw_error closed = workbook_close(m_workbook);
    // Saved at once, since ending the capture may make system calls that change errno.
    const int systemError = errno;
    libraryOutput.finish();
    // workbook_close() frees the workbook even when it fails. Clearing the pointer before check()
    // can throw keeps discard() from freeing it twice.
    m_workbook = nullptr;
    m_sheets.clear();
    // Must come before the file is committed: a failed close throws here and the requested file is
    // not replaced.
    check(closed, "conclusão", systemError);
    m_file.commit();
}

} // namespace mc
