/*
 * Joins a layout, its named row sources and the output settings, and runs them on the chosen
 * device. print() hands the screen case to a callback, generates a PDF straight into its file, and
 * builds the whole document first for a printer. The runs share m_cancel, which is cleared as each
 * begins and is read through the pointer that options() gives out.
 */
#include "Report.h"

#include "Error.h"
#include "PdfDevice.h"
#include "ReportGenerator.h"

namespace mc {

Report::Report(const QString &name, QObject *parent)
    : QObject(parent)
    , m_layout(name)
{
    setObjectName(name);
}

// A null source removes the name.
void Report::setPipeline(const QString &name, ReportRowSource *source)
{
    if (source)
        m_pipelines.insert(name, source);
    else
        m_pipelines.remove(name);
}

void Report::setDeviceType(const QString &name)
{
    const auto device = deviceTypeFromName(name);
    // Throwing before the assignment keeps the earlier device when the name is unknown.
    if (!device)
        throw Error(QStringLiteral("Tipo de dispositivo de impressão desconhecido: \"%1\".").arg(name));
    m_device = *device;
}

// The result points at m_cancel and captures this, so it must not be used after the report is
// destroyed.
GenerationOptions Report::options()
{
    GenerationOptions options;
    options.printMoment = m_printMoment;
    options.cancel = &m_cancel;
    options.progress = [this](int pages) { emit progress(pages); };
    return options;
}

std::shared_ptr<const ReportDocument> Report::generate()
{
    m_cancel.store(false);
    ReportGenerator generator(m_layout, m_pipelines, options());
    return generator.generate();
}

void Report::generate(PageSink &sink)
{
    m_cancel.store(false);
    ReportGenerator(m_layout, m_pipelines, options()).generate(sink);
}

void Report::print()
{
    if (m_device == DeviceType::Screen) {
        if (!m_screen)
            throw Error(
                QStringLiteral("O relatório \"%1\" não tem uma tela de visualização.").arg(m_layout.name()));
        m_screen(*this);
        return;
    }
    if (m_device == DeviceType::PdfFile) {
        writePdf(m_outputFileName);
        return;
    }
    const auto document = generate();
    output(*document, m_device);
}

void Report::writePdf(const QString &fileName)
{
    m_cancel.store(false);
    GenerationOptions control = options();
    // generate() below passes its own options with the progress callback, so the device's is
    // cleared to keep a page from being reported twice.
    control.progress = nullptr;
    PdfDevice pdf(fileName, control);
    generate(pdf);
    pdf.finish();
}

void Report::writePdf(const ReportDocument &document, const QString &fileName)
{
    m_cancel.store(false);
    PdfDevice::write(document, fileName, options());
}

void Report::output(const ReportDocument &document, DeviceType device)
{
    m_cancel.store(false);
    switch (device) {
    case DeviceType::PdfFile:
        writePdf(document, m_outputFileName);
        return;
    case DeviceType::Printer:
        PrinterDevice::print(document,
            PrinterSettings { m_printerName, m_showPrintDialog, m_printDialog, QStringLiteral("Report") },
            options());
        return;
    case DeviceType::Screen:
        // A finished document has no way to the screen from here, so this case leaves the switch
        // and ends in the error below.
        break;
    }
    throw Error(QStringLiteral("Páginas prontas só podem ir para a impressora ou para um arquivo PDF."));
}

} // namespace mc
