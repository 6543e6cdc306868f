/*
 * Writes a workbook into a hidden temporary file beside the target and moves it over the target on
 * commit, so a failed or abandoned export leaves an existing file as it was. The constructor opens
 * the workbook and its two date formats, addWorksheet hands out the indexes that the write methods
 * take, and commit closes, syncs and renames. Library statuses pass through check, which turns
 * failures into mc::Error. A null m_workbook marks a workbook that is closed or discarded, and
 * later calls on it throw.
 */
#include "XlsxWriter.h"

#include "Error.h"
#include "StderrCapture.h"
#include "XlsxErrorText.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <xlsxwriter.h>

namespace mc {

namespace {

// Gives null when the library cannot allocate the format; the constructor tests both results
// together. The workbook owns the format.
lxw_format *dateFormat(lxw_workbook *workbook, const char *pattern)
{
    lxw_format *format = workbook_add_format(workbook);
    if (format)
        format_set_num_format(format, pattern);
    return format;
}

// Forces the written data to the disk before the rename makes it the file, so a crash right
// after the export cannot leave an empty file under the target's name.
bool syncToDisk(const QString &fileName)
{
    QFile file(fileName);
    // fsync acts on the file and not just on what this handle wrote, so a read-only handle opened
    // after the library has closed the file is enough.
    return file.open(QIODevice::ReadOnly) && ::fsync(file.handle()) == 0;
}

} // namespace

const QString &XlsxWriter::cutMarker()
{
    static const QString marker = QStringLiteral("[...]");
    return marker;
}

XlsxWriter::XlsxWriter(const QString &fileName)
    : m_fileName(fileName)
{
    const QFileInfo target(fileName);
    // The temporary file shares the target's directory because a rename cannot cross file systems.
    // QTemporaryFile replaces the XXXXXX with a unique part.
    m_temporary = std::make_unique<QTemporaryFile>(
        target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
    if (!m_temporary->open())
        throw Error(QStringLiteral("Não foi possível criar o arquivo \"%1\": %2")
                        .arg(fileName, m_temporary->errorString()));
    // The library opens the file itself by name; closing here keeps both the name and the
    // automatic removal.
    m_temporary->close();

    lxw_workbook_options options {};
    // In this mode the library keeps only the current row in memory, so callers must write each
    // sheet's cells in ascending row order; a row already passed can no longer be changed.
    options.constant_memory = LXW_TRUE;
    {
        // The library prints its own English lines on failure; ours below says it in Portuguese.
        StderrCapture libraryOutput;
        m_workbook = workbook_new_opt(QFile::encodeName(m_temporary->fileName()).constData(), &options);
    }
    if (m_workbook) {
        m_dateFormat = dateFormat(m_workbook, "dd/mm/yyyy");
        m_dateTimeFormat = dateFormat(m_workbook, "dd/mm/yyyy hh:mm:ss");
    }
    if (!m_workbook || !m_dateFormat || !m_dateTimeFormat) {
        // The destructor does not run when a constructor throws, so the workbook has to be freed
        // here.
        discard();
        throw Error(
            QStringLiteral("Não foi possível criar o arquivo \"%1\": memória insuficiente.").arg(fileName));
    }
}

XlsxWriter::~XlsxWriter()
{
    discard();
}

// Frees the workbook without writing it out. The worksheet pointers belong to it and are dropped
// along with it, and the null pointer makes a repeated call harmless.
void XlsxWriter::discard()
{
    if (m_workbook)
        lxw_workbook_free(m_workbook);
    m_workbook = nullptr;
    m_sheets.clear();
}

// The operation name and the library's reason both go into the message, so the user sees which
// step failed.
void XlsxWriter::check(int status, const char *operation) const
{
    if (status != LXW_NO_ERROR)
        throw Error(QStringLiteral("Não foi possível gravar o arquivo \"%1\" (%2): %3.")
                        .arg(m_fileName, QString::fromUtf8(operation), XlsxErrorText::of(status)));
}

lxw_worksheet *XlsxWriter::sheetAt(int sheet) const
{
    if (!m_workbook)
        throw Error(QStringLiteral("O arquivo \"%1\" já foi concluído.").arg(m_fileName));
    if (sheet < 0 || sheet >= int(m_sheets.size()))
        throw Error(QStringLiteral("A planilha %1 não existe no arquivo \"%2\".").arg(sheet).arg(m_fileName));
    return m_sheets[size_t(sheet)];
}

// Returns the 0-based index for the write methods. An empty name skips validation and lets the
// library pick its default name; a given name is validated first so that the error tells the exact
// reason.
int XlsxWriter::addWorksheet(const QString &name)
{
    if (!m_workbook)
        throw Error(QStringLiteral("O arquivo \"%1\" já foi concluído.").arg(m_fileName));
    const QByteArray utf8 = name.toUtf8();
    if (!name.isEmpty())
        check(workbook_validate_sheet_name(m_workbook, utf8.constData()), "nome da planilha");
    lxw_worksheet *sheet = workbook_add_worksheet(m_workbook, name.isEmpty() ? nullptr : utf8.constData());
    if (!sheet)
        throw Error(QStringLiteral("Não foi possível criar a planilha \"%1\" no arquivo \"%2\".")
                        .arg(name, m_fileName));
    m_sheets.push_back(sheet);
    return int(m_sheets.size()) - 1;
}

QByteArray XlsxWriter::cellText(const QString &text)
{
    // Most texts need one scan and no copy. Any surrogate, even in a valid pair, takes the slow
    // path, where pairing is checked.
    const bool clean = text.size() <= kMaxCellText
        && std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c.isNull() || c.isSurrogate(); });
    if (clean)
        return text.toUtf8();
    return cleanedText(text);
}

// The slow path of cellText, for texts that need mending.
QByteArray XlsxWriter::cleanedText(const QString &text)
{
    QString clean;
    clean.reserve(std::min<qsizetype>(text.size(), kMaxCellText));
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        // The library takes a NUL-terminated string, so an embedded NUL would cut the cell's text
        // short.
        if (c.isNull())
            continue;
        if (c.isHighSurrogate() && i + 1 < size && text.at(i + 1).isLowSurrogate()) {
            clean.append(c);
            clean.append(text.at(++i));
        } else if (c.isSurrogate()) {
            // Half a pair has no valid UTF-8 form, so U+FFFD takes its place.
            clean.append(QChar::ReplacementCharacter);
        } else {
            clean.append(c);
        }
    }
    if (clean.size() > kMaxCellText) {
        // The limit counts UTF-16 units and includes the five of the marker. If the last unit kept
        // is the first half of a pair, it goes too, leaving the result one unit under the limit.
        qsizetype keep = kMaxCellText - cutMarker().size();
        if (clean.at(keep - 1).isHighSurrogate())
            --keep;
        clean = clean.left(keep) + cutMarker();
    }
    return clean.toUtf8();
}

void XlsxWriter::writeText(int sheet, int row, int column, const QString &text)
{
    lxw_worksheet *target = sheetAt(sheet);
    const QByteArray utf8 = cellText(text);
    check(worksheet_write_string(target, lxw_row_t(row), lxw_col_t(column), utf8.constData(), nullptr),
        "célula de texto");
}

lxw_format *XlsxWriter::numberFormat(const QString &pattern)
{
    if (pattern.isEmpty())
        return nullptr;
    // The reference points at the map's own entry, so a new format is cached by the assignment
    // below and each pattern is created once per workbook. After a failed creation the entry stays
    // null and a later call tries again.
    lxw_format *&format = m_numberFormats[pattern];
    if (!format) {
        format = workbook_add_format(m_workbook);
        if (!format)
            throw Error(QStringLiteral("Não foi possível gravar o arquivo \"%1\": memória insuficiente.")
                            .arg(m_fileName));
        format_set_num_format(format, pattern.toUtf8().constData());
    }
    return format;
}

void XlsxWriter::writeNumber(int sheet, int row, int column, double value, const QString &numberFormat)
{
    // A workbook has no notation for these; they would make the file unreadable.
    if (!std::isfinite(value)) {
        writeText(sheet, row, column, QString::number(value));
        return;
    }
    lxw_worksheet *target = sheetAt(sheet);
    check(worksheet_write_number(
              target, lxw_row_t(row), lxw_col_t(column), value, this->numberFormat(numberFormat)),
        "célula de número");
}

void XlsxWriter::writeDateTime(int sheet, int row, int column, const QDateTime &value)
{
    const QDate date = value.date();
    const QTime time = value.time();
    // A time of exactly 00:00 counts as a date alone and is shown without a time, both in date
    // cells and in the text fallback.
    const bool midnight = time == QTime(0, 0);
    // The workbook's calendar starts in 1900 and ends in 9999; other dates stay readable as text.
    if (!value.isValid() || date.year() < 1900 || date.year() > 9999) {
        writeText(sheet, row, column,
            value.toString(midnight ? QStringLiteral("dd/MM/yyyy") : QStringLiteral("dd/MM/yyyy HH:mm:ss")));
        return;
    }
    // Milliseconds become a fraction of the seconds: 5 s and 250 ms give 5.25.
    lxw_datetime cell { date.year(), date.month(), date.day(), time.hour(), time.minute(),
        time.second() + time.msec() / 1000.0 };
    check(worksheet_write_datetime(sheetAt(sheet), lxw_row_t(row), lxw_col_t(column), &cell,
              midnight ? m_dateFormat : m_dateTimeFormat),
        "célula de data");
}

void XlsxWriter::setColumnWidth(int sheet, int column, double width)
{
    // First and last column are the same, so one column changes; a width outside 0 to
    // kMaxColumnWidth is brought to the nearer limit.
    check(worksheet_set_column(sheetAt(sheet), lxw_col_t(column), lxw_col_t(column),
              std::clamp(width, 0.0, kMaxColumnWidth), nullptr),
        "largura de coluna");
}

void XlsxWriter::commit()
{
    if (!m_workbook)
        throw Error(QStringLiteral("O arquivo \"%1\" já foi concluído.").arg(m_fileName));
    try {
        finish();
    } catch (...) {
        // A workbook that could not be finished leaves nothing behind, not even for the moment.
        m_temporary->remove();
        throw;
    }
    // The data now lives under the target's name, so the temporary object gives up its duty to
    // delete it.
    m_temporary->setAutoRemove(false);
}

void XlsxWriter::finish()
{
    if (m_sheets.empty())
        addWorksheet();
    StderrCapture libraryOutput;
    const lxw_error closed = workbook_close(m_workbook);
    libraryOutput.finish();
    // workbook_close frees the workbook even when it reports an error, so the pointers are cleared
    // before check can throw; otherwise the destructor would free it twice.
    m_workbook = nullptr;
    m_sheets.clear();
    check(closed, "conclusão");

    const QFileInfo target(m_fileName);
    const QString temporaryName = m_temporary->fileName();
    // The new file keeps the permissions of the one it replaces; a new one is readable by all.
    const QFile::Permissions permissions = target.exists()
        ? QFile::permissions(m_fileName)
        : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    // Permissions and sync come before the rename, so the target's name never shows a file with
    // the wrong mode or with data not yet on disk.
    if (!QFile::setPermissions(temporaryName, permissions) || !syncToDisk(temporaryName))
        throw Error(QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(m_fileName));
    // rename replaces an existing target in one step: other programs see either the old file or
    // the complete new one.
    if (std::rename(QFile::encodeName(temporaryName).constData(),
            QFile::encodeName(target.absoluteFilePath()).constData())
        != 0) {
        throw Error(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                        .arg(m_fileName, QString::fromLocal8Bit(std::strerror(errno))));
    }
}

} // namespace mc
