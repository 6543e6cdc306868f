#include "MonthlyReportLayouts.h"

#include "DatabaseRoutines.h"
#include "LayoutBuilder.h"
#include "ReportCheckBox.h"
#include "ReportImage.h"
#include "ReportShape.h"
#include "ReportSystemVariable.h"

namespace mc {

const QString MonthlyReportLayouts::kWarningPrefix = QStringLiteral(
    "Os dados deste relatório podem estar inconsistentes, pois houve liberação de fechamento nos dias ");
const QString MonthlyReportLayouts::kWarningSuffix = QStringLiteral(" que ainda não foram reprocessadas.");

namespace {

using H = HorizontalAlignment;

const QString kAmountFormat = QStringLiteral("#,0.00;#,0.00");
const QString kDesignWarning = QStringLiteral("Os dados deste relatório podem estar inconsistentes, pois "
                                              "houve liberação de fechamento nos dias 99/99/9999, "
                                              "99/99/9999... etc...  que ainda não foram reprocessadas.");
const char *const kMonthFields[12] = { "MES_11", "MES_10", "MES_9", "MES_8", "MES_7", "MES_6", "MES_5",
    "MES_4", "MES_3", "MES_2", "MES_1", "MES_ATUAL" };
const char *const kDesignMonths[12] = { "Janeiro", "Fevereiro", "Março", "Abril", "Maio", "Junho", "Julho",
    "Agosto", "Setembro", "Outubro", "Novembro", "Dezembro" };
const std::array<QString, 4> kCheckCaptions
    = { QStringLiteral("Desconsiderar movimento de encerramento do exercício"),
          QStringLiteral("Imprimir Todos Níveis"), QStringLiteral("Não Relacionar o Mês Atual"),
          QStringLiteral("Relacionar Contas Inativas") };

QString headingName(int offset, const QString &suffix)
{
    return (offset == 0 ? QStringLiteral("ppAtual") : QStringLiteral("pp%1").arg(offset)) + suffix;
}

void setUpPage(ReportLayout &layout, double rightMargin)
{
    PageSetup &page = layout.pageSetup();
    page.setPaperSize(Millimetres(210.079), Millimetres(297.127));
    page.setOrientation(QPageLayout::Landscape);
    page.setMargins(Millimetres(6.35), Millimetres(6.35), Millimetres(6.35), Millimetres(rightMargin));
}

double printableWidth(const ReportLayout &layout)
{
    const PageSetup &page = layout.pageSetup();
    return (page.pageWidth() - page.leftMargin() - page.rightMargin()).value();
}

void italic(ReportTextElement &element)
{
    TextStyle style = element.style();
    style.italic = true;
    element.setStyle(style);
}

void addLogo(ReportBand &band, const QString &name)
{
    auto &image = band.add<ReportImage>(name);
    image.setGeometry(Millimetres(7.144), Millimetres(0.265), Millimetres(42.863), Millimetres(13.229));
    image.setScaling(ImageScaling::Stretch);
}

void addTitle(LayoutBuilder &header, const QString &name, const QString &caption, double left)
{
    auto &title = header.label(name, caption, left, 7.408, 89.959, 14, H::Right);
    TextStyle style = title.style();
    style.bold = true;
    title.setStyle(style);
}

// "Empresa:", "CNPJ:" and "Inscr. Estadual:" with their values, 6 pt italic.
void addCompanyRow(
    LayoutBuilder &header, const QString &companyLabel, double top, double cnpjLeft, double registrationLeft)
{
    const QString pipeline = QString::fromLatin1(MonthlyReportLayouts::kCompanyPipeline);
    italic(header.label(
        companyLabel + QStringLiteral("Caption"), QStringLiteral("Empresa:"), 0, top, 16.669, 6, H::Right));
    italic(header.label(companyLabel, QString(), 18.256, top, cnpjLeft - 30.0 - 18.256, 6));
    italic(header.label(companyLabel + QStringLiteral("CnpjCaption"), QStringLiteral("CNPJ:"),
        cnpjLeft - 10.0, top, 9.0, 6, H::Right));
    italic(header.data(
        companyLabel + QStringLiteral("Cnpj"), pipeline, QStringLiteral("CGC"), cnpjLeft, top, 30.0, 6));
    italic(header.label(companyLabel + QStringLiteral("InscricaoCaption"), QStringLiteral("Inscr. Estadual:"),
        registrationLeft - 19.0, top, 18.0, 6, H::Right));
    italic(header.data(companyLabel + QStringLiteral("Inscricao"), pipeline,
        QStringLiteral("INSCRICAO_ESTADUAL"), registrationLeft, top, 40.0, 6));
}

void addCaptionRow(
    LayoutBuilder &header, const QString &caption, const QString &valueName, double top, double width)
{
    italic(header.label(valueName + QStringLiteral("Caption"), caption, 0, top, 16.669, 6, H::Right));
    italic(header.label(valueName, QString(), 18.256, top, width, 6));
}

void addCheckMarks(ReportBand &band, LayoutBuilder &header, const std::array<QString, 4> &names,
    const std::array<double, 4> &lefts, double top, double captionTop)
{
    for (size_t i = 0; i < names.size(); ++i) {
        auto &box = band.add<ReportCheckBox>(names[i]);
        box.setGeometry(Millimetres(lefts[i]), Millimetres(top), Millimetres(2.381), Millimetres(2.381));
        italic(header.label(names[i] + QStringLiteral("Caption"), kCheckCaptions[i], lefts[i] + 3.0,
            captionTop, kCheckCaptions[i].size() * 1.25, 6));
    }
}

ReportLabel &addWarning(LayoutBuilder &header, const QString &name, double top)
{
    auto &warning = header.label(name, kDesignWarning, 1.852, top, 188.913, 7);
    warning.setHeight(Millimetres(6.879));
    warning.setWordWrap(true);
    TextStyle style = warning.style();
    style.colour = Qt::red;
    warning.setStyle(style);
    return warning;
}

void addFooter(ReportLayout &layout, const QString &pipeline, double height, double lineTop, double textTop,
    double pageCaptionLeft, double pageNumberLeft, double pageTop, const QString &suffix)
{
    ReportBand &footer = layout.footer();
    footer.setHeight(Millimetres(height));
    LayoutBuilder builder(footer);
    builder.line(QStringLiteral("ppLineFooter") + suffix, lineTop, printableWidth(layout));
    builder.label(QStringLiteral("ppLabelSoftware") + suffix, QStringLiteral("VALMIRET Software"), 0.265,
        textTop, 60, 8);
    builder.label(
        QStringLiteral("ppLabelUsuario") + suffix, QStringLiteral("Usuário:"), 66.411, textTop, 11, 8);
    builder.data(QStringLiteral("ppDBTextUsuario") + suffix, pipeline, QStringLiteral("USUARIO"), 77.523,
        textTop, 60, 8);
    builder.label(
        QStringLiteral("ppLabelEmissao") + suffix, QStringLiteral("Emissão:"), 171.450, textTop, 12, 8);
    auto &moment = footer.add<ReportSystemVariable>(QStringLiteral("ppSystemVariableEmissao") + suffix);
    moment.setVariable(SystemVariableKind::PrintDateTime);
    moment.setDisplayFormat(QStringLiteral("dd/mm/yyyy hh:nn"));
    moment.setGeometry(Millimetres(183.886), Millimetres(textTop), Millimetres(30),
        Millimetres(LayoutBuilder::textHeight(8)));
    TextStyle style;
    style.pointSize = 8;
    moment.setStyle(style);
    builder.label(
        QStringLiteral("ppLabelPagina") + suffix, QStringLiteral("Página:"), pageCaptionLeft, pageTop, 10, 8);
    auto &page = footer.add<ReportSystemVariable>(QStringLiteral("ppSystemVariablePagina") + suffix);
    page.setVariable(SystemVariableKind::PageNumber);
    page.setGeometry(Millimetres(pageNumberLeft), Millimetres(pageTop), Millimetres(8),
        Millimetres(LayoutBuilder::textHeight(8)));
    page.setStyle(style);
}

void buildMovement(ReportLayout &layout)
{
    setUpPage(layout, 3.81);
    layout.setMainPipeline(QString::fromLatin1(MonthlyReportLayouts::kMovementPipeline));
    const QString pipeline = layout.mainPipeline();
    const double width = printableWidth(layout);

    ReportBand &headerBand = layout.header();
    headerBand.setHeight(Millimetres(38.629));
    LayoutBuilder header(headerBand);
    addLogo(headerBand, QStringLiteral("ppImage1"));
    addTitle(header, QStringLiteral("ppLabel20"), QStringLiteral("Movimento Contábil Mensal"), 194.734);
    header.line(QStringLiteral("ppLine4"), 14.023, width);
    addCompanyRow(header, QStringLiteral("ppLabel9"), 15.875, 103.452, 172.244);
    addCaptionRow(header, QStringLiteral("Filial:"), QStringLiteral("ppLabel10"), 18.786, 140.494);
    addCheckMarks(headerBand, header,
        { QStringLiteral("myCheckBox1"), QStringLiteral("myCheckBox3"), QStringLiteral("myCheckBox5"),
            QStringLiteral("myCheckBox7") },
        { 96.838, 157.427, 187.590, 224.901 }, 21.698, 22.227);
    addCaptionRow(header, QStringLiteral("Referência:"), QStringLiteral("ppLabel19"), 22.492, 77.523);
    addWarning(header, QStringLiteral("ppLabel15"), 25.932);
    auto &code = header.label(QStringLiteral("ppLabel64"), QStringLiteral("CTB001"), 271.198, 27.252, 12, 9);
    TextStyle bold = code.style();
    bold.bold = true;
    code.setStyle(bold);
    header.line(QStringLiteral("ppLine1"), 33.605, width);
    header.label(QStringLiteral("pp13"), QStringLiteral("Classificação"), 0, 34.399, 17, 7);
    header.label(QStringLiteral("pp12"), QStringLiteral("Descrição"), 18.256, 34.399, 40, 7);
    const double headingLefts[12] = { 65.881, 83.079, 100.013, 116.946, 133.879, 150.813, 167.746, 184.680,
        201.613, 218.546, 235.480, 252.413 };
    for (int i = 0; i < 12; ++i)
        header.label(headingName(11 - i, QString()), QString::fromUtf8(kDesignMonths[i]), headingLefts[i],
            34.399, 10.319, 7, H::Right);
    header.label(QStringLiteral("ppTotal"), QStringLiteral("Total"), 270.669, 34.399, 10.319, 7, H::Right);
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

    addFooter(layout, pipeline, 5.027, 0.529, 1.058, 272.786, 282.840, 1.058, QString());
    layout.summary().setHeight(Millimetres(0));
}

void buildBalance(ReportLayout &layout)
{
    setUpPage(layout, 6.35);
    layout.setMainPipeline(QString::fromLatin1(MonthlyReportLayouts::kBalancePipeline));
    const QString pipeline = layout.mainPipeline();
    const double width = printableWidth(layout);

    ReportBand &headerBand = layout.header();
    headerBand.setHeight(Millimetres(35.454));
    LayoutBuilder header(headerBand);
    addLogo(headerBand, QStringLiteral("ppImage2"));
    addTitle(
        header, QStringLiteral("ppLabel39"), QStringLiteral("Movimento Contábil Mensal (Saldo)"), 191.294);
    header.line(QStringLiteral("ppLine7"), 14.023, width);
    addCompanyRow(header, QStringLiteral("ppLabel29s"), 15.875, 103.452, 172.244);
    addCaptionRow(header, QStringLiteral("Filial:"), QStringLiteral("ppLabel23s"), 18.521, 140.494);
    addCheckMarks(headerBand, header,
        { QStringLiteral("myCheckBox2"), QStringLiteral("myCheckBox4"), QStringLiteral("myCheckBox6"),
            QStringLiteral("myCheckBox8") },
        { 96.838, 158.486, 187.590, 221.721 }, 20.373, 20.902);
    addCaptionRow(header, QStringLiteral("Referência:"), QStringLiteral("ppLabel26s"), 21.167, 77.523);
    addWarning(header, QStringLiteral("ppLabel30"), 24.077);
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

    addFooter(layout, pipeline, 5.821, 0.794, 1.323, 271.463, 281.517, 1.058, QStringLiteral("s"));
    layout.summary().setHeight(Millimetres(0));
}

} // namespace

MonthlyReportLayouts::MonthlyReportLayouts()
    : m_movement(QStringLiteral("ppRelatorio"))
    , m_balance(QStringLiteral("ppRelatorioSaldo"))
    , m_logoSource([] { return DatabaseRoutines::companyLogo(); })
    , m_checkMarks([] { return HeaderCheckMarks(); })
{
    buildMovement(m_movement.layout());
    buildBalance(m_balance.layout());
    m_movement.layout().setBeforePrint([this](ReportLayout &) {
        beforePrint(m_movement, QStringLiteral("ppImage1"),
            { QStringLiteral("myCheckBox1"), QStringLiteral("myCheckBox3"), QStringLiteral("myCheckBox5"),
                QStringLiteral("myCheckBox7") });
    });
    m_balance.layout().setBeforePrint([this](ReportLayout &) {
        beforePrint(m_balance, QStringLiteral("ppImage2"),
            { QStringLiteral("myCheckBox2"), QStringLiteral("myCheckBox4"), QStringLiteral("myCheckBox6"),
                QStringLiteral("myCheckBox8") });
    });
    arrangeHeaders(QString());
}

void MonthlyReportLayouts::beforePrint(
    Report &layout, const QString &image, const std::array<QString, 4> &checkBoxes)
{
    auto &logo = layout.layout().element<ReportImage>(image);
    if (logo.isVisible() && logo.tag() == 0) {
        // Fetched once for the life of the layouts; no logo leaves the image empty.
        logo.setTag(1);
        logo.setImage(m_logoSource());
    }
    const HeaderCheckMarks marks = m_checkMarks();
    const bool values[4] = { marks.desconsiderarEncerramento, marks.todosNiveis, marks.naoRelacionarMesAtual,
        marks.contasInativas };
    for (int i = 0; i < 4; ++i)
        layout.layout().element<ReportCheckBox>(checkBoxes[i]).setChecked(values[i]);
}

void MonthlyReportLayouts::setMonthHeadings(Report &layout, const QStringList &oldestFirst)
{
    const QString suffix
        = layout.layout().name() == QLatin1String("ppRelatorioSaldo") ? QStringLiteral("s") : QString();
    for (int i = 0; i < 12 && i < oldestFirst.size(); ++i)
        layout.layout().element<ReportLabel>(headingName(11 - i, suffix)).setCaption(oldestFirst.at(i));
}

void MonthlyReportLayouts::arrangeHeaders(const QString &pendingDays)
{
    const bool shown = !pendingDays.isNull();
    const QString caption = shown ? kWarningPrefix + pendingDays + kWarningSuffix : QString();
    ReportLayout &movement = m_movement.layout();
    ReportLayout &balance = m_balance.layout();
    for (ReportLabel *warning : { &movement.element<ReportLabel>(QStringLiteral("ppLabel15")),
             &balance.element<ReportLabel>(QStringLiteral("ppLabel30")) }) {
        warning->setCaption(caption);
        warning->setVisible(shown);
    }
    const auto inches = [shown](double hidden, double visible) {
        return Millimetres::fromInches(shown ? visible : hidden);
    };
    movement.header().setHeight(inches(1.225, 1.5208));
    movement.find(QStringLiteral("ppLine1"))->setTop(inches(1.0779, 1.323));
    QStringList headings { QStringLiteral("ppAtual"), QStringLiteral("ppTotal") };
    for (int i = 1; i <= 13; ++i)
        headings << QStringLiteral("pp%1").arg(i) << QStringLiteral("ppSD%1").arg(i);
    for (const QString &name : headings)
        movement.find(name)->setTop(inches(1.0992, 1.3543));
    movement.find(QStringLiteral("ppLine2"))->setTop(inches(1.2146, 1.4898));
    movement.find(QStringLiteral("ppLabel64"))->setTop(inches(0.8608, 1.0729));

    balance.header().setHeight(inches(1.125, 1.3854));
    balance.find(QStringLiteral("ppLine3"))->setTop(inches(0.9479, 1.2083));
    QStringList balanceHeadings { QStringLiteral("ppAtuals") };
    for (int i = 1; i <= 13; ++i)
        balanceHeadings << QStringLiteral("pp%1s").arg(i);
    for (const QString &name : balanceHeadings)
        balance.find(name)->setTop(inches(0.9792, 1.2396));
    balance.find(QStringLiteral("ppLine6"))->setTop(inches(1.1146, 1.375));
    balance.find(QStringLiteral("ppLabel21"))->setTop(inches(0.7708, 1.0313));
    balance.find(QStringLiteral("ppShape1"))->setTop(inches(0.75, 1.0104));
}

} // namespace mc
