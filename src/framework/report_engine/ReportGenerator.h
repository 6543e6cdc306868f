#pragma once

#include "GenerationOptions.h"
#include "PageSink.h"
#include "PageWriter.h"
#include "ReportDocument.h"
#include "ReportLayout.h"
#include "ReportRowSource.h"
#include "TextMeasurer.h"

#include <QHash>
#include <QSet>

#include <memory>
#include <optional>

namespace mc {

// Runs a layout over its pipelines and lays the result out on pages.
//
// Every page gets the header at the top and the footer at the bottom; the title follows the
// header on the first page; one detail band per row of the main pipeline flows down the space
// between them and onto new pages; the summary follows the last detail. Stretching memos continue
// on the next page when they reach the footer. Data texts of the footer and summary show the last
// row printed. Hooks (layout, band, element) run as the bands print, so they may change captions,
// positions, sizes, visibility and band heights.
//
// Errors: an unknown pipeline or field raises mc::Error naming the element; a cancelled run
// raises mc::SilentAbort.
class ReportGenerator {
public:
    ReportGenerator(ReportLayout &layout, const QHash<QString, ReportRowSource *> &pipelines,
        GenerationOptions options = {});

    // Keeps every page: for the preview and the printer.
    std::unique_ptr<ReportDocument> generate();
    // Hands each page to sink as soon as it is complete and then drops it, so memory stays flat
    // however long the report. Pages that show the page total wait until the last page is known.
    void generate(PageSink &sink);

private:
    void run();
    void handOver(int pageCount);
    void startPage();
    void finishPage();
    void printFixedBand(ReportBand &band, Millimetres top);
    void printFlowingBand(ReportBand &band);
    void runHooks(ReportBand &band);
    void recordDrillSpan(const ReportBand &band, std::size_t firstItem);
    void registerDrillColumns();
    void emitElement(const ReportElement &element, BandKind band, Millimetres bandTop);
    QString textOf(const ReportElement &element, BandKind band);
    QVariant fieldValue(
        const ReportElement &element, const QString &pipeline, const QString &field, BandKind band);
    ReportRowSource &pipeline(const ReportElement &element, const QString &name);
    void rememberRow();
    void checkCancel() const;
    QRectF absolute(const ReportElement &element, Millimetres bandTop) const;
    Millimetres bodyTop() const;

    ReportLayout &m_layout;
    QHash<QString, ReportRowSource *> m_pipelines;
    GenerationOptions m_options;
    TextMeasurer m_measurer;
    std::unique_ptr<ReportDocument> m_document;
    ReportPage *m_page = nullptr;
    int m_pageNumber = 0;
    Millimetres m_cursor;
    Millimetres m_bodyBottom;
    bool m_bodyEmpty = true;
    // Where each data element last read its field; a hook that names another field or pipeline
    // makes it look again.
    struct FieldSlot {
        QString pipeline;
        QString field;
        ReportRowSource *source = nullptr;
        int index = -1;
        bool isMain = false;
    };
    QHash<const ReportElement *, FieldSlot> m_fieldSlots;
    QSet<QString> m_rememberedFields;
    QHash<QString, QVariant> m_lastRow;
    std::optional<PageWriter> m_writer;
    PageSink *m_sink = nullptr;
    // Pages given to the sink so far.
    int m_handedOver = 0;
};

} // namespace mc
