/*
 * Generates documents from SampleReport and checks which texts and graphics land on which page,
 * where, and with what content. Tests change the layout, rows or hooks first, then generate, then
 * query the finished document through docquery by element name. Positions are in millimetres from
 * the paper's corner, so the expected values add the margins and band heights to an element's own
 * offset. Row counts are derived from rowsPerPage() to force page breaks at known rows. The last
 * part feeds the same report to a page sink and compares the pages with those of a document kept
 * whole.
 */
#include "ReportGenerator.h"
#include "DocumentQuery.h"
#include "Error.h"
#include "ReportCheckBox.h"
#include "ReportDataText.h"
#include "ReportImage.h"
#include "ReportLabel.h"
#include "ReportLine.h"
#include "ReportShape.h"
#include "ReportSystemVariable.h"
#include "SampleReport.h"
#include "SilentAbort.h"
#include "TextMeasurer.h"

#include <QFontInfo>
#include <gtest/gtest.h>

using namespace mc;
using namespace mc::literals;
using docquery::texts;
using docquery::textsOnPage;

namespace {

class ReportGeneratorTest : public ::testing::Test {
protected:
    // Pins the print moment before each run, so that printed dates and times do not depend on the
    // clock.
    std::shared_ptr<const ReportDocument> generate()
    {
        sample.report->setPrintMoment(QDateTime(QDate(2024, 3, 5), QTime(14, 7)));
        return sample.report->generate();
    }

    SampleReport sample;
};

// Liberation Sans has the same character widths as Arial, so measured widths and line breaks agree
// with either. Another substitute would shift the results of tests that measure text.
TEST(ReportFonts, ArialResolvesToArialOrItsMetricTwin)
{
    const QString family = QFontInfo(QFont(QStringLiteral("Arial"))).family();
    EXPECT_TRUE(family == QLatin1String("Arial") || family == QLatin1String("Liberation Sans"))
        << family.toStdString();
}

TEST_F(ReportGeneratorTest, HeaderAndFooterPrintOnEveryPage)
{
    const int perPage = SampleReport::rowsPerPage();
    // Two full pages and five rows give three pages: a first, a middle and a last one, the last
    // only partly filled.
    sample.addRows(perPage * 2 + 5);
    const auto document = generate();
    ASSERT_EQ(document->pageCount(), 3);
    for (int page = 0; page < 3; ++page) {
        SCOPED_TRACE(page);
        const auto title = textsOnPage(*document, page, QStringLiteral("title"));
        ASSERT_EQ(title.size(), 1u);
        EXPECT_EQ(title[0].band, BandKind::Header);
        // Each page repeats the header at the same height; the title lies 2 mm below the top of
        // its band.
        EXPECT_NEAR(title[0].box.top(), SampleReport::kTop + 2.0, 1e-4);
        const auto company = textsOnPage(*document, page, QStringLiteral("cgc"));
        ASSERT_EQ(company.size(), 1u);
        EXPECT_EQ(company[0].text, QStringLiteral("12.345.678/0001-90"));
        const auto pageText = textsOnPage(*document, page, QStringLiteral("page"));
        ASSERT_EQ(pageText.size(), 1u);
        EXPECT_EQ(pageText[0].band, BandKind::Footer);
        EXPECT_EQ(pageText[0].text, QStringLiteral("Página %1 de 3").arg(page + 1));
        // The footer sits at the bottom of the paper, above the bottom margin.
        EXPECT_NEAR(pageText[0].box.top(), 210.0 - 6.35 - SampleReport::kFooterHeight + 1.0, 1e-4);
        // The time is the one fixed by generate(), the same on all pages.
        EXPECT_EQ(textsOnPage(*document, page, QStringLiteral("printed"))[0].text,
            QStringLiteral("05/03/2024 14:07"));
    }
}

// One row more than fits is the smallest case with a page break. Row i on a page starts i detail
// heights below the header, and its text a further 0.5 mm down, so the third row (i = 2) is at
// bodyTop + 2 * kDetailHeight + 0.5.
TEST_F(ReportGeneratorTest, DetailLinesFlowDownAndBreakToTheNextPage)
{
    const int perPage = SampleReport::rowsPerPage();
    sample.addRows(perPage + 1);
    const auto document = generate();
    ASSERT_EQ(document->pageCount(), 2);
    const auto first = textsOnPage(*document, 0, QStringLiteral("code"));
    ASSERT_EQ(static_cast<int>(first.size()), perPage);
    const double bodyTop = SampleReport::kTop + SampleReport::kHeaderHeight;
    for (int i = 0; i < perPage; ++i) {
        EXPECT_EQ(first[i].text, QStringLiteral("C%1").arg(i + 1));
        EXPECT_NEAR(first[i].box.top(), bodyTop + i * SampleReport::kDetailHeight + 0.5, 1e-3);
        EXPECT_EQ(first[i].band, BandKind::Detail);
    }
    // The last detail band ends above the footer.
    EXPECT_LE(first.back().box.top() - 0.5 + SampleReport::kDetailHeight,
        210.0 - 6.35 - SampleReport::kFooterHeight);
    const auto second = textsOnPage(*document, 1, QStringLiteral("code"));
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].text, QStringLiteral("C%1").arg(perPage + 1));
    // Positions start again under the repeated header; nothing carries over from the height
    // reached on the page before.
    EXPECT_NEAR(second[0].box.top(), bodyTop + 0.5, 1e-3);
}

TEST_F(ReportGeneratorTest, SummaryFollowsTheLastDetailOrMovesToANewPage)
{
    const int perPage = SampleReport::rowsPerPage();
    sample.addRows(3);
    auto document = generate();
    ASSERT_EQ(document->pageCount(), 1);
    auto end = texts(*document, QStringLiteral("end"));
    ASSERT_EQ(end.size(), 1u);
    EXPECT_EQ(end[0].band, BandKind::Summary);
    // The summary comes directly after the third row, not at the foot of the page; the 2 mm is the
    // label's own offset within the band.
    EXPECT_NEAR(end[0].box.top(),
        SampleReport::kTop + SampleReport::kHeaderHeight + 3 * SampleReport::kDetailHeight + 2.0, 1e-3);

    // With exactly rowsPerPage() rows the details alone would need one page. The summary opens a
    // second, where it takes the place of the first detail right below the header.
    SampleReport full;
    full.addRows(perPage);
    document = full.report->generate();
    ASSERT_EQ(document->pageCount(), 2) << "a full page leaves no room for the summary";
    end = texts(*document, QStringLiteral("end"));
    ASSERT_EQ(end.size(), 1u);
    EXPECT_EQ(end[0].page, 1);
    EXPECT_NEAR(end[0].box.top(), SampleReport::kTop + SampleReport::kHeaderHeight + 2.0, 1e-3);
    EXPECT_TRUE(textsOnPage(*document, 1, QStringLiteral("code")).empty());
}

// The rows fill page one, so the summary is first tried there and printed on the next. A number
// taken before the move would read 1. The page index in the query result counts from 0, the
// printed number from 1, hence 1 beside "Página 2".
TEST_F(ReportGeneratorTest, PageNumberInABandMovedToANewPageIsThatPagesNumber)
{
    auto &number = sample.report->layout().summary().add<ReportSystemVariable>(QStringLiteral("summaryPage"));
    number.setVariable(SystemVariableKind::PageDescription);
    number.setGeometry(100_mm, 2_mm, 30_mm, 4_mm);
    sample.addRows(SampleReport::rowsPerPage());
    const auto document = generate();
    ASSERT_EQ(document->pageCount(), 2);
    const auto found = texts(*document, QStringLiteral("summaryPage"));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].page, 1);
    EXPECT_EQ(found[0].text, QStringLiteral("Página 2"));
}

TEST_F(ReportGeneratorTest, NoRowsStillGiveOnePageWithHeaderAndFooter)
{
    const auto document = generate();
    ASSERT_EQ(document->pageCount(), 1);
    EXPECT_EQ(texts(*document, QStringLiteral("title")).size(), 1u);
    EXPECT_TRUE(texts(*document, QStringLiteral("code")).empty());
    // No row was printed, so the footer's field of the main pipeline is empty.
    EXPECT_TRUE(texts(*document, QStringLiteral("user")).empty());
}

// Sixty rows are more than the first page can take at double height, so the count found there is
// the page's capacity. Integer division fits: were 27 single rows to fit, 13 double ones would,
// with the odd row's space left blank.
TEST_F(ReportGeneratorTest, ChangingTheDetailHeightChangesRowsPerPage)
{
    sample.addRows(60);
    sample.report->layout().detail().setHeight(Millimetres(SampleReport::kDetailHeight * 2));
    const auto document = generate();
    const auto first = textsOnPage(*document, 0, QStringLiteral("code"));
    ASSERT_GE(first.size(), 2u);
    EXPECT_NEAR(first[1].box.top() - first[0].box.top(), SampleReport::kDetailHeight * 2, 1e-3);
    EXPECT_EQ(static_cast<int>(first.size()), SampleReport::rowsPerPage() / 2);
}

// The details take their start from the header's current height, not from the one the layout was
// built with.
TEST_F(ReportGeneratorTest, HeaderHeightChangeMovesTheDetailsUp)
{
    sample.addRows(1);
    sample.report->layout().header().setHeight(10_mm);
    const auto document = generate();
    EXPECT_NEAR(texts(*document, QStringLiteral("code"))[0].box.top(), SampleReport::kTop + 10.0 + 0.5, 1e-3);
}

// Hiding one label leaves the rest of its band alone, while hiding a band removes the elements in
// it.
TEST_F(ReportGeneratorTest, HiddenElementsAndBandsDoNotPrint)
{
    sample.addRows(2);
    sample.report->layout().element<ReportLabel>(QStringLiteral("title")).setVisible(false);
    sample.report->layout().summary().setVisible(false);
    const auto document = generate();
    EXPECT_TRUE(texts(*document, QStringLiteral("title")).empty());
    EXPECT_TRUE(texts(*document, QStringLiteral("end")).empty());
    EXPECT_EQ(texts(*document, QStringLiteral("code")).size(), 2u);
}

TEST_F(ReportGeneratorTest, AmountsPrintThroughTheirDisplayFormat)
{
    sample.addRows(2);
    const auto document = generate();
    const auto amounts = texts(*document, QStringLiteral("amount"));
    ASSERT_EQ(amounts.size(), 2u);
    EXPECT_EQ(amounts[0].text, QStringLiteral("1.000,50"));
    EXPECT_EQ(amounts[1].text, QStringLiteral("2.001,00")) << "negative amounts print without a minus sign";
    EXPECT_NEAR(amounts[0].box.left(), SampleReport::kLeft + SampleReport::kAmountLeft, 1e-3);
    EXPECT_NEAR(amounts[0].box.width(), SampleReport::kAmountWidth, 1e-3);
    // A text primitive holds only the index of its style; the style itself is looked up in the
    // document.
    EXPECT_EQ(
        document
            ->textStyle(
                docquery::primitives(*document, 0, QStringLiteral("amount"), PrimitiveKind::Text)[0].style)
            .alignment,
        HorizontalAlignment::Right);
}

// The columns are code, name, amount, side and user. A null value leaves no text primitive at all,
// not one with an empty text, and is not printed as zero for the amount.
TEST_F(ReportGeneratorTest, NullFieldPrintsNothing)
{
    sample.rows.addRow({ QStringLiteral("C1"), QVariant(), QVariant(), QVariant(), QStringLiteral("ANA") });
    const auto document = generate();
    EXPECT_EQ(texts(*document, QStringLiteral("code")).size(), 1u);
    EXPECT_TRUE(texts(*document, QStringLiteral("name")).empty());
    EXPECT_TRUE(texts(*document, QStringLiteral("amount")).empty());
}

// Without a pipeline name the field is looked up in the report's main rows. The message has to
// give the missing field and the element that asked for it, so that the faulty spot in a layout
// can be found.
TEST_F(ReportGeneratorTest, FieldMissingFromThePipelineIsAnErrorNamingFieldAndElement)
{
    sample.addRows(1);
    sample.report->layout()
        .element<ReportDataText>(QStringLiteral("name"))
        .setDataField(QString(), QStringLiteral("NOPE"));
    try {
        generate();
        FAIL() << "no error";
    } catch (const Error &error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("NOPE"))) << error.what();
        EXPECT_TRUE(error.message().contains(QStringLiteral("name"))) << error.what();
    }
}

// Fields are read by position, found once per element: a hook that names another field or
// pipeline between rows must be followed, and a field it names that does not exist still fails.
TEST_F(ReportGeneratorTest, HookRenamingAFieldBetweenRowsIsReadFromTheNewField)
{
    for (int n = 1; n <= 4; ++n)
        sample.rows.addRow({ QStringLiteral("C%1").arg(n), QStringLiteral("N%1").arg(n), 1.0,
            QStringLiteral("D"), QStringLiteral("U%1").arg(n) });
    auto &name = sample.report->layout().element<ReportDataText>(QStringLiteral("name"));
    int row = 0;
    // Each row sees another source: NAME of row one gives N1, CODE of row two C2, USUARIO of row
    // three U3, and row four reads CGC from the company pipeline. The pipeline is chosen before
    // row is advanced. The table has four entries, so the hook may run four times at most between
    // resets.
    name.setBeforePrint([&row](ReportElement &element) {
        static const QString fields[] = { QStringLiteral("NAME"), QStringLiteral("CODE"),
            QStringLiteral("USUARIO"), QStringLiteral("CGC") };
        const QString pipeline = row == 3 ? QStringLiteral("company") : QString();
        static_cast<ReportDataText &>(element).setDataField(pipeline, fields[row++]);
    });
    const auto document = generate();
    const auto printed = texts(*document, QStringLiteral("name"));
    ASSERT_EQ(printed.size(), 4u);
    EXPECT_EQ(printed[0].text, QStringLiteral("N1"));
    EXPECT_EQ(printed[1].text, QStringLiteral("C2"));
    EXPECT_EQ(printed[2].text, QStringLiteral("U3"));
    EXPECT_EQ(printed[3].text, QStringLiteral("12.345.678/0001-90"));

    // The counter has to go back to 0, as both hooks share it. Row one now finds NAME and only row
    // two asks for GONE, so the failure has to come after a successful lookup by the same element.
    row = 0;
    name.setBeforePrint([&row](ReportElement &element) {
        static_cast<ReportDataText &>(element).setDataField(
            QString(), row++ == 0 ? QStringLiteral("NAME") : QStringLiteral("GONE"));
    });
    try {
        generate();
        FAIL() << "no error";
    } catch (const Error &error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("GONE"))) << error.what();
    }
}

// No rows are added: the element prints in the header, so its lookup fails even for an empty
// report.
TEST_F(ReportGeneratorTest, UnknownPipelineIsAnErrorNamingIt)
{
    sample.report->layout()
        .element<ReportDataText>(QStringLiteral("cgc"))
        .setDataField(QStringLiteral("ghost"), QStringLiteral("CGC"));
    try {
        generate();
        FAIL() << "no error";
    } catch (const Error &error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("ghost"))) << error.what();
        EXPECT_TRUE(error.message().contains(QStringLiteral("cgc"))) << error.what();
    }
}

// The row that starts page two must not leak into page one's footer: with perPage + 1 rows, page
// one shows the user of row perPage and page two that of the row after it, although the generator
// has to meet that row to know that it does not fit.
TEST_F(ReportGeneratorTest, FooterShowsTheLastRowPrintedOnItsPage)
{
    const int perPage = SampleReport::rowsPerPage();
    for (int n = 1; n <= perPage + 1; ++n)
        sample.rows.addRow({ QStringLiteral("C%1").arg(n), QString(), 1.0, QStringLiteral("D"),
            QStringLiteral("U%1").arg(n) });
    const auto document = generate();
    ASSERT_EQ(document->pageCount(), 2);
    EXPECT_EQ(textsOnPage(*document, 0, QStringLiteral("user"))[0].text, QStringLiteral("U%1").arg(perPage));
    EXPECT_EQ(
        textsOnPage(*document, 1, QStringLiteral("user"))[0].text, QStringLiteral("U%1").arg(perPage + 1));
}

TEST_F(ReportGeneratorTest, HooksChangeCaptionsPositionsAndVisibilityAtPrintTime)
{
    sample.addRows(4);
    ReportLayout &layout = sample.report->layout();
    int layoutRuns = 0;
    // Runs once per generation, before the header is placed, so both changes show in the printed
    // title. A tenth of an inch is 2.54 mm, the offset expected below.
    layout.setBeforePrint([&layoutRuns](ReportLayout &l) {
        ++layoutRuns;
        l.element<ReportLabel>(QStringLiteral("title")).setCaption(QStringLiteral("Saldo"));
        l.element<ReportLabel>(QStringLiteral("title")).setTop(Millimetres::fromInches(0.1));
    });
    // The detail hook sees the current row: hide the side letter of credit rows.
    layout.detail().setBeforePrint([this](ReportBand &band) {
        // Sets the visibility both ways on each row. Setting only false for credit rows would
        // leave nothing in this hook to show the letter again on the next debit row.
        band.find(QStringLiteral("side"))
            ->setVisible(sample.rows.value(QStringLiteral("SIDE")) != QStringLiteral("C"));
    });
    int amountHooks = 0;
    layout.element<ReportDataText>(QStringLiteral("amount")).setBeforePrint([&amountHooks](ReportElement &) {
        ++amountHooks;
    });

    // Four rows give one layout run and four calls of the amount's hook. Two of the rows are
    // credits, so two side letters remain.
    const auto document = generate();
    EXPECT_EQ(layoutRuns, 1);
    EXPECT_EQ(amountHooks, 4);
    const auto title = texts(*document, QStringLiteral("title"));
    EXPECT_EQ(title[0].text, QStringLiteral("Saldo"));
    EXPECT_NEAR(title[0].box.top(), SampleReport::kTop + 2.54, 1e-3);
    const auto sides = texts(*document, QStringLiteral("side"));
    ASSERT_EQ(sides.size(), 2u);
    EXPECT_EQ(sides[0].text, QStringLiteral("D"));
    EXPECT_EQ(sides[1].text, QStringLiteral("D"));
}

// element() checks the type and throws for a wrong one just as for an unknown name. find() returns
// the plain element, whose kind the caller has to look at.
TEST_F(ReportGeneratorTest, ElementLookupByNameRejectsWrongTypeAndUnknownName)
{
    EXPECT_THROW(sample.report->layout().element<ReportLabel>(QStringLiteral("amount")), Error);
    EXPECT_THROW(sample.report->layout().element<ReportLabel>(QStringLiteral("missing")), Error);
    EXPECT_EQ(sample.report->layout().find(QStringLiteral("amount"))->kind(), ElementKind::DataText);
}

TEST_F(ReportGeneratorTest, GraphicElementsBecomePrimitivesAtTheirPlace)
{
    ReportBand &header = sample.report->layout().header();
    auto &box = header.add<ReportShape>(QStringLiteral("box"));
    box.setGeometry(270_mm, 5_mm, 14_mm, 5_mm);
    box.setFill(QColor(215, 215, 215));
    // No outline is stored as an invalid colour in the graphic style, which the check on the
    // primitive relies on.
    box.setOutline(std::nullopt);
    auto &tick = header.add<ReportCheckBox>(QStringLiteral("tick"));
    tick.setGeometry(100_mm, 3_mm, 3_mm, 3_mm);
    tick.setChecked(true);
    auto &logo = header.add<ReportImage>(QStringLiteral("logo"));
    logo.setGeometry(7_mm, 0.265_mm, 42.863_mm, 13.229_mm);
    QImage picture(40, 10, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    logo.setImage(picture);
    // An image element that was given no picture must leave no primitive, not an empty frame.
    auto &empty = header.add<ReportImage>(QStringLiteral("emptyLogo"));
    empty.setGeometry(60_mm, 0_mm, 10_mm, 10_mm);

    // One row beyond a full page repeats the header, which is needed to see whether the picture is
    // stored again for page two.
    sample.addRows(SampleReport::rowsPerPage() + 1);
    const auto document = generate();
    ASSERT_EQ(document->pageCount(), 2);
    const auto boxes = docquery::primitives(*document, 0, QStringLiteral("box"), PrimitiveKind::Rect);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NEAR(boxes[0].x, SampleReport::kLeft + 270, 1e-3);
    EXPECT_EQ(document->graphicStyle(boxes[0].style).fill, QColor(215, 215, 215));
    EXPECT_FALSE(document->graphicStyle(boxes[0].style).outline.isValid());
    const auto ticks = docquery::primitives(*document, 0, QStringLiteral("tick"), PrimitiveKind::CheckBox);
    ASSERT_EQ(ticks.size(), 1u);
    EXPECT_TRUE(ticks[0].flag);
    const auto logos = docquery::primitives(*document, 1, QStringLiteral("logo"), PrimitiveKind::Image);
    ASSERT_EQ(logos.size(), 1u);
    // For an image primitive the style field is an index into the document's images. The same
    // index on both pages means that they share one stored picture.
    EXPECT_EQ(document->image(logos[0].style).pixel(0, 0), QColor(Qt::blue).rgb());
    EXPECT_EQ(docquery::primitives(*document, 0, QStringLiteral("logo"), PrimitiveKind::Image)[0].style,
        logos[0].style)
        << "the picture repeated on every page is stored once";
    EXPECT_TRUE(
        docquery::primitives(*document, 0, QStringLiteral("emptyLogo"), PrimitiveKind::Image).empty());
    // A horizontal line has its length in w and exactly 0 in h, so the height is compared without
    // a tolerance.
    const auto rules = docquery::primitives(*document, 0, QStringLiteral("rule"), PrimitiveKind::Line);
    ASSERT_EQ(rules.size(), 1u);
    EXPECT_NEAR(rules[0].y, SampleReport::kTop + 19.5, 1e-3);
    EXPECT_NEAR(rules[0].w, 286, 1e-3);
    EXPECT_EQ(rules[0].h, 0.f);
}

// At 7 pt, about 2.47 mm, fewer than three lines' worth of font size fit into the 6.879 mm frame,
// and sixty words need far more. Each line is a text of its own; those that would cross the bottom
// edge are dropped whole.
TEST_F(ReportGeneratorTest, WordWrappedLabelIsCutAtTheBottomOfItsFrame)
{
    auto &warning = sample.report->layout().header().add<ReportLabel>(QStringLiteral("warning"));
    warning.setCaption(QString(QStringLiteral("palavra ")).repeated(60));
    warning.setWordWrap(true);
    warning.style().pointSize = 7;
    warning.setGeometry(1.852_mm, 2_mm, 60_mm, 6.879_mm);
    const auto document = generate();
    const auto lines = texts(*document, QStringLiteral("warning"));
    ASSERT_GE(lines.size(), 2u);
    for (const auto &line : lines) {
        EXPECT_TRUE(line.text.startsWith(QStringLiteral("palavra"))) << "lines break between words";
        EXPECT_LE(line.box.bottom(), SampleReport::kTop + 2 + 6.879 + 1e-4);
    }
}

// The long caption stays one text primitive as wide as its frame. The generator neither shortens
// nor wraps it, so whatever draws the document has to clip at the box.
TEST_F(ReportGeneratorTest, LabelWithoutWrapKeepsItsFrameSoThePainterCutsIt)
{
    auto &reference = sample.report->layout().header().add<ReportLabel>(QStringLiteral("reference"));
    reference.setCaption(QString(QStringLiteral("Referência muito longa ")).repeated(20));
    reference.setGeometry(20_mm, 12_mm, 77.523_mm, 3_mm);
    const auto document = generate();
    const auto found = texts(*document, QStringLiteral("reference"));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NEAR(found[0].box.width(), 77.523, 1e-3);
}

// Three full pages of rows push the summary onto a fourth, so the signal counts 1 to 4. It is
// emitted while the run is under way, which is what lets a receiver stop it.
TEST_F(ReportGeneratorTest, ProgressIsReportedPerPageAndCancelStopsTheRun)
{
    sample.addRows(SampleReport::rowsPerPage() * 3);
    std::vector<int> seen;
    QObject::connect(sample.report.get(), &Report::progress, [&seen](int pages) { seen.push_back(pages); });
    generate();
    EXPECT_EQ(seen, (std::vector<int> { 1, 2, 3, 4 }));

    seen.clear();
    // The recording connection from above is still in place and is called first, so seen gets the
    // 1 before cancel() takes effect. The run then ends with SilentAbort, before a second page is
    // reported.
    QObject::connect(sample.report.get(), &Report::progress, sample.report.get(), &Report::cancel);
    EXPECT_THROW(generate(), SilentAbort);
    EXPECT_EQ(seen, std::vector<int> { 1 });
}

struct VariableCase {
    // Becomes part of the test's name, so it has to be unique and made of letters, digits and
    // underscores.
    const char *name;
    SystemVariableKind kind;
    const char *format;
    const char *expectedOnPage2;
};

class SystemVariableTest : public ::testing::TestWithParam<VariableCase> { };

TEST_P(SystemVariableTest, PrintsItsValueOnEachPage)
{
    const VariableCase &c = GetParam();
    SampleReport sample;
    auto &variable = sample.report->layout().footer().add<ReportSystemVariable>(QStringLiteral("variable"));
    variable.setVariable(c.kind);
    variable.setDisplayFormat(QString::fromUtf8(c.format));
    variable.setGeometry(150_mm, 1_mm, 60_mm, 4_mm);
    // Two full pages of rows and a summary on the third give a total of 3. The check looks at
    // index 1, the middle page, where number and total differ.
    sample.addRows(SampleReport::rowsPerPage() * 2);
    // Month 12 and minute 5 differ, so a format that mixes up the two cannot pass, and the
    // single-digit parts show the padding with zeros.
    sample.report->setPrintMoment(QDateTime(QDate(2024, 12, 31), QTime(23, 5, 9)));
    const auto document = sample.report->generate();
    ASSERT_EQ(document->pageCount(), 3);
    const auto found = textsOnPage(*document, 1, QStringLiteral("variable"));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].text, QString::fromUtf8(c.expectedOnPage2));
}

// In the case with its own format, mm is the month and nn the minutes, so 31 December 2024 at
// 23:05:09 reads 31/12/24 23:05:09.
INSTANTIATE_TEST_SUITE_P(Variables, SystemVariableTest,
    ::testing::Values(VariableCase { "page_number", SystemVariableKind::PageNumber, "", "2" },
        VariableCase { "page_description", SystemVariableKind::PageDescription, "", "Página 2" },
        VariableCase { "page_n_of_m", SystemVariableKind::PageNOfM, "", "Página 2 de 3" },
        VariableCase { "print_date", SystemVariableKind::PrintDate, "", "31/12/2024" },
        VariableCase { "print_time", SystemVariableKind::PrintTime, "", "23:05" },
        VariableCase { "print_date_time", SystemVariableKind::PrintDateTime, "", "31/12/2024 23:05" },
        VariableCase { "print_date_time_formatted", SystemVariableKind::PrintDateTime, "dd/mm/yy hh:nn:ss",
            "31/12/24 23:05:09" }),
    [](const ::testing::TestParamInfo<VariableCase> &info) { return std::string(info.param.name); });

// The frame runs from 100 to 105 mm and is far too narrow. Because the text is right-aligned, the
// edge at 105 mm stays and the box grows to the left until it is as wide as the measured text,
// over 20 mm here.
TEST_F(ReportGeneratorTest, AutoSizedLabelGrowsFromItsAlignedEdge)
{
    auto &label = sample.report->layout().header().add<ReportLabel>(QStringLiteral("auto"));
    label.setCaption(QStringLiteral("Inscr. Estadual: 123.456.789.012"));
    label.style().alignment = HorizontalAlignment::Right;
    label.setAutoSize(true);
    label.setGeometry(100_mm, 10_mm, 5_mm, 4_mm);
    const auto document = generate();
    const auto found = texts(*document, QStringLiteral("auto"));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NEAR(found[0].box.right(), SampleReport::kLeft + 105.0, 1e-3);
    EXPECT_NEAR(found[0].box.width(), TextMeasurer().advance(label.caption(), label.style()).value(), 1e-3);
    EXPECT_GT(found[0].box.width(), 20.0);
}

// End means the right edge for a vertical line and the bottom edge for a horizontal one: 50 + 4
// puts the first at x = 54, and 2 + 3 puts the second at y = 5. The extent across the line's
// direction is exactly 0.
TEST_F(ReportGeneratorTest, LinesRunAtTheChosenSideOfTheirFrame)
{
    auto &vertical = sample.report->layout().header().add<ReportLine>(QStringLiteral("vertical"));
    vertical.setOrientation(LineOrientation::Vertical);
    vertical.setPlacement(LinePlacement::End);
    vertical.setGeometry(50_mm, 2_mm, 4_mm, 10_mm);
    auto &bottom = sample.report->layout().header().add<ReportLine>(QStringLiteral("bottom"));
    bottom.setPlacement(LinePlacement::End);
    bottom.setGeometry(0_mm, 2_mm, 40_mm, 3_mm);
    const auto document = generate();
    const auto v = docquery::primitives(*document, 0, QStringLiteral("vertical"), PrimitiveKind::Line);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_NEAR(v[0].x, SampleReport::kLeft + 54.0, 1e-3);
    EXPECT_NEAR(v[0].h, 10.0, 1e-3);
    EXPECT_EQ(v[0].w, 0.f);
    const auto b = docquery::primitives(*document, 0, QStringLiteral("bottom"), PrimitiveKind::Line);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_NEAR(b[0].y, SampleReport::kTop + 5.0, 1e-3);
}

// A rejected name must leave the earlier choice untouched: after "Fax" the type is still the last
// one set in the loop.
TEST(ReportDeviceType, NamesRoundTripAndUnknownNamesAreRejected)
{
    Report report(QStringLiteral("r"));
    for (const char *name : { "Screen", "Printer", "PDFFile" }) {
        report.setDeviceType(QString::fromLatin1(name));
        EXPECT_EQ(report.deviceType(), QString::fromLatin1(name));
    }
    EXPECT_THROW(report.setDeviceType(QStringLiteral("Fax")), Error);
    EXPECT_EQ(report.deviceType(), QStringLiteral("PDFFile"));
}

// Without a hook there is nowhere to show the report, so print() throws instead of returning as if
// it had worked. With one, each print() calls it once.
TEST(ReportScreenDevice, PrintOnScreenGoesToTheScreenHook)
{
    Report report(QStringLiteral("r"));
    report.setDeviceType(QStringLiteral("Screen"));
    EXPECT_THROW(report.print(), Error) << "no preview attached";
    int shown = 0;
    report.setScreenHook([&shown](Report &) { ++shown; });
    report.print();
    EXPECT_EQ(shown, 1);
}

} // namespace

// What a page shows, element by element, to compare pages made in different ways.
QStringList pageContents(const ReportDocument &document, int page)
{
    QStringList contents;
    const ReportPage &model = document.page(page);
    // The items are listed in the page's own order, so a different drawing order counts as a
    // difference too. Width, height and style are not part of the comparison.
    for (const ReportPrimitive &item : model.items()) {
        contents << QStringLiteral("%1 %2 %3,%4 %5")
                        .arg(document.elementName(item.element))
                        .arg(int(item.kind))
                        .arg(item.x)
                        .arg(item.y)
                        .arg(model.text(item).toString());
    }
    return contents;
}

// Takes pages as the generator hands them over, noting how many were still held in the
// document at that moment.
class RecordingSink : public PageSink {
public:
    // The contents are copied during the call, since the generator may empty the page once it
    // returns.
    void addPage(const ReportDocument &document, int pageIndex) override
    {
        indexes.push_back(pageIndex);
        pages.push_back(pageContents(document, pageIndex));
        // A dropped page still counts in pageCount() but has no items left. Each page of the
        // sample has a header, so a page without items is one that was let go.
        int held = 0;
        for (int i = 0; i < document.pageCount(); ++i)
            held += document.page(i).items().empty() ? 0 : 1;
        mostHeld = std::max(mostHeld, held);
    }
    std::vector<int> indexes;
    std::vector<QStringList> pages;
    int mostHeld = 0;
};

struct StreamCase {
    const char *name;
    SystemVariableKind footerPage;
    int mostHeld; // pages in memory at once, for a five-page report
};

class StreamedGeneration : public ::testing::TestWithParam<StreamCase> { };

// Makes the same report twice, once kept whole and once handed to a sink, and expects equal pages
// in the same order. Four full pages and three rows give five pages. The variable in the footer
// decides how long the pages have to be held.
TEST_P(StreamedGeneration, HandsOverThePagesGenerateKeepsAndDropsThemOnceWritten)
{
    SampleReport sample;
    sample.report->layout()
        .element<ReportSystemVariable>(QStringLiteral("page"))
        .setVariable(GetParam().footerPage);
    sample.addRows(SampleReport::rowsPerPage() * 4 + 3);
    sample.report->setPrintMoment(QDateTime(QDate(2024, 3, 5), QTime(14, 7)));
    const auto whole = sample.report->generate();
    ASSERT_EQ(whole->pageCount(), 5);

    RecordingSink sink;
    GenerationOptions options;
    // The same moment as for the whole document; otherwise the printed date and time would differ
    // between the two runs.
    options.printMoment = QDateTime(QDate(2024, 3, 5), QTime(14, 7));
    // Reads the same rows and company data as the first run, so the pages can only agree if the
    // generator starts again from the first row. The data are passed by pointer and have to
    // outlive the run.
    ReportGenerator(sample.report->layout(),
        { { QStringLiteral("rows"), &sample.rows }, { QStringLiteral("company"), &sample.company } }, options)
        .generate(sink);
    EXPECT_EQ(sink.indexes, (std::vector<int> { 0, 1, 2, 3, 4 }));
    ASSERT_EQ(sink.pages.size(), 5u);
    for (int page = 0; page < 5; ++page) {
        SCOPED_TRACE(page);
        EXPECT_EQ(sink.pages[size_t(page)], pageContents(*whole, page));
    }
    // With the plain number, page one is handed over and emptied before page two is, so 1 is the
    // highest count. With the total, all five pages are still filled at the first call, which
    // already gives 5.
    EXPECT_EQ(sink.mostHeld, GetParam().mostHeld);
}

INSTANTIATE_TEST_SUITE_P(Footers, StreamedGeneration,
    ::testing::Values(StreamCase { "PageNumberLetsEachPageGoAtOnce", SystemVariableKind::PageNumber, 1 },
        // The total is known only at the end, so every page waits for it.
        StreamCase { "PageTotalHoldsThePagesUntilTheEnd", SystemVariableKind::PageNOfM, 5 }),
    [](const auto &info) { return std::string(info.param.name); });
