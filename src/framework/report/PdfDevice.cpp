/*
 * Draws a report's pages through ReportPainter into a QPdfWriter that writes to a QSaveFile. The
 * target is checked first, then the pages are painted in order, and only the final commit() puts
 * the file in place. Leaving early by an exception skips the commit, and the QSaveFile then
 * discards what was written.
 */
#include "PdfDevice.h"

#include "Error.h"
#include "ReportDocument.h"
#include "ReportPainter.h"
#include "SilentAbort.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace mc {

namespace {

constexpr int kPdfResolution = 1200;

Error writeError(const QString &fileName, const QString &reason)
{
    return Error(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(fileName, reason));
}

} // namespace

void PdfDevice::write(
    const ReportDocument &document, const QString &fileName, const GenerationOptions &control)
{
    if (fileName.trimmed().isEmpty())
        throw Error(QStringLiteral("Nenhum arquivo de saída foi informado para o PDF."));
    // Checked ahead of open() so that the user reads the precise cause in Portuguese.
    const QFileInfo target(fileName);
    if (!target.absoluteDir().exists()) {
        throw writeError(fileName,
            QStringLiteral("a pasta \"%1\" não existe.")
                .arg(QDir::toNativeSeparators(target.absolutePath())));
    }
    if (target.isDir())
        throw writeError(fileName, QStringLiteral("já existe uma pasta com esse nome."));

    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw writeError(fileName, file.errorString());
    {
        // The writer and painter live in their own block so that both are gone, and their output
        // handed to the file, before commit() below.
        QPdfWriter writer(&file);
        writer.setResolution(kPdfResolution);
        writer.setTitle(QStringLiteral("Report"));
        writer.setCreator(QStringLiteral("Movimento Contábil"));
        // The layout has to be set before the painter begins, as it shapes the first page.
        if (!writer.setPageLayout(document.pageSetup().pageLayout()))
            throw writeError(fileName, QStringLiteral("o tamanho de papel não é aceito."));
        QPainter painter;
        if (!painter.begin(&writer))
            throw writeError(fileName, QStringLiteral("o gerador de PDF não pôde ser iniciado."));
        for (int i = 0; i < document.pageCount(); ++i) {
            if (control.cancelled()) {
                // The painter ends first, while its writer and file are still there to take its
                // output.
                painter.end();
                file.cancelWriting();
                throw SilentAbort();
            }
            // The writer starts with a page open, so only the second and later ones need
            // newPage().
            if (i > 0 && !writer.newPage())
                throw writeError(fileName, QStringLiteral("falha ao iniciar a página %1.").arg(i + 1));
            ReportPainter::paintPage(document, i, painter, kPdfResolution, kPdfResolution);
            if (control.progress)
                control.progress(i + 1);
        }
        if (!painter.end())
            throw writeError(fileName, QStringLiteral("o PDF não pôde ser concluído."));
    }
    // A failed write to the file, such as on a full disk, also surfaces here: commit() then
    // returns false.
    if (!file.commit())
        throw writeError(fileName, file.errorString());
}

} // namespace mc
