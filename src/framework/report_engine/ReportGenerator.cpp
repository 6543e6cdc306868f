/*
 * Turns a layout and its rows into pages of positioned items. run() drives everything: it rewinds
 * the pipelines, opens a page, sends the detail band through printFlowingBand() once per row, then
 * prints the summary and fills in the page totals. The flowing bands share m_cursor, which moves
 * down towards m_bodyBottom; when a band does not fit, finishPage() and startPage() close the page
 * and open the next. With a sink, finished pages leave through handOver() as the run goes; without
 * one, they stay in the document that generate() returns.
 */
#include "ReportGenerator.h"

#include "DisplayFormat.h"
#include "Error.h"
#include "PageWriter.h"
#include "ReportDataText.h"
#include "ReportLabel.h"
#include "ReportMemo.h"
#include "ReportSystemVariable.h"
#include "SilentAbort.h"

#include <algorithm>
#include <cmath>

namespace mc {

namespace {

// One visible element of a band about to print, with its text resolved. A stretching memo keeps
// its wrapped lines, which may be spread over several pages.
struct Prepared {
    const ReportElement *element = nullptr;
    QString text;
    QStringList lines;
    // Set only when both the band and the memo stretch; the item is then drawn from lines,
    // otherwise from text.
    bool stretching = false;
};

const QString &dataPipelineOf(const ReportElement &element)
{
    // A static empty string, because the function returns a reference that must outlive the call.
    static const QString none;
    if (element.kind() == ElementKind::DataText)
        return static_cast<const ReportDataText &>(element).pipeline();
    if (element.kind() == ElementKind::Memo)
        return static_cast<const ReportMemo &>(element).pipeline();
    return none;
}

const QString &dataFieldOf(const ReportElement &element)
{
    static const QString none;
    if (element.kind() == ElementKind::DataText)
        return static_cast<const ReportDataText &>(element).field();
    if (element.kind() == ElementKind::Memo)
        return static_cast<const ReportMemo &>(element).field();
    return none;
}

// Lengths closer than this are equal: a band that ends exactly on the footer still fits.
constexpr Millimetres kTolerance { 1e-6 };

bool isTextElement(ElementKind kind)
{
    return kind == ElementKind::Label || kind == ElementKind::DataText || kind == ElementKind::Memo
        || kind == ElementKind::SystemVariable;
}

} // namespace

// The layout is held by reference, so changes made by hooks stay in the caller's layout after the
// run. The pipeline table is copied, but the sources it points to are not.
ReportGenerator::ReportGenerator(
    ReportLayout &layout, const QHash<QString, ReportRowSource *> &pipelines, GenerationOptions options)
    : m_layout(layout)
    , m_pipelines(pipelines)
    , m_options(std::move(options))
{
    // The moment is fixed once here, so every page shows the same date and time even when the run
    // crosses a minute or midnight.
    if (!m_options.printMoment.isValid())
        m_options.printMoment = QDateTime::currentDateTime();
}

std::unique_ptr<ReportDocument> ReportGenerator::generate()
{
    m_sink = nullptr;
    run();
    // Ownership passes to the caller and m_document is left null; the next run() makes a new one.
    return std::move(m_document);
}

void ReportGenerator::generate(PageSink &sink)
{
    m_sink = &sink;
    run();
    m_document.reset();
    m_sink = nullptr;
}

// Gives the sink the pages from m_handedOver up to, but not including, pageCount. The counter
// lives on between calls, so each page goes out once and in order: after pages 0 and 1 have gone,
// a call with 4 sends 2 and 3.
void ReportGenerator::handOver(int pageCount)
{
    for (; m_handedOver < pageCount; ++m_handedOver) {
        m_sink->addPage(*m_document, m_handedOver);
        m_document->releasePage(m_handedOver);
    }
}

void ReportGenerator::run()
{
    // The layout hook runs before anything is read from the layout, so it can still change the
    // page setup, the main pipeline or the elements.
    if (m_layout.beforePrint())
        m_layout.beforePrint()(m_layout);
    m_document = std::make_unique<ReportDocument>(m_layout.pageSetup());
    m_writer.emplace(*m_document, m_measurer);
    registerDrillColumns();
    m_pageNumber = 0;
    m_handedOver = 0;
    // Rows and field slots of an earlier run are dropped; a kept slot could point to a field index
    // that no longer holds.
    m_lastRow.clear();
    m_fieldSlots.clear();
    m_rememberedFields.clear();

    const QString &mainName = m_layout.mainPipeline();
    ReportRowSource *main = nullptr;
    if (!mainName.isEmpty()) {
        // An empty main pipeline name is allowed and prints the detail band once; a name with no
        // source behind it is an error.
        main = m_pipelines.value(mainName);
        if (!main) {
            throw Error(QStringLiteral("O relatório \"%1\" não tem o pipeline principal \"%2\".")
                            .arg(m_layout.name(), mainName));
        }
        // Fields of the main pipeline shown outside the detail band: the footer and summary show
        // the last row printed, which the pipeline has already left behind.
        for (BandKind kind : { BandKind::Title, BandKind::Header, BandKind::Footer, BandKind::Summary }) {
            // Title and header are included because they can also print after the last row, when
            // the summary or its memos open a new page.
            for (const auto &element : m_layout.band(kind).elements()) {
                const QString &field = dataFieldOf(*element);
                const QString &pipe = dataPipelineOf(*element);
                if (!field.isEmpty() && (pipe.isEmpty() || pipe == mainName))
                    m_rememberedFields.insert(field);
            }
        }
    }
    // All sources are rewound, so a second run starts from the first row again. Past this point
    // the run itself steps only the main one.
    for (ReportRowSource *source : std::as_const(m_pipelines))
        source->first();

    // Prints the header and title with the first row current, so this has to come after the rewind
    // and before the loop.
    startPage();
    if (main) {
        for (; !main->eof(); main->next()) {
            checkCancel();
            printFlowingBand(m_layout.detail());
            // Values are saved after the band has printed and before next() moves on. If the band
            // goes to a new page, the footer of the page being closed therefore still shows the
            // row before it.
            for (const QString &field : std::as_const(m_rememberedFields))
                m_lastRow.insert(field, main->value(field));
        }
    } else {
        printFlowingBand(m_layout.detail());
    }
    printFlowingBand(m_layout.summary());
    finishPage();

    // Only now is the total known. Page indexes start at 0, so index 2 of a 12-page report becomes
    // "Página 3 de 12".
    const int total = m_document->pageCount();
    for (const auto &[pageIndex, item] : m_writer->pageTotals()) {
        m_document->page(pageIndex).replaceText(
            item, QStringLiteral("Página %1 de %2").arg(pageIndex + 1).arg(total));
    }
    // Sends the pages held back for their total; it must follow the replacement above, since
    // handOver() empties each page it has sent.
    if (m_sink)
        handOver(total);
    // The page pointer and the writer refer to the document, which the caller is about to take
    // over or drop.
    m_page = nullptr;
    m_writer.reset();
}

Millimetres ReportGenerator::bodyTop() const
{
    return m_layout.pageSetup().topMargin();
}

// Cancelling works by exception: it unwinds the whole run from a row or page boundary, never from
// the middle of drawing an element.
void ReportGenerator::checkCancel() const
{
    if (m_options.cancelled())
        throw SilentAbort();
}

// Opens a page and leaves m_cursor below the header, ready for the next band. The cursor and the
// bottom limit are set before any band prints, because the title is laid out against them.
void ReportGenerator::startPage()
{
    ++m_pageNumber;
    m_page = &m_document->addPage();
    m_writer->setPage(m_page, m_pageNumber - 1);
    const PageSetup &setup = m_layout.pageSetup();
    m_cursor = setup.topMargin();
    // The footer's space is reserved up front: a 297 mm page with a 10 mm bottom margin and a 15
    // mm footer gives the body down to 272. A hidden footer leaves its space to the body.
    m_bodyBottom = setup.pageHeight() - setup.bottomMargin();
    const ReportBand &footer = m_layout.footer();
    if (footer.isVisible())
        m_bodyBottom -= footer.height();
    // Tells printFlowingBand() not to break before the first band of a page; a band taller than
    // the body would otherwise leave a blank page behind and still not fit.
    m_bodyEmpty = true;

    ReportBand &header = m_layout.header();
    printFixedBand(header, m_cursor);
    // Visibility and height are read after the header's hooks have run, so what they change counts
    // for this page.
    if (header.isVisible())
        m_cursor += header.height();
    // A long title may itself call startPage() to continue; m_pageNumber is then 2, so the title
    // is not started again.
    if (m_pageNumber == 1)
        printFlowingBand(m_layout.title());
}

void ReportGenerator::finishPage()
{
    ReportBand &footer = m_layout.footer();
    const PageSetup &setup = m_layout.pageSetup();
    // Anchored to the bottom margin, not to the cursor, so the footer sits at the same place
    // however full the page is.
    printFixedBand(footer, setup.pageHeight() - setup.bottomMargin() - footer.height());
    m_page->squeeze();
    // A page waiting for the page total holds back every page after it.
    if (m_sink && m_writer->pageTotals().empty())
        handOver(m_document->pageCount());
    if (m_options.progress)
        m_options.progress(m_pageNumber);
    // A memo running over many pages does not return to the row loop, so the cancel is also looked
    // at here.
    checkCancel();
}

void ReportGenerator::runHooks(ReportBand &band)
{
    // Callers test visibility only after this, so a hook can show a hidden band as well as hide a
    // visible one.
    if (band.beforePrint())
        band.beforePrint()(band);
}

// Prints a band at a given place without moving the cursor or breaking the page; used for the
// header and footer.
void ReportGenerator::printFixedBand(ReportBand &band, Millimetres top)
{
    runHooks(band);
    if (!band.isVisible())
        return;
    for (const auto &element : band.elements()) {
        if (element->beforePrint())
            element->beforePrint()(*element);
        if (element->isVisible())
            emitElement(*element, band.kind(), top);
    }
}

// Prints a band at the cursor in three steps: run the hooks and measure, move to a new page if
// needed, then draw. Hooks run once per call, even when the band is moved or its memos spread over
// several pages.
void ReportGenerator::printFlowingBand(ReportBand &band)
{
    runHooks(band);
    if (!band.isVisible())
        return;

    std::vector<Prepared> prepared;
    prepared.reserve(band.elements().size());
    // The height needed starts at the band's own height and can only grow.
    Millimetres required = band.height();
    bool stretching = false;
    for (const auto &element : band.elements()) {
        if (element->beforePrint())
            element->beforePrint()(*element);
        if (!element->isVisible())
            continue;
        Prepared item;
        item.element = element.get();
        if (isTextElement(element->kind()))
            item.text = textOf(*element, band.kind());
        if (element->kind() == ElementKind::Memo && band.stretches()) {
            const auto &memo = static_cast<const ReportMemo &>(*element);
            if (memo.stretches()) {
                item.stretching = true;
                stretching = true;
                // Ten lines of 4 mm in a memo 2 mm below the band's top end at 42, so a band
                // designed 8 mm high needs 42.
                item.lines = m_measurer.wrap(item.text, memo.style(), memo.width());
                const Millimetres bottom = memo.top()
                    + m_measurer.lineHeight(memo.style()) * static_cast<double>(item.lines.size());
                required = std::max(required, bottom);
            }
        }
        prepared.push_back(std::move(item));
    }

    const Millimetres designHeight = band.height();
    const Millimetres limit = m_bodyBottom + kTolerance;
    // With the body ending at 272 and the cursor at 260, a fixed 15 mm band would reach 275 and
    // moves to a new page. A stretching band moves only if its design height does not fit: at 250,
    // designed 10 high but needing 40, it starts here and its memos continue overleaf.
    if (!m_bodyEmpty && (m_cursor + required > limit) && (!stretching || m_cursor + designHeight > limit)) {
        finishPage();
        startPage();
        // Page numbers belong to the page the band lands on.
        for (Prepared &item : prepared) {
            if (item.element->kind() == ElementKind::SystemVariable)
                item.text = textOf(*item.element, band.kind());
        }
    }

    // Read after the possible page break, which resets the cursor and replaces m_page.
    const Millimetres bandTop = m_cursor;
    const std::size_t firstItem = m_page->items().size();
    for (const Prepared &item : prepared) {
        if (item.stretching)
            continue;
        const ReportElement &element = *item.element;
        // Uses the text resolved while measuring; emitElement() would look it up again.
        if (isTextElement(element.kind()))
            m_writer->text(static_cast<const ReportTextElement &>(element), band.kind(),
                absolute(element, bandTop), item.text);
        else
            emitElement(element, band.kind(), bandTop);
    }
    if (!band.drillRowField().isEmpty())
        recordDrillSpan(band, firstItem);
    m_bodyEmpty = false;
    // Everything fits on this page, so each memo is drawn whole and the cursor moves by the full
    // height.
    if (!stretching || bandTop + required <= m_bodyBottom + kTolerance) {
        for (const Prepared &item : prepared) {
            if (item.stretching) {
                const auto &memo = static_cast<const ReportMemo &>(*item.element);
                m_writer->memoLines(memo, band.kind(), absolute(memo, bandTop), item.lines, 0,
                    static_cast<int>(item.lines.size()));
            }
        }
        m_cursor = bandTop + required;
        return;
    }

    // The memos reach the footer: print what fits and continue below the header of new pages.
    std::vector<int> nextLine(prepared.size(), 0);
    Millimetres segmentTop = bandTop;
    bool firstSegment = true;
    for (;;) {
        bool remaining = false;
        Millimetres used;
        for (std::size_t i = 0; i < prepared.size(); ++i) {
            const Prepared &item = prepared[i];
            if (!item.stretching)
                continue;
            const auto &memo = static_cast<const ReportMemo &>(*item.element);
            const Millimetres lineHeight = m_measurer.lineHeight(memo.style());
            // On the first page a memo keeps its offset within the band; on the following ones it
            // starts right below the header.
            const Millimetres memoTop = firstSegment ? segmentTop + memo.top() : segmentTop;
            // Whole lines only: 10 mm left with 4 mm lines gives 2. The tolerance keeps 12 mm from
            // counting as 2 lines when rounding makes it slightly less. The result is negative
            // when the memo starts below the body.
            int fit = static_cast<int>(
                std::floor((m_bodyBottom + kTolerance - memoTop).value() / lineHeight.value()));
            // Guarantees progress: with no line taken on a new page, the loop would add pages for
            // ever.
            if (!firstSegment)
                fit = std::max(fit, 1); // a page always takes at least one line, however small
            const int total = static_cast<int>(item.lines.size());
            // With 10 lines in all, 7 already printed and room for 5, this gives 3; a memo that
            // has finished gives 0 while the others go on.
            const int count = std::clamp(total - nextLine[i], 0, std::max(fit, 0));
            QRectF frame = absolute(memo, bandTop);
            frame.moveTop(memoTop.value());
            m_writer->memoLines(memo, band.kind(), frame, item.lines, nextLine[i], count);
            nextLine[i] += count;
            // The longest memo of this segment decides where the next band starts.
            used = std::max(used, memoTop - segmentTop + lineHeight * static_cast<double>(count));
            remaining = remaining || nextLine[i] < total;
        }
        if (!remaining) {
            m_cursor = segmentTop + used;
            // If the memos end on the band's first page, the band still takes at least its design
            // height; on later pages only the printed lines count.
            if (firstSegment)
                m_cursor = std::max(m_cursor, bandTop + designHeight);
            return;
        }
        finishPage();
        startPage();
        segmentTop = m_cursor;
        firstSegment = false;
        // startPage() has just marked the body empty, but the rest of this band is about to fill
        // it.
        m_bodyEmpty = false;
    }
}

// Ties the items from firstItem up to the page's current end to the key of their row, kept as
// text. An unknown field, or a layout without a main pipeline, raises an error.
void ReportGenerator::recordDrillSpan(const ReportBand &band, std::size_t firstItem)
{
    const QString &field = band.drillRowField();
    const ReportRowSource *source = m_pipelines.value(m_layout.mainPipeline());
    if (!source || !source->hasField(field)) {
        throw Error(
            QStringLiteral("O campo \"%1\", chave das linhas do relatório \"%2\", não existe no pipeline "
                           "principal.")
                .arg(field, m_layout.name()));
    }
    // Past the last row the source has no current row, so the key comes from the last row
    // remembered.
    const QVariant key = source->eof() ? m_lastRow.value(field) : source->value(field);
    m_page->addDrillSpan(firstItem, m_page->items().size(), key.toString());
}

void ReportGenerator::registerDrillColumns()
{
    for (const BandKind kind :
        { BandKind::Title, BandKind::Header, BandKind::Detail, BandKind::Footer, BandKind::Summary }) {
        for (const auto &element : m_layout.band(kind).elements()) {
            if (!isTextElement(element->kind()))
                continue;
            const QString &column = static_cast<const ReportTextElement &>(*element).drillColumn();
            // Interning the name here fixes its index; a later lookup of the same name gives the
            // same number, so the column can be found from a printed item's element index.
            if (!column.isEmpty())
                m_document->setDrillColumn(m_document->internElement(element->name()), column);
        }
    }
}

QRectF ReportGenerator::absolute(const ReportElement &element, Millimetres bandTop) const
{
    // With a 10 mm left margin and a band at 50, an element at (5, 2) lands at (15, 52) on the
    // page.
    return element.frame().translated(m_layout.pageSetup().leftMargin().value(), bandTop.value());
}

// Resolves the text at the moment of drawing, which suits fixed bands, as their page is already
// settled.
void ReportGenerator::emitElement(const ReportElement &element, BandKind band, Millimetres bandTop)
{
    const QRectF frame = absolute(element, bandTop);
    if (isTextElement(element.kind()))
        m_writer->text(static_cast<const ReportTextElement &>(element), band, frame, textOf(element, band));
    else
        m_writer->graphic(element, band, frame);
}

// Gives the text an element shows now. System variables depend on the current page number, so
// after a page break they have to be asked for again.
QString ReportGenerator::textOf(const ReportElement &element, BandKind band)
{
    switch (element.kind()) {
    case ElementKind::Label:
        return static_cast<const ReportLabel &>(element).caption();
    case ElementKind::DataText: {
        const auto &data = static_cast<const ReportDataText &>(element);
        return DisplayFormat::format(fieldValue(element, data.pipeline(), data.field(), band),
            data.displayFormat(), m_layout.separators());
    }
    case ElementKind::Memo: {
        const auto &memo = static_cast<const ReportMemo &>(element);
        if (!memo.isDataBound())
            return memo.text();
        // A bound memo has no display format of its own; the empty one shows the value as it
        // stands.
        return DisplayFormat::format(
            fieldValue(element, memo.pipeline(), memo.field(), band), QString(), m_layout.separators());
    }
    case ElementKind::SystemVariable: {
        const auto &variable = static_cast<const ReportSystemVariable &>(element);
        const QString &format = variable.displayFormat();
        const QString page = QString::number(m_pageNumber);
        switch (variable.variable()) {
        case SystemVariableKind::PageNumber:
            return page;
        case SystemVariableKind::PageDescription:
            return QStringLiteral("Página ") + page;
        // arg() replaces both markers, so page 3 reads "Página 3 de 3" until run() rewrites it.
        case SystemVariableKind::PageNOfM:
            // The total is written in when the last page is known.
            return QStringLiteral("Página %1 de %1").arg(page);
        case SystemVariableKind::PrintDate:
            return DisplayFormat::formatDateTime(
                m_options.printMoment, format.isEmpty() ? QStringLiteral("dd/mm/yyyy") : format);
        case SystemVariableKind::PrintTime:
            return DisplayFormat::formatDateTime(
                m_options.printMoment, format.isEmpty() ? QStringLiteral("hh:nn") : format);
        case SystemVariableKind::PrintDateTime:
            return DisplayFormat::formatDateTime(
                m_options.printMoment, format.isEmpty() ? QStringLiteral("dd/mm/yyyy hh:nn") : format);
        }
        return QString();
    }
    default:
        return QString();
    }
}

ReportRowSource &ReportGenerator::pipeline(const ReportElement &element, const QString &name)
{
    // value() gives null for an unknown name, so the reference returned always has a source behind
    // it.
    ReportRowSource *source = m_pipelines.value(name);
    if (!source) {
        throw Error(
            QStringLiteral("O elemento \"%1\" do relatório \"%2\" usa o pipeline \"%3\", que não existe.")
                .arg(element.name(), m_layout.name(), name));
    }
    return *source;
}

// Reads a field for an element, looking up its source and column only when the binding changes.
// The slot is keyed by the element's address, which holds because elements cannot be copied and
// the band owns them by pointer.
QVariant ReportGenerator::fieldValue(
    const ReportElement &element, const QString &pipelineName, const QString &field, BandKind band)
{
    FieldSlot &slot = m_fieldSlots[&element];
    // A new slot has a null source, so the first read takes this path too.
    if (!slot.source || slot.field != field || slot.pipeline != pipelineName) {
        const QString &name = pipelineName.isEmpty() ? m_layout.mainPipeline() : pipelineName;
        ReportRowSource &source = pipeline(element, name);
        const int index = source.fieldIndex(field);
        if (index < 0) {
            throw Error(QStringLiteral("O campo \"%1\" não existe no pipeline \"%2\" (elemento \"%3\").")
                            .arg(field, name, element.name()));
        }
        // The pipeline name is stored as the element gives it, possibly empty, because that is
        // what the next call compares with.
        slot = FieldSlot { pipelineName, field, &source, index, name == m_layout.mainPipeline() };
    }
    // While a footer prints at a page break, the source already stands on the row meant for the
    // next page, so the remembered row is used. Before any row has printed there is none, and the
    // value is null. Other pipelines are read at their current row in every band.
    if (slot.isMain && (band == BandKind::Footer || band == BandKind::Summary || slot.source->eof()))
        return m_lastRow.value(field);
    return slot.source->value(slot.index);
}

} // namespace mc
