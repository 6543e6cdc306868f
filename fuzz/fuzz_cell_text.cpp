// Hostile texts through the workbook writer, read back from the file as the tests' reader
// (openpyxl) reads it: the worksheet's XML text, the workbook's "_xHHHH_" escapes left as they are.
// Property: each cell reads back as the text written, but for the documented changes: NULs
// dropped; unpaired UTF-16 halves, bad UTF-8 and the non-characters U+FFFE and U+FFFF as U+FFFD;
// control characters but tab and line feed as "_xHHHH_"; a text over 32,767 characters cut, ending
// with the cut marker.
#include "FuzzCheck.h"
#include "XlsxWriter.h"

#include <QFile>
#include <QXmlStreamReader>

#include <minizip/unzip.h>
#include <unistd.h>

using mc::fuzz::check;
using mc::fuzz::fail;

namespace {

// What a cell must read back as, written here without the writer's code.
QString expected(const QString &text)
{
    QString kept;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isNull())
            continue;
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            kept += c;
            kept += text.at(++i);
        } else if (c.isSurrogate() || c.unicode() >= 0xFFFE) {
            kept += QChar(QChar::ReplacementCharacter);
        } else if (c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\n')) {
            kept += QStringLiteral("_x")
                + QString::number(c.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0'))
                + QLatin1Char('_');
        } else {
            kept += c;
        }
    }
    if (kept.size() > mc::XlsxWriter::kMaxCellText) {
        qsizetype keep = mc::XlsxWriter::kMaxCellText - mc::XlsxWriter::cutMarker().size();
        if (kept.at(keep - 1).isHighSurrogate())
            --keep;
        kept = kept.left(keep) + mc::XlsxWriter::cutMarker();
    }
    return kept;
}

QByteArray member(const QString &zipFile, const char *name)
{
    unzFile zip = unzOpen64(QFile::encodeName(zipFile).constData());
    if (!zip)
        fail("a planilha gravada não abre como zip", zipFile);
    QByteArray content;
    if (unzLocateFile(zip, name, 0) == UNZ_OK && unzOpenCurrentFile(zip) == UNZ_OK) {
        char buffer[65536];
        int n = 0;
        while ((n = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0)
            content.append(buffer, n);
        check(n == 0, "a planilha gravada tem um membro corrompido", QString::fromLatin1(name));
        unzCloseCurrentFile(zip);
    }
    unzClose(zip);
    return content;
}

// The texts of the first worksheet's cells in column A, in row order.
QStringList readTexts(const QString &fileName)
{
    QXmlStreamReader xml(member(fileName, "xl/worksheets/sheet1.xml"));
    QStringList texts;
    bool inCell = false;
    QString cell;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("c")) {
            inCell = true;
            cell.clear();
        } else if (inCell && xml.isStartElement() && xml.name() == QLatin1String("t")) {
            cell += xml.readElementText();
        } else if (xml.isEndElement() && xml.name() == QLatin1String("c")) {
            inCell = false;
            texts << cell;
        }
    }
    check(!xml.hasError(), "a planilha gravada não é XML válido", xml.errorString());
    return texts;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    // The first byte picks how the rest reads: UTF-8 (bad bytes as U+FFFD) or UTF-16 code units
    // (unpaired halves stay), and whether the last cell repeats the text beyond a cell's limit.
    const QByteArray rest(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const QString text = data[0] & 1
        ? QString(reinterpret_cast<const QChar *>(rest.constData()), rest.size() / 2)
        : QString::fromUtf8(rest);
    QStringList cells = text.split(QChar(0x1e));
    if (data[0] & 2 && !text.isEmpty())
        cells << text.repeated(mc::XlsxWriter::kMaxCellText / text.size() + 1);

    static const QString fileName
        = mc::fuzz::scratchFolder() + QStringLiteral("/fuzz_cell_text-%1.xlsx").arg(getpid());
    {
        mc::XlsxWriter writer(fileName);
        const int sheet = writer.addWorksheet();
        for (int row = 0; row < cells.size(); ++row)
            writer.writeText(sheet, row, 0, cells[row]);
        writer.commit();
    }
    const QStringList back = readTexts(fileName);
    QFile::remove(fileName);
    // Empty texts leave no cell.
    QStringList wanted;
    for (const QString &cell : cells)
        if (!expected(cell).isEmpty())
            wanted << expected(cell);
    check(back.size() == wanted.size(), "a planilha tem outro número de células",
        QStringLiteral("%1 lidas, %2 gravadas").arg(back.size()).arg(wanted.size()));
    for (int i = 0; i < back.size(); ++i)
        check(back[i] == wanted[i], "a célula lida difere da gravada",
            QStringLiteral("gravada: %1\nlida:    %2").arg(wanted[i].left(300), back[i].left(300)));
    return 0;
}
