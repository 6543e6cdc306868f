/*
 * Reads facts out of a PDF by running the poppler command-line tools and parsing what they print.
 * The functions go through run(), which hands back the program's standard output or an empty
 * string if it did not finish, so failures surface as empty or zero results, not as exceptions.
 * Call available() first to tell a missing tool from an empty answer.
 */
#include "PdfTools.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QXmlStreamReader>

namespace pdftools {

bool available()
{
    for (const char *tool : { "pdftotext", "pdfinfo", "pdffonts", "pdftoppm" }) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return false;
    }
    return true;
}

// Waits at most 60 seconds. The exit code is -1 if the program could not start, ran out of time or
// crashed; pass null if it does not matter.
QString run(const QString &program, const QStringList &arguments, int *exitCode)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000)) {
        process.kill();
        // Waits again after the kill, so the process has ended before its QProcess is destroyed.
        process.waitForFinished();
        if (exitCode)
            *exitCode = -1;
        return QString();
    }
    if (exitCode)
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString text(const QString &pdf, bool layout)
{
    QStringList arguments;
    if (layout)
        arguments << QStringLiteral("-layout");
    // The dash sends the text to standard output, where run() collects it.
    arguments << pdf << QStringLiteral("-");
    return run(QStringLiteral("pdftotext"), arguments);
}

static QString infoLine(const QString &pdf, const QString &key)
{
    const QString info = run(QStringLiteral("pdfinfo"), { pdf });
    for (const QString &line : info.split(QLatin1Char('\n'))) {
        // The colon is part of the match, so a key cannot match a longer label; "Pages:   3" gives
        // "3".
        if (line.startsWith(key + QLatin1Char(':')))
            return line.mid(key.size() + 1).trimmed();
    }
    return QString();
}

int pageCount(const QString &pdf)
{
    // Gives 0 if the line is missing, as toInt() does for an empty string.
    return infoLine(pdf, QStringLiteral("Pages")).toInt();
}

QString pageSize(const QString &pdf)
{
    return infoLine(pdf, QStringLiteral("Page size"));
}

QStringList fonts(const QString &pdf)
{
    QStringList lines = run(QStringLiteral("pdffonts"), { pdf }).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Skips the column titles and the row of dashes; shorter output gives an empty list.
    return lines.mid(2);
}

std::vector<Word> words(const QString &pdf)
{
    const QString html
        = run(QStringLiteral("pdftotext"), { QStringLiteral("-bbox"), pdf, QStringLiteral("-") });
    std::vector<Word> result;
    QXmlStreamReader xml(html);
    int page = 0;
    // Broken XML ends the loop as well, because atEnd() is also true after an error; the words
    // read so far are returned.
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("page")) {
            // Counted before the page's words arrive, so the first page is 1.
            ++page;
        } else if (xml.name() == QLatin1String("word")) {
            // Taken before readElementText(), which moves the reader on to the end of the word.
            const auto attributes = xml.attributes();
            const double xMin = attributes.value(QLatin1String("xMin")).toDouble();
            const double yMin = attributes.value(QLatin1String("yMin")).toDouble();
            const double xMax = attributes.value(QLatin1String("xMax")).toDouble();
            const double yMax = attributes.value(QLatin1String("yMax")).toDouble();
            result.push_back(
                Word { xml.readElementText(), QRectF(QPointF(xMin, yMin), QPointF(xMax, yMax)), page });
        }
    }
    return result;
}

QString renderPage(const QString &pdf, int page, const QString &pngBase)
{
    const QString number = QString::number(page);
    // Naming the page as both first and last renders it alone, and -singlefile keeps the page
    // number out of the file name, so the result is pngBase plus ".png".
    run(QStringLiteral("pdftoppm"),
        { QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"), QStringLiteral("-f"), number,
            QStringLiteral("-l"), number, QStringLiteral("-singlefile"), pdf, pngBase });
    const QString png = pngBase + QStringLiteral(".png");
    return QFile::exists(png) ? png : QString();
}

} // namespace pdftools
