/*
 * Streams pages into a PDF through three layers: m_painter paints on m_writer, which writes into
 * m_file. The constructors begin the file, the first addPage() starts the writer with that
 * document's page setup, and finish() closes the layers from the painter down before it commits. A
 * device destroyed before finish() succeeds discards the file instead.
 */
#include "PdfDevice.h"

#include "AtomicFile.h"
#include "Error.h"
#include "ReportDocument.h"
#include "ReportPainter.h"
#include "SilentAbort.h"

#include <QPdfWriter>

namespace mc {

namespace {

constexpr int kPdfResolution = 1200;

Error writeError(const QString &fileName, const QString &reason)
{
    return Error(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(fileName, reason));
}

} // namespace

// m_ownFile has to be declared ahead of m_file, because members are initialised in declaration
// order and m_file refers to the object it owns.
PdfDevice::PdfDevice(const QString &fileName, GenerationOptions control)
    : m_ownFile(std::make_unique<AtomicFile>(fileName))
    , m_file(*m_ownFile)
    , m_control(std::move(control))
{
    if (fileName.trimmed().isEmpty())
        throw Error(QStringLiteral("Nenhum arquivo de saída foi informado para o PDF."));
    m_file.begin();
}

PdfDevice::PdfDevice(AtomicFile &file, GenerationOptions control)
    : m_file(file)
    , m_control(std::move(control))
{
    m_file.begin();
}

PdfDevice::~PdfDevice()
{
    // The painter must end before the writer it paints on is destroyed, and the writer must go
    // before its file is discarded.
    if (m_painter.isActive())
        m_painter.end();
    m_writer.reset();
    if (!m_finished)
        m_file.discard();
}

void PdfDevice::start(const PageSetup &setup)
{
    m_writer = std::make_unique<QPdfWriter>(&m_file);
    m_writer->setResolution(kPdfResolution);
    m_writer->setTitle(QStringLiteral("Report"));
    m_writer->setCreator(QStringLiteral("Movimento Contábil"));
    // The layout is set before begin(), which opens the first page with it.
    if (!m_writer->setPageLayout(setup.pageLayout()))
        throw writeError(m_file.fileName(), QStringLiteral("o tamanho de papel não é aceito."));
    if (!m_painter.begin(m_writer.get()))
        throw writeError(m_file.fileName(), QStringLiteral("o gerador de PDF não pôde ser iniciado."));
}

void PdfDevice::addPage(const ReportDocument &document, int pageIndex)
{
    if (m_control.cancelled())
        throw SilentAbort();
    // Starting the writer already opens page one, so newPage() is needed only from the second page
    // on.
    if (!m_writer)
        start(document.pageSetup());
    else if (!m_writer->newPage())
        throw writeError(m_file.fileName(), QStringLiteral("falha ao iniciar a página %1.").arg(m_pages + 1));
    // The painter gets the same resolution as the writer, so that 25.4 mm on paper come to 1200
    // device units.
    ReportPainter::paintPage(document, pageIndex, m_painter, kPdfResolution, kPdfResolution);
    ++m_pages;
    // A full disk shows here already; the rest of the report need not be made.
    if (m_file.hasFailed())
        throw writeError(m_file.fileName(), m_file.errorString());
    if (m_control.progress)
        m_control.progress(m_pages);
}

void PdfDevice::finish()
{
    if (!m_writer)
        throw writeError(m_file.fileName(), QStringLiteral("o relatório não tem páginas."));
    if (!m_painter.end())
        throw writeError(m_file.fileName(), QStringLiteral("o PDF não pôde ser concluído."));
    // The writer lets go of m_file before the commit. m_finished is set last, so a commit that
    // throws still leads to discard() in the destructor.
    m_writer.reset();
    m_file.commit();
    m_finished = true;
}

void PdfDevice::writeAll(const ReportDocument &document)
{
    // A report without pages still makes a valid file, of one blank page.
    if (document.pageCount() == 0)
        start(document.pageSetup());
    for (int i = 0; i < document.pageCount(); ++i)
        addPage(document, i);
    finish();
}

void PdfDevice::write(
    const ReportDocument &document, const QString &fileName, const GenerationOptions &control)
{
    PdfDevice(fileName, control).writeAll(document);
}

void PdfDevice::write(const ReportDocument &document, AtomicFile &file, const GenerationOptions &control)
{
    PdfDevice(file, control).writeAll(document);
}

} // namespace mc
