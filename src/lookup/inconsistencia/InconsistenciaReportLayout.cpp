/*
 * Builds the printed inconsistency list by placing named elements in the header, detail and footer
 * bands of a report layout. build() sets up the page and the main pipeline, then hands each band
 * to its own function, and these share small helpers that turn micrometre positions into geometry.
 * Column titles sit in the header and the values in the detail band, so a column that moves has to
 * be changed in both places.
 */
#include "InconsistenciaReportLayout.h"

#include "FormatSettings.h"
#include "ReportDataText.h"
#include "ReportLabel.h"
#include "ReportLayout.h"
#include "ReportLine.h"
#include "ReportMemo.h"
#include "ReportSystemVariable.h"

namespace mc {

// The form registers its row source under this same name; data elements refer to it together with
// their field.
const QString InconsistenciaReportLayout::pipeline = QStringLiteral("Q_Relatorio");

namespace {

// Layout positions are written in micrometres.
constexpr Millimetres um(double micrometres)
{
    // The layout takes millimetres: 38100 becomes 38.1.
    return Millimetres(micrometres / 1000.0);
}

// The rules run from 0 to this position, and the page number in the footer ends at it too.
constexpr double pageRuleWidth = 202142;
// Heights of one line of Arial text at the sizes used.
constexpr double lineHeight14 = 5821;
constexpr double lineHeight9 = 3969;
constexpr double lineHeight8 = 3440;
// This is the height of the line element's box; the stroke's thickness is set apart from it, by
// the weight.
constexpr double ruleHeight = 794;

TextStyle arial(double points, HorizontalAlignment alignment = HorizontalAlignment::Left)
{
    TextStyle style;
    style.family = QStringLiteral("Arial");
    style.pointSize = points;
    style.alignment = alignment;
    return style;
}

ReportLabel &label(ReportBand &band, const QString &name, const QString &caption, double left, double top,
    double width, double height, const TextStyle &style)
{
    auto &item = band.add<ReportLabel>(name);
    item.setCaption(caption);
    item.setGeometry(um(left), um(top), um(width), um(height));
    item.setStyle(style);
    return item;
}

void rule(ReportBand &band, const QString &name, double top, double weight = 0.75)
{
    auto &line = band.add<ReportLine>(name);
    line.setGeometry(um(0), um(top), um(pageRuleWidth), um(ruleHeight));
    line.setWeight(weight);
    line.setPlacement(LinePlacement::Start);
}

void buildHeader(ReportBand &header)
{
    header.setHeight(um(38100));
    TextStyle title = arial(14, HorizontalAlignment::Right);
    title.bold = true;
    // The width is written as right edge less left edge, 97102, so the right-aligned title ends at
    // 196850.
    label(header, QStringLiteral("ppLabel1"), QStringLiteral("Relação Inconsistências Contabilização"), 99748,
        11377, 196850 - 99748, lineHeight14, title);
    rule(header, QStringLiteral("ppLine1"), 18256, 0.75);

    TextStyle italic9 = arial(9);
    italic9.italic = true;
    label(header, QStringLiteral("ppLabel2"), QStringLiteral("Empresa:"), 794, 20638, 13000, lineHeight9,
        italic9);
    // The "-" stands until the form looks this label up by name before printing and sets the
    // company, so a new name here must be changed there as well.
    label(header, QStringLiteral("pplbEmpresa"), QStringLiteral("-"), 15610, 20638, 113242, lineHeight9,
        italic9);
    label(header, QStringLiteral("ppLabel3"), QStringLiteral("Período:"), 2117, 25400, 12700, lineHeight9,
        italic9);
    // This one is also found by name, and receives the period text.
    label(header, QStringLiteral("pplbPeriodo"), QStringLiteral("-"), 15610, 25400, 67733, lineHeight9,
        italic9);

    rule(header, QStringLiteral("ppLine2"), 32808);
    // The two rules enclose the column titles: these start at 33338 and are 3440 high, so they end
    // at 36778, between 32808 and 37306.
    rule(header, QStringLiteral("ppLine3"), 37306);
    struct Title {
        const char *caption;
        double left;
        double width;
    };
    const Title titles[] = { { "Empresa", 794, 12000 }, { "Data", 13229, 26000 }, { "Chave", 40217, 9000 },
        { "Espécie", 49477, 36000 }, { "Documento", 86519, 21000 }, { "Descrição", 107950, 85461 } };
    // ppLabel1 to ppLabel3 are taken above; the six titles become ppLabel4 to ppLabel9, and the
    // footer goes on from ppLabel10. Another title would collide with the footer's names.
    int number = 4;
    for (const Title &column : titles) {
        // The captions are plain char strings with accented letters, so they have to be decoded as
        // UTF-8.
        label(header, QStringLiteral("ppLabel%1").arg(number++), QString::fromUtf8(column.caption),
            column.left, 33338, column.width, lineHeight8, arial(8));
    }
}

void dataText(ReportBand &detail, const QString &field, double left, double width,
    HorizontalAlignment alignment, const QString &format = QString())
{
    auto &text = detail.add<ReportDataText>(QStringLiteral("ppDB") + field);
    // The element is named after its field, as in ppDBCHAVE, so a field can appear once under this
    // scheme.
    text.setDataField(InconsistenciaReportLayout::pipeline, field);
    text.setGeometry(um(left), um(0), um(width), um(lineHeight8));
    text.setStyle(arial(8, alignment));
    text.setDisplayFormat(format);
}

void buildDetail(ReportBand &detail)
{
    // One text line of 3440 fits with 264 to spare; this is the height before stretching.
    detail.setHeight(um(3704));
    // Both the band and the memo below are set to stretch: the memo grows with its wrapped text
    // and the band has to make room for it.
    detail.setStretches(true);
    dataText(detail, QStringLiteral("CODIGO_EMPRESA"), 529, 11113, HorizontalAlignment::Right);
    // The date format is read while the layout is built, so a later change of the setting does not
    // reach this layout.
    dataText(detail, QStringLiteral("DATA"), 13229, 16933, HorizontalAlignment::Left,
        FormatSettings::instance().shortDateFormat());
    // The box starts left of its title at 40217, but the right-aligned value ends at 30956 + 17463
    // = 48419, under the title.
    dataText(detail, QStringLiteral("CHAVE"), 30956, 17463, HorizontalAlignment::Right);
    dataText(detail, QStringLiteral("ESPECIE"), 49213, 35983, HorizontalAlignment::Left);
    dataText(detail, QStringLiteral("DOCUMENTO"), 86519, 20638, HorizontalAlignment::Left);

    auto &memo = detail.add<ReportMemo>(QStringLiteral("ppDBMemoDESCRICAO_ERRO"));
    memo.setDataField(InconsistenciaReportLayout::pipeline, QStringLiteral("DESCRICAO_ERRO"));
    memo.setGeometry(um(107950), um(0), um(85461), um(lineHeight8));
    memo.setStyle(arial(8));
    memo.setWordWrap(true);
    memo.setStretches(true);
}

void buildFooter(ReportBand &footer)
{
    footer.setHeight(um(5027));
    rule(footer, QStringLiteral("ppLine4"), 0);
    const TextStyle size9 = arial(9);
    label(footer, QStringLiteral("ppLabel10"), QStringLiteral("Korva - Sistemas Corporativos - RB"), 0, 529,
        80000, lineHeight9, size9);
    label(footer, QStringLiteral("ppLabel11"), QStringLiteral("Emissão:"), 138377, 529, 15000, lineHeight9,
        size9);
    auto &date = footer.add<ReportSystemVariable>(QStringLiteral("ppSystemVariable1"));
    date.setVariable(SystemVariableKind::PrintDate);
    date.setDisplayFormat(FormatSettings::instance().shortDateFormat());
    date.setGeometry(um(153723), um(529), um(20000), um(lineHeight9));
    date.setStyle(size9);
    label(
        footer, QStringLiteral("ppLabel12"), QStringLiteral("Pag.:"), 178859, 529, 9000, lineHeight9, size9);
    auto &page = footer.add<ReportSystemVariable>(QStringLiteral("ppSystemVariable2"));
    page.setVariable(SystemVariableKind::PageNumber);
    // The width is what remains up to the end of the rules: 202142 - 194998 = 7144.
    page.setGeometry(um(194998), um(529), um(pageRuleWidth - 194998), um(lineHeight9));
    page.setStyle(arial(9, HorizontalAlignment::Right));
}

} // namespace

void InconsistenciaReportLayout::build(ReportLayout &layout)
{
    PageSetup &page = layout.pageSetup();
    // A4 in micrometres, about 210 by 297 mm.
    page.setPaperSize(um(210079), um(296863));
    page.setOrientation(QPageLayout::Portrait);
    page.setMargins(um(6350), um(19050), um(6350), um(6350));
    // The detail band runs over the rows of this pipeline, so a row source must be registered
    // under its name before printing.
    layout.setMainPipeline(pipeline);
    buildHeader(layout.header());
    buildDetail(layout.detail());
    buildFooter(layout.footer());
}

} // namespace mc
