#pragma once

#include "DeviceType.h"
#include "DrillKey.h"
#include "PageSink.h"
#include "PrinterDevice.h"
#include "ReportDocument.h"
#include "ReportLayout.h"
#include "ReportRowSource.h"

#include <QDateTime>
#include <QHash>
#include <QObject>

#include <atomic>
#include <functional>
#include <memory>

namespace mc {

// A layout with its data pipelines and output settings: what code drives. print() runs the
// layout to the device chosen by deviceType: "Screen" hands the report to the screen hook (the
// preview window, which renders it into its viewer), "Printer" prints it, "PDFFile" writes
// outputFileName. Progress is signalled per page; cancel() stops a run with mc::SilentAbort.
class Report : public QObject {
    Q_OBJECT
public:
    using ScreenHook = std::function<void(Report &)>;
    using DrillDownHook = std::function<void(const DrillKey &)>;

    explicit Report(const QString &name, QObject *parent = nullptr);

    ReportLayout &layout() { return m_layout; }
    const ReportLayout &layout() const { return m_layout; }

    // Sources are not owned and must outlive the runs that use them.
    void setPipeline(const QString &name, ReportRowSource *source);

    DeviceType device() const { return m_device; }
    void setDevice(DeviceType device) { m_device = device; }
    QString deviceType() const { return deviceTypeName(m_device); }
    // One of "Screen", "Printer", "PDFFile"; any other name raises mc::Error.
    void setDeviceType(const QString &name);

    const QString &outputFileName() const { return m_outputFileName; }
    void setOutputFileName(const QString &fileName) { m_outputFileName = fileName; }
    // On unless switched off; printing with it on needs the print dialog hook.
    bool showPrintDialog() const { return m_showPrintDialog; }
    void setShowPrintDialog(bool show) { m_showPrintDialog = show; }
    // Empty: the system's default printer.
    const QString &printerName() const { return m_printerName; }
    void setPrinterName(const QString &name) { m_printerName = name; }
    void setPrintDialogHook(PrintDialogHook hook) { m_printDialog = std::move(hook); }
    void setScreenHook(ScreenHook hook) { m_screen = std::move(hook); }
    // What opening a drill cell of the shown report does (the preview's double click or Enter on
    // an amount); without a hook the cells cannot be opened.
    void setDrillDownHook(DrillDownHook hook) { m_drillDown = std::move(hook); }
    bool canDrillDown() const { return bool(m_drillDown); }
    void drillDown(const DrillKey &key) const
    {
        if (m_drillDown)
            m_drillDown(key);
    }
    // Date and time the system variables show; invalid (the default) means the moment of the run.
    void setPrintMoment(const QDateTime &moment) { m_printMoment = moment; }

    // Runs the layout over the pipelines into pages.
    std::shared_ptr<const ReportDocument> generate();
    // Runs the layout over the pipelines, handing each page to sink as it is complete: the report
    // is never held whole.
    void generate(PageSink &sink);
    // Runs the layout to the chosen device. A PDF file is written as its pages are generated;
    // the printer gets them once all are made.
    void print();
    // Runs the layout into a PDF file, page by page as they are generated: the report is never
    // held whole. The device and the output file name set on the report play no part.
    void writePdf(const QString &fileName);
    // Writes pages already generated into a PDF file, with the report's progress and cancel; the
    // device and the output file name set on the report play no part.
    void writePdf(const ReportDocument &document, const QString &fileName);
    // Sends pages already generated to the printer or a PDF file.
    void output(const ReportDocument &document, DeviceType device);

public slots:
    void cancel() { m_cancel.store(true); }

signals:
    // Pages generated or sent so far in the current step.
    void progress(int pages);

private:
    GenerationOptions options();

    ReportLayout m_layout;
    QHash<QString, ReportRowSource *> m_pipelines;
    DeviceType m_device = DeviceType::Screen;
    QString m_outputFileName;
    bool m_showPrintDialog = true;
    QString m_printerName;
    PrintDialogHook m_printDialog;
    ScreenHook m_screen;
    DrillDownHook m_drillDown;
    QDateTime m_printMoment;
    std::atomic_bool m_cancel { false };
};

} // namespace mc
