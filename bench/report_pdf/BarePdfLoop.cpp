// The yardstick of the report PDF benchmark: a bare QPdfWriter loop that draws the texts and lines
// a PageTextRecorder file holds, page by page as it reads them (memory stays flat), with one
// QFont per text style and QPainter::drawText at each baseline. No measuring, alignment or
// layout: only drawing and writing.
//
// Usage: bare_pdf_loop RECORDED_PAGES OUTPUT.pdf

#include "PageTextRecorder.h"

#include <QDataStream>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include <cstdio>
#include <vector>

using mc::PageTextRecorder;

// Replays a stream of tagged records in one pass: each turn of the loop reads a tag byte and then
// the fields belonging to it, in the order and types that PageTextRecorder::addPage writes them.
// The page size record has to come first, because it starts the painter that all drawing goes
// through. Styles are kept by index for the texts that follow them. Wrong usage exits with 2 and a
// reported failure with 1; on success the page count goes to standard output.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "Uso: bare_pdf_loop PAGINAS_GRAVADAS SAIDA.pdf\n");
        return 2;
    }
    QFile input(QString::fromLocal8Bit(argv[1]));
    if (!input.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "não foi possível ler %s\n", argv[1]);
        return 1;
    }
    QDataStream in(&input);
    QPdfWriter writer(QString::fromLocal8Bit(argv[2]));
    // Makes one device pixel equal one layout unit, so recorded positions, pen widths and font
    // pixel sizes are used unscaled: x = 600 lands half an inch from the left edge.
    writer.setResolution(1200);
    QPainter painter;
    std::vector<QFont> fonts;
    std::vector<QColor> colours;
    int pages = 0;
    bool pageOpen = false;
    while (!in.atEnd() && in.status() == QDataStream::Ok) {
        quint8 record = 0;
        in >> record;
        // A page is started by its first record, not by the end of the page before, so no blank
        // page trails the last one. The first page comes from painter.begin, hence the test on
        // pages. An empty page still counts, as its kEndOfPage record opens it here.
        if (pageOpen == false && record != PageTextRecorder::kPageSize) {
            if (pages > 0)
                writer.newPage();
            pageOpen = true;
        }
        switch (record) {
        case PageTextRecorder::kPageSize: {
            double width = 0, height = 0;
            int orientation = 0;
            in >> width >> height >> orientation;
            // Set before begin so that the first page already has this size; zero margins keep the
            // origin at the paper's corner.
            writer.setPageLayout(QPageLayout(QPageSize(QSizeF(width, height), QPageSize::Millimeter),
                QPageLayout::Orientation(orientation), QMarginsF()));
            if (!painter.begin(&writer)) {
                std::fprintf(stderr, "o QPdfWriter não pôde ser iniciado\n");
                return 1;
            }
            break;
        }
        case PageTextRecorder::kStyle: {
            quint16 index = 0;
            QString family;
            int pixelSize = 0;
            bool bold = false, italic = false, underline = false;
            quint32 rgba = 0;
            in >> index >> family >> pixelSize >> bold >> italic >> underline >> rgba;
            // Styles arrive in order of first use, so an index may skip ahead: index 3 arriving
            // first grows both vectors to 4.
            if (fonts.size() <= index) {
                fonts.resize(index + 1);
                colours.resize(index + 1);
            }
            QFont font(family);
            font.setPixelSize(pixelSize);
            font.setBold(bold);
            font.setItalic(italic);
            font.setUnderline(underline);
            font.setHintingPreference(QFont::PreferNoHinting);
            fonts[index] = font;
            colours[index] = QColor::fromRgba(rgba);
            break;
        }
        case PageTextRecorder::kText: {
            quint16 style = 0;
            double x = 0, y = 0;
            QString text;
            in >> style >> x >> y >> text;
            painter.setFont(fonts.at(style));
            painter.setPen(colours.at(style));
            painter.drawText(QPointF(x, y), text);
            break;
        }
        case PageTextRecorder::kLine: {
            double x1 = 0, y1 = 0, x2 = 0, y2 = 0, width = 0;
            quint32 rgba = 0;
            in >> x1 >> y1 >> x2 >> y2 >> width >> rgba;
            painter.setPen(QPen(QColor::fromRgba(rgba), width));
            painter.drawLine(QPointF(x1, y1), QPointF(x2, y2));
            break;
        }
        case PageTextRecorder::kEndOfPage:
            ++pages;
            pageOpen = false;
            break;
        // Records carry no length, so an unknown one cannot be skipped.
        default:
            std::fprintf(stderr, "registro desconhecido %d\n", int(record));
            return 1;
        }
    }
    // The painter is inactive here when no page size record was read, as with an empty input.
    if (!painter.isActive() || !painter.end()) {
        std::fprintf(stderr, "o PDF não pôde ser concluído\n");
        return 1;
    }
    std::printf("%d\n", pages);
    return 0;
}
