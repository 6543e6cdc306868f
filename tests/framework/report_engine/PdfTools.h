#pragma once

#include <QRectF>
#include <QString>
#include <QStringList>

#include <vector>

// Reading PDF files back with poppler's tools, as a user's viewer would.
namespace pdftools {

struct Word {
    QString text;
    QRectF box; // points, from the page's top left
    int page = 0; // from 1
};

bool available();
// Output of a tool run with arguments (no shell); empty when it failed.
QString run(const QString &program, const QStringList &arguments, int *exitCode = nullptr);
QString text(const QString &pdf, bool layout = true);
// "Pages" and "Page size" lines of pdfinfo.
int pageCount(const QString &pdf);
QString pageSize(const QString &pdf);
// The font lines of pdffonts (after its two heading lines).
QStringList fonts(const QString &pdf);
std::vector<Word> words(const QString &pdf);
// Renders one page (from 1) to png at 80 dpi, for a person to look at; returns the png's path.
QString renderPage(const QString &pdf, int page, const QString &pngBase);

} // namespace pdftools
