/*
 * Builds the trial balance's page description once, when the layout object is constructed, and
 * afterwards changes just the header texts and check marks for a run. Elements are created under
 * fixed names and found again by those names, so the name constants tie build, the before-print
 * hook and prepare together. Data elements hold a pipeline and a field name, and their values come
 * from the row source attached to the report under that pipeline. The logo is fetched while
 * printing, not while building, so a source set after construction still takes effect.
 */
#include "TrialBalanceLayout.h"

#include "DatabaseRoutines.h"
#include "LayoutBuilder.h"
#include "ReportImage.h"
#include "StandardBands.h"

namespace mc {

namespace {

using H = HorizontalAlignment;
using B = StandardBands;

// The section for negatives repeats the one for positives, so the sign is dropped: 1234.5 and
// -1234.5 print alike. For the two balances the mark printed beside the amount tells the side.
const QString kAmountFormat = QStringLiteral("#,0.00;#,0.00");
const QString kLogo = QStringLiteral("imgLogo");
const QString kCompany = QStringLiteral("lblEmpresa");
const QString kBranches = QStringLiteral("lblFiliais");
const QString kReference = QStringLiteral("lblReferencia");
// Matched by position with kCheckCaptions and with the checkMarks list that
// TrialBalanceRun::execute fills (closing entries, all levels, inactive accounts). Reordering one
// list means reordering all three.
const QStringList kCheckBoxes
    = { QStringLiteral("chkEncerramento"), QStringLiteral("chkTodosNiveis"), QStringLiteral("chkInativas") };
const QStringList kCheckCaptions = { QStringLiteral("Desconsiderar movimento de encerramento do exercício"),
    QStringLiteral("Imprimir todos os níveis"), QStringLiteral("Relacionar contas inativas") };

// Left edges of the columns, in millimetres; each amount is followed by its D or C.
constexpr double kClassification = 0;
constexpr double kCode = 30;
constexpr double kDescription = 44;
// Must leave room for the mark before the next column: the opening balance ends at 150 + 28 = 178,
// its mark runs from 178.5 to 181.5, and the debits begin at 184.
constexpr double kAmountWidth = 28;
constexpr double kOpening = 150;
constexpr double kDebits = 184;
constexpr double kCredits = 214;
constexpr double kClosing = 244;
constexpr double kMarkWidth = 3;

void build(ReportLayout &layout)
{
    B::setUpPage(layout, 6.35);
    // The same constant is used by TrialBalanceReport to attach the rows; with two different names
    // the data elements would have no source.
    layout.setMainPipeline(QString::fromLatin1(TrialBalanceLayout::kPipeline));
    const QString pipeline = layout.mainPipeline();
    const double width = B::printableWidth(layout);

    ReportBand &headerBand = layout.header();
    headerBand.setHeight(Millimetres(33));
    LayoutBuilder header(headerBand);
    B::addLogo(headerBand, kLogo);
    // The title ends where the monthly report's does, at the right edge of the printable width.
    B::addTitle(header, QStringLiteral("lblTitulo"), QStringLiteral("Balancete de Verificação"), 194.734);
    header.line(QStringLiteral("lnTitulo"), 14.023, width);
    B::addCompanyRow(header, kCompany, 15.875, 103.452, 172.244);
    B::addCaptionRow(header, QStringLiteral("Filial:"), kBranches, 18.521, 140.494);
    B::addCaptionRow(header, QStringLiteral("Período:"), kReference, 21.167, 180);
    // The check marks have a row of their own: the period's options can fill the period's row.
    B::addCheckMarks(header, kCheckBoxes, kCheckCaptions, { 18.256, 79.904, 111.566 }, 23.813, 24.342);
    header.line(QStringLiteral("lnColunas"), 27.5, width);
    header.label(
        QStringLiteral("lblClassificacao"), QStringLiteral("Classificação"), kClassification, 28.3, 28, 7);
    header.label(QStringLiteral("lblConta"), QStringLiteral("Conta"), kCode, 28.3, 12, 7);
    header.label(QStringLiteral("lblDescricao"), QStringLiteral("Descrição"), kDescription, 28.3, 60, 7);
    header.label(QStringLiteral("lblSaldoAnterior"), QStringLiteral("Saldo Anterior"), kOpening, 28.3,
        kAmountWidth, 7, H::Right);
    header.label(
        QStringLiteral("lblDebitos"), QStringLiteral("Débitos"), kDebits, 28.3, kAmountWidth, 7, H::Right);
    header.label(
        QStringLiteral("lblCreditos"), QStringLiteral("Créditos"), kCredits, 28.3, kAmountWidth, 7, H::Right);
    header.label(QStringLiteral("lblSaldoAtual"), QStringLiteral("Saldo Atual"), kClosing, 28.3, kAmountWidth,
        7, H::Right);
    header.line(QStringLiteral("lnCabecalho"), 32, width);

    ReportBand &detailBand = layout.detail();
    detailBand.setHeight(Millimetres(3.175));
    // A debit or credit opens to the period's lines that make it up.
    detailBand.setDrillRowField(QStringLiteral("CLASSIFICACAO"));
    LayoutBuilder detail(detailBand);
    detail.data(QStringLiteral("dbClassificacao"), pipeline, QStringLiteral("CLASSIFICACAO"), kClassification,
        0.3, 29, 6);
    detail.data(QStringLiteral("dbConta"), pipeline, QStringLiteral("CONTA"), kCode, 0.3, 13, 6);
    // Takes the space up to the opening balance less a gap of 1 mm: 150 - 44 - 1 = 105 mm.
    detail.data(QStringLiteral("dbDescricao"), pipeline, QStringLiteral("DESCRICAO_RECUADA"), kDescription,
        0.3, kOpening - kDescription - 1, 6);
    // Adds one amount column to the detail band, named "db" plus its field. A mark field, when
    // given, gets an element of its own 0.5 mm to the right of the amount; nullptr means the
    // column has none.
    const auto amount = [&](const char *field, double left, bool drill, const char *mark) {
        auto &text = detail.data(QStringLiteral("db") + QLatin1String(field), pipeline, QLatin1String(field),
            left, 0.3, kAmountWidth, 6, H::Right);
        text.setDisplayFormat(kAmountFormat);
        if (drill)
            text.setDrillColumn(QLatin1String(field));
        if (mark)
            detail.data(QStringLiteral("db") + QLatin1String(mark), pipeline, QLatin1String(mark),
                left + kAmountWidth + 0.5, 0.3, kMarkWidth, 6);
    };
    amount("SALDO_ANTERIOR", kOpening, false, "SALDO_ANTERIORF");
    // The two movement columns open to a breakdown; the balances pass false and stay plain text.
    amount("VALOR_DEBITO", kDebits, true, nullptr);
    amount("VALOR_CREDITO", kCredits, true, nullptr);
    amount("SALDO_ATUAL", kClosing, false, "SALDO_ATUALF");

    ReportBand &summaryBand = layout.summary();
    summaryBand.setHeight(Millimetres(9));
    LayoutBuilder summary(summaryBand);
    summary.line(QStringLiteral("lnTotais"), 0.5, width);
    summary.label(QStringLiteral("lblTotais"), QStringLiteral("Totais do período"), kDescription, 1.3, 60, 7);
    // The totals come from fields of the row set and are not added up by the layout. They reuse
    // the left edges and width of the detail columns, so the figures line up under them.
    for (const auto &[field, left] :
        { std::pair { "TOTAL_DEBITO", kDebits }, std::pair { "TOTAL_CREDITO", kCredits } }) {
        auto &total = summary.data(QStringLiteral("db") + QLatin1String(field), pipeline,
            QLatin1String(field), left, 1.3, kAmountWidth, 7, H::Right);
        total.setDisplayFormat(kAmountFormat);
    }
    // No condition guards this element: it prints whatever the field holds, so the statement
    // decides whether a warning appears.
    auto &warning = summary.data(
        QStringLiteral("dbAvisoTotais"), pipeline, QStringLiteral("AVISO_TOTAIS"), kDescription, 5, 150, 7);
    // The style is a copy, so the changes reach the element only through setStyle.
    TextStyle style = warning.style();
    style.colour = Qt::red;
    style.bold = true;
    warning.setStyle(style);

    B::addFooter(layout, pipeline, { 5.821, 0.794, 1.323, 271.463, 281.517, 1.058 }, QString());
}

} // namespace

// The hook captures this and reads m_logoSource when it runs, so the object must stay at its
// address for as long as its report can print.
TrialBalanceLayout::TrialBalanceLayout()
    : m_report(QStringLiteral("ppBalancete"))
    , m_logoSource([] { return DatabaseRoutines::companyLogo(); })
{
    build(m_report.layout());
    m_report.layout().setBeforePrint([this](ReportLayout &layout) {
        auto &logo = layout.element<ReportImage>(kLogo);
        // An invisible logo is not fetched and keeps tag 0, so a later print that shows it still
        // can. The tag is set before the source is called, so a source that throws is not asked
        // again.
        if (logo.isVisible() && logo.tag() == 0) {
            // Fetched once for the life of the layout; no logo leaves the image empty.
            logo.setTag(1);
            logo.setImage(m_logoSource());
        }
    });
}

// Overwrites the header of the one report this object owns and returns a reference to it, so a
// second call also changes what an earlier caller holds.
Report &TrialBalanceLayout::prepare(const ReportHeader &header)
{
    ReportLayout &elements = m_report.layout();
    B::setCompanyRow(elements, kCompany, header.company);
    B::setCaption(elements, kBranches, header.branches);
    B::setCaption(elements, kReference, header.reference);
    B::setCheckMarks(elements, kCheckBoxes, header.checkMarks);
    return m_report;
}

} // namespace mc
