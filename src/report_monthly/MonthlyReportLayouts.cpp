/*
 * Builds the movement and balance pages once, in code, then refills the same elements for each
 * run. Elements are found again by name, so the names given while building, those in HeaderNames
 * and those made by headingName() have to agree. The constructor leaves both pages in the state
 * without a warning; prepare() then writes a run's captions and check marks and sets the warning
 * and the positions that depend on it. The logo is left until a page is about to print, when a
 * hook asks the logo source for it. Since the pages are reused, whatever one run writes stays
 * until the next run overwrites it.
 */
#include "MonthlyReportLayouts.h"

#include "DatabaseRoutines.h"
#include "LayoutBuilder.h"
#include "ReportImage.h"
#include "ReportShape.h"
#include "StandardBands.h"

namespace mc {

const QString MonthlyReportLayouts::kWarningPrefix = QStringLiteral(
    "Os dados deste relatório podem estar inconsistentes, pois houve liberação de fechamento nos dias ");
const QString MonthlyReportLayouts::kWarningSuffix = QStringLiteral(" que ainda não foram reprocessadas.");

namespace {

using H = HorizontalAlignment;
using B = StandardBands;

// The positive and negative sections are the same, so a negative amount prints without a minus
// sign; the companion field ending in F is printed right beside it.
const QString kAmountFormat = QStringLiteral("#,0.00;#,0.00");
const QString kDesignWarning = QStringLiteral("Os dados deste relatório podem estar inconsistentes, pois "
                                              "houve liberação de fechamento nos dias 99/99/9999, "
                                              "99/99/9999... etc...  que ainda não foram reprocessadas.");
// Oldest month first: index i stands for the month 11 - i before the base month, the same rule
// that names the headings.
const char *const kMonthFields[12] = { "MES_11", "MES_10", "MES_9", "MES_8", "MES_7", "MES_6", "MES_5",
    "MES_4", "MES_3", "MES_2", "MES_1", "MES_ATUAL" };
// Captions the headings are built with; prepare() replaces them with the months of the run.
const char *const kDesignMonths[12] = { "Janeiro", "Fevereiro", "Março", "Abril", "Maio", "Junho", "Julho",
    "Agosto", "Setembro", "Outubro", "Novembro", "Dezembro" };
const QStringList kCheckCaptions = { QStringLiteral("Desconsiderar movimento de encerramento do exercício"),
    QStringLiteral("Imprimir Todos Níveis"), QStringLiteral("Não Relacionar o Mês Atual"),
    QStringLiteral("Relacionar Contas Inativas") };

// The elements of one layout that a run fills in.
struct HeaderNames {
    QString logo;
    QString company;
    QString branches;
    QString reference;
    QString warning;
    // Same order as kCheckCaptions and as the header's checkMarks, because the three are matched
    // by position.
    QStringList checkBoxes;
    QString suffix; // ends the names of the month headings
};

const HeaderNames &movementNames()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const HeaderNames names { QStringLiteral("ppImage1"), QStringLiteral("ppLabel9"),
        QStringLiteral("ppLabel10"), QStringLiteral("ppLabel19"), QStringLiteral("ppLabel15"),
        { QStringLiteral("myCheckBox1"), QStringLiteral("myCheckBox3"), QStringLiteral("myCheckBox5"),
            QStringLiteral("myCheckBox7") },
        QString() };
    return names;
}

const HeaderNames &balanceNames()
{
    static const HeaderNames names { QStringLiteral("ppImage2"), QStringLiteral("ppLabel29s"),
        QStringLiteral("ppLabel23s"), QStringLiteral("ppLabel26s"), QStringLiteral("ppLabel30"),
        { QStringLiteral("myCheckBox2"), QStringLiteral("myCheckBox4"), QStringLiteral("myCheckBox6"),
            QStringLiteral("myCheckBox8") },
        QStringLiteral("s") };
    return names;
}

QString headingName(int offset, const QString &suffix)
{
    // Offset 0 is the base month: it gives "ppAtual", or "ppAtuals" with the balance suffix, while
    // offset 11 gives "pp11" or "pp11s".
    return (offset == 0 ? QStringLiteral("ppAtual") : QStringLiteral("pp%1").arg(offset)) + suffix;
}

ReportLabel &addWarning(LayoutBuilder &header, const QString &name, double top)
{
    auto &warning = header.label(name, kDesignWarning, 1.852, top, 188.913, 7);
    warning.setHeight(Millimetres(6.879));
    warning.setWordWrap(true);
    // Changing a copy of the label's own style and setting it back alters the colour alone and
    // keeps the font size given above.
    TextStyle style = warning.style();
    style.colour = Qt::red;
    warning.setStyle(style);
    return warning;
}

void buildMovement(ReportLayout &layout)
{
    // The page is set up before its printable width is read, and the pipeline is set before its
    // name is read back for the data fields.
    B::setUpPage(layout, 3.81);
    layout.setMainPipeline(QString::fromLatin1(MonthlyReportLayouts::kMovementPipeline));
    const QString pipeline = layout.mainPipeline();
    const double width = B::printableWidth(layout);

    ReportBand &headerBand = layout.header();
    // This height and the positions below leave room for the warning, which runs from 25.932 to
    // 32.811 mm, just above ppLine1 at 33.605. arrangeMovement() later sets the height and the
    // tops of the elements that move.
    headerBand.setHeight(Millimetres(38.629));
    LayoutBuilder header(headerBand);
    const HeaderNames &names = movementNames();
    B::addLogo(headerBand, names.logo);
    B::addTitle(header, QStringLiteral("ppLabel20"), QStringLiteral("Movimento Contábil Mensal"), 194.734);
    header.line(QStringLiteral("ppLine4"), 14.023, width);
    B::addCompanyRow(header, names.company, 15.875, 103.452, 172.244);
    B::addCaptionRow(header, QStringLiteral("Filial:"), names.branches, 18.786, 140.494);
    B::addCheckMarks(
        header, names.checkBoxes, kCheckCaptions, { 96.838, 157.427, 187.590, 224.901 }, 21.698, 22.227);
    B::addCaptionRow(header, QStringLiteral("Referência:"), names.reference, 22.492, 77.523);
    addWarning(header, names.warning, 25.932);
    auto &code = header.label(QStringLiteral("ppLabel64"), QStringLiteral("CTB001"), 271.198, 27.252, 12, 9);
    TextStyle bold = code.style();
    bold.bold = true;
    code.setStyle(bold);
    header.line(QStringLiteral("ppLine1"), 33.605, width);
    header.label(QStringLiteral("pp13"), QStringLiteral("Classificação"), 0, 34.399, 17, 7);
    header.label(QStringLiteral("pp12"), QStringLiteral("Descrição"), 18.256, 34.399, 40, 7);
    // Chosen so that a right-aligned heading ends where its amount ends: 65.881 + 10.319 and
    // 61.119 + 15.081 both give 76.200 mm.
    const double headingLefts[12] = { 65.881, 83.079, 100.013, 116.946, 133.879, 150.813, 167.746, 184.680,
        201.613, 218.546, 235.480, 252.413 };
    // The names count down while the positions go right, so the first heading is "pp11" and the
    // last "ppAtual". The month names hold accented letters, hence fromUtf8.
    for (int i = 0; i < 12; ++i)
        header.label(headingName(11 - i, QString()), QString::fromUtf8(kDesignMonths[i]), headingLefts[i],
            34.399, 10.319, 7, H::Right);
    header.label(QStringLiteral("ppTotal"), QStringLiteral("Total"), 270.669, 34.399, 10.319, 7, H::Right);
    // Twelve months and the total: a one-space label stands over each indicator column.
    // arrangeMovement() looks all thirteen up by name, so they must exist.
    const double signLefts[13] = { 76.464, 93.663, 110.597, 127.529, 144.463, 161.397, 178.331, 195.263,
        212.197, 229.129, 246.063, 262.997, 281.252 };
    for (int i = 0; i < 13; ++i)
        header.label(
            QStringLiteral("ppSD%1").arg(i + 1), QStringLiteral(" "), signLefts[i], 34.399, 2.104, 7);
    header.line(QStringLiteral("ppLine2"), 37.840, width);

    ReportBand &detailBand = layout.detail();
    detailBand.setHeight(Millimetres(3.175));
    // An amount opens to what makes it up: its account (row) and month (column).
    detailBand.setDrillRowField(QStringLiteral("CLASSIFICACAO"));
    LayoutBuilder detail(detailBand);
    detail.data(QStringLiteral("ppDBText1"), pipeline, QStringLiteral("CLASSIFICACAO"), 0, 0.528, 16.669, 5);
    detail.data(QStringLiteral("ppDBText2"), pipeline, QStringLiteral("DESCRICAO"), 18.256, 0.528, 40.746, 4);
    const double amountLefts[12] = { 61.119, 78.317, 95.250, 112.184, 129.117, 146.050, 162.984, 179.917,
        196.850, 213.784, 230.717, 247.650 };
    const double indicatorLefts[12] = { 76.465, 93.663, 110.596, 127.529, 144.463, 161.396, 178.330, 195.263,
        212.196, 229.130, 246.063, 262.996 };
    // Each month makes two fields: the amount, for example "ppDBMES_11", and its indicator
    // "ppDBMES_11F", which starts just after it (76.465 against an amount ending at 76.200). Only
    // the amount carries a drill column, and it is the field's own name.
    for (int i = 0; i < 12; ++i) {
        const QString field = QString::fromLatin1(kMonthFields[i]);
        auto &amount = detail.data(
            QStringLiteral("ppDB") + field, pipeline, field, amountLefts[i], 0.528, 15.081, 5, H::Right);
        amount.setDisplayFormat(kAmountFormat);
        amount.setDrillColumn(field);
        detail.data(QStringLiteral("ppDB") + field + QLatin1Char('F'), pipeline, field + QLatin1Char('F'),
            indicatorLefts[i], 0.531, 1.323, 5);
    }
    auto &total = detail.data(QStringLiteral("ppDBVALOR_TOTAL"), pipeline, QStringLiteral("VALOR_TOTAL"),
        264.848, 0.528, 16.140, 5, H::Right);
    total.setDisplayFormat(kAmountFormat);
    total.setDrillColumn(QStringLiteral("VALOR_TOTAL"));
    detail.data(QStringLiteral("ppDBVALOR_TOTALF"), pipeline, QStringLiteral("VALOR_TOTALF"), 281.253, 0.531,
        1.323, 5);

    B::addFooter(layout, pipeline, { 5.027, 0.529, 1.058, 272.786, 282.840, 1.058 }, names.suffix);
    layout.summary().setHeight(Millimetres(0));
}

void buildBalance(ReportLayout &layout)
{
    // Follows the same steps as buildMovement(), but has no total column and uses the freed width
    // for wider amounts, 16.404 mm instead of 15.081. Its element names mostly end in "s", as the
    // names in balanceNames() and arrangeBalance() expect.
    B::setUpPage(layout, 6.35);
    layout.setMainPipeline(QString::fromLatin1(MonthlyReportLayouts::kBalancePipeline));
    const QString pipeline = layout.mainPipeline();
    const double width = B::printableWidth(layout);

    ReportBand &headerBand = layout.header();
    headerBand.setHeight(Millimetres(35.454));
    LayoutBuilder header(headerBand);
    const HeaderNames &names = balanceNames();
    B::addLogo(headerBand, names.logo);
    B::addTitle(
        header, QStringLiteral("ppLabel39"), QStringLiteral("Movimento Contábil Mensal (Saldo)"), 191.294);
    header.line(QStringLiteral("ppLine7"), 14.023, width);
    B::addCompanyRow(header, names.company, 15.875, 103.452, 172.244);
    B::addCaptionRow(header, QStringLiteral("Filial:"), names.branches, 18.521, 140.494);
    B::addCheckMarks(
        header, names.checkBoxes, kCheckCaptions, { 96.838, 158.486, 187.590, 221.721 }, 20.373, 20.902);
    B::addCaptionRow(header, QStringLiteral("Referência:"), names.reference, 21.167, 77.523);
    addWarning(header, names.warning, 24.077);
    // A grey box without an outline around the code label that follows. arrangeBalance() moves
    // both by the same distance, about 0.26 inch, so the label stays inside it.
    auto &shape = headerBand.add<ReportShape>(QStringLiteral("ppShape1"));
    shape.setGeometry(Millimetres(270.140), Millimetres(25.665), Millimetres(14.552), Millimetres(5.027));
    shape.setFill(QColor(215, 215, 215));
    shape.setOutline(std::nullopt);
    auto &code = header.label(QStringLiteral("ppLabel21"), QStringLiteral("CTB001"), 271.728, 26.194, 12, 9);
    TextStyle bold = code.style();
    bold.bold = true;
    code.setStyle(bold);
    header.line(QStringLiteral("ppLine3"), 30.692, width);

    const double amountLefts[12] = { 61.913, 80.169, 98.425, 116.681, 134.938, 153.194, 171.450, 189.707,
        208.227, 226.484, 244.740, 262.996 };
    const double indicatorLefts[12] = { 78.581, 96.838, 115.094, 133.350, 151.607, 169.863, 188.119, 206.375,
        224.896, 243.153, 261.409, 279.665 };
    const double headingLefts[12] = { 67.733, 84.667, 102.923, 121.179, 139.436, 157.692, 175.948, 194.205,
        212.725, 230.982, 249.238, 268.023 };
    header.label(QStringLiteral("pp13s"), QStringLiteral("Classificação"), 0, 31.750, 15, 7)
        .setHeight(Millimetres(2.910));
    header.label(QStringLiteral("pp12s"), QStringLiteral("Descrição"), 15.610, 31.750, 40, 7)
        .setHeight(Millimetres(2.910));
    for (int i = 0; i < 12; ++i) {
        // Each heading ends where its amount ends.
        const double headingWidth = amountLefts[i] + 16.404 - headingLefts[i];
        header
            .label(headingName(11 - i, QStringLiteral("s")), QString::fromUtf8(kDesignMonths[i]),
                headingLefts[i], 31.750, headingWidth, 7, H::Right)
            .setHeight(Millimetres(2.910));
    }
    header.line(QStringLiteral("ppLine6"), 35.189, width);

    ReportBand &detailBand = layout.detail();
    detailBand.setHeight(Millimetres(2.381));
    detailBand.setDrillRowField(QStringLiteral("CLASSIFICACAO"));
    LayoutBuilder detail(detailBand);
    detail.data(QStringLiteral("ppDBText1s"), pipeline, QStringLiteral("CLASSIFICACAO"), 0, 0, 15.081, 5);
    detail.data(QStringLiteral("ppDBText2s"), pipeline, QStringLiteral("DESCRICAO"), 15.610, 0, 45.8, 4);
    for (int i = 0; i < 12; ++i) {
        const QString field = QString::fromLatin1(kMonthFields[i]);
        auto &amount = detail.data(QStringLiteral("ppDB") + field + QStringLiteral("s"), pipeline, field,
            amountLefts[i], 0, 16.404, 5, H::Right);
        amount.setDisplayFormat(kAmountFormat);
        amount.setDrillColumn(field);
        detail.data(QStringLiteral("ppDB") + field + QStringLiteral("Fs"), pipeline, field + QLatin1Char('F'),
            indicatorLefts[i], 0, 1.323, 5);
    }

    B::addFooter(layout, pipeline, { 5.821, 0.794, 1.323, 271.463, 281.517, 1.058 }, names.suffix);
    layout.summary().setHeight(Millimetres(0));
}

// The column headings and the lines around them move down when the warning shows.
void arrangeMovement(ReportLayout &movement, bool warningShown)
{
    // Picks one of two fixed positions in inches instead of adding a shift, so repeated calls
    // cannot make the elements drift. The header, for instance, is 1.5208 inches (38.63 mm) high
    // with the warning and 1.225 inches (31.12 mm) without it.
    const auto inches = [warningShown](double hidden, double visible) {
        return Millimetres::fromInches(warningShown ? visible : hidden);
    };
    movement.header().setHeight(inches(1.225, 1.5208));
    movement.find(QStringLiteral("ppLine1"))->setTop(inches(1.0779, 1.323));
    // Covers the whole heading row: pp1 to pp11 and ppAtual are the months, pp12 the description,
    // pp13 the classification, and the ppSD labels stand over the indicators. The result of find()
    // is used directly, so a renamed element must be renamed here too.
    QStringList headings { QStringLiteral("ppAtual"), QStringLiteral("ppTotal") };
    for (int i = 1; i <= 13; ++i)
        headings << QStringLiteral("pp%1").arg(i) << QStringLiteral("ppSD%1").arg(i);
    for (const QString &name : headings)
        movement.find(name)->setTop(inches(1.0992, 1.3543));
    movement.find(QStringLiteral("ppLine2"))->setTop(inches(1.2146, 1.4898));
    movement.find(QStringLiteral("ppLabel64"))->setTop(inches(0.8608, 1.0729));
}

void arrangeBalance(ReportLayout &balance, bool warningShown)
{
    const auto inches = [warningShown](double hidden, double visible) {
        return Millimetres::fromInches(warningShown ? visible : hidden);
    };
    balance.header().setHeight(inches(1.125, 1.3854));
    balance.find(QStringLiteral("ppLine3"))->setTop(inches(0.9479, 1.2083));
    // The balance row has neither a total nor indicator labels, so fourteen headings move.
    QStringList headings { QStringLiteral("ppAtuals") };
    for (int i = 1; i <= 13; ++i)
        headings << QStringLiteral("pp%1s").arg(i);
    for (const QString &name : headings)
        balance.find(name)->setTop(inches(0.9792, 1.2396));
    balance.find(QStringLiteral("ppLine6"))->setTop(inches(1.1146, 1.375));
    balance.find(QStringLiteral("ppLabel21"))->setTop(inches(0.7708, 1.0313));
    balance.find(QStringLiteral("ppShape1"))->setTop(inches(0.75, 1.0104));
}

// A null text of days hides the warning.
void showWarning(ReportLayout &layout, const QString &name, const QString &pendingDays)
{
    // The test is for null, not for empty: an empty text that is not null still shows the warning.
    // prepare() applies the same test to the positions, which keeps the two in step. When hidden,
    // the caption is cleared so that no days of an earlier run remain.
    const bool shown = !pendingDays.isNull();
    auto &warning = layout.element<ReportLabel>(name);
    warning.setCaption(shown
            ? MonthlyReportLayouts::kWarningPrefix + pendingDays + MonthlyReportLayouts::kWarningSuffix
            : QString());
    warning.setVisible(shown);
}

} // namespace

MonthlyReportLayouts::MonthlyReportLayouts()
    : m_movement(QStringLiteral("ppRelatorio"))
    , m_balance(QStringLiteral("ppRelatorioSaldo"))
    , m_logoSource([] { return DatabaseRoutines::companyLogo(); })
{
    // The elements must be built before the calls below, which look them up by name and bring both
    // pages to the state without a warning.
    buildMovement(m_movement.layout());
    buildBalance(m_balance.layout());
    // The hooks hold this object's address, and fetchLogo() compares the address of the report, so
    // the object must stay where it was constructed.
    m_movement.layout().setBeforePrint([this](ReportLayout &) { fetchLogo(m_movement); });
    m_balance.layout().setBeforePrint([this](ReportLayout &) { fetchLogo(m_balance); });
    showWarning(m_movement.layout(), movementNames().warning, QString());
    arrangeMovement(m_movement.layout(), false);
    showWarning(m_balance.layout(), balanceNames().warning, QString());
    arrangeBalance(m_balance.layout(), false);
}

void MonthlyReportLayouts::fetchLogo(Report &layout)
{
    const HeaderNames &names = &layout == &m_movement ? movementNames() : balanceNames();
    auto &logo = layout.layout().element<ReportImage>(names.logo);
    // The tag is 0 until the source has been asked. It is set before the call, so a source that
    // throws is not asked again for this layout, and a source set later has no effect on it. A
    // hidden logo leaves the tag alone and can still be fetched once it is visible.
    if (logo.isVisible() && logo.tag() == 0) {
        // Fetched once for the life of the layouts; no logo leaves the image empty.
        logo.setTag(1);
        logo.setImage(m_logoSource());
    }
}

Report &MonthlyReportLayouts::prepare(MonthlyLayout which, const ReportHeader &header)
{
    const bool movement = which == MonthlyLayout::Movement;
    const HeaderNames &names = movement ? movementNames() : balanceNames();
    Report &report = layout(which);
    ReportLayout &elements = report.layout();
    B::setCompanyRow(elements, names.company, header.company);
    B::setCaption(elements, names.branches, header.branches);
    B::setCaption(elements, names.reference, header.reference);
    B::setCheckMarks(elements, names.checkBoxes, header.checkMarks);
    // Months come oldest first, so index 0 fills "pp11" and index 11 "ppAtual", plus the layout's
    // suffix. With a shorter list, the headings left over keep the captions they had.
    for (int i = 0; i < 12 && i < header.months.size(); ++i)
        B::setCaption(elements, headingName(11 - i, names.suffix), header.months.at(i));
    showWarning(elements, names.warning, header.pendingReleaseDays);
    // Done on each run, with or without pending days, because the previous run may have left the
    // page in the other arrangement.
    if (movement)
        arrangeMovement(elements, !header.pendingReleaseDays.isNull());
    else
        arrangeBalance(elements, !header.pendingReleaseDays.isNull());
    return report;
}

} // namespace mc
