/*
 * Places the shared elements of a report's bands at fixed millimetre positions and later finds
 * them again by name to fill in their values. The add calls build the layout and derive each
 * element's name from a base name or suffix; the set calls rebuild the same names, so each needs
 * its matching add call first. Nothing is kept here: the layout holds all the state. The page has
 * to be set up before the footer, whose line takes its length from the margins.
 */
#include "StandardBands.h"

#include "ReportCheckBox.h"
#include "ReportImage.h"
#include "ReportSystemVariable.h"

namespace mc {

namespace {

using H = HorizontalAlignment;

// Endings joined to a base name; addCompanyRow and setCompanyRow must use the same ones, or the
// values are looked up under names that were never added.
const QString kCnpj = QStringLiteral("Cnpj");
const QString kRegistration = QStringLiteral("Inscricao");
const QString kCaption = QStringLiteral("Caption");

} // namespace

void StandardBands::setUpPage(ReportLayout &layout, double rightMargin)
{
    PageSetup &page = layout.pageSetup();
    // The sheet is given upright, width before height; the landscape turn is a separate setting.
    page.setPaperSize(Millimetres(210.079), Millimetres(297.127));
    page.setOrientation(QPageLayout::Landscape);
    page.setMargins(Millimetres(6.35), Millimetres(6.35), Millimetres(6.35), Millimetres(rightMargin));
}

double StandardBands::printableWidth(const ReportLayout &layout)
{
    const PageSetup &page = layout.pageSetup();
    // Page width less both side margins, in millimetres, so the result depends on the right margin
    // given to setUpPage.
    return (page.pageWidth() - page.leftMargin() - page.rightMargin()).value();
}

void StandardBands::italic(ReportTextElement &element)
{
    // Changes a copy of the style and sets it back, so the size and alignment the label was made
    // with stay.
    TextStyle style = element.style();
    style.italic = true;
    element.setStyle(style);
}

void StandardBands::addLogo(ReportBand &band, const QString &name)
{
    auto &image = band.add<ReportImage>(name);
    image.setGeometry(Millimetres(7.144), Millimetres(0.265), Millimetres(42.863), Millimetres(13.229));
    image.setScaling(ImageScaling::Stretch);
}

void StandardBands::addTitle(LayoutBuilder &header, const QString &name, const QString &caption, double left)
{
    // The box is 89.959 mm wide and right-aligned, so the text ends at left + 89.959: a left of
    // 180 ends it at 269.959.
    auto &title = header.label(name, caption, left, 7.408, 89.959, 14, H::Right);
    TextStyle style = title.style();
    style.bold = true;
    title.setStyle(style);
}

void StandardBands::addCompanyRow(
    LayoutBuilder &header, const QString &name, double top, double cnpjLeft, double registrationLeft)
{
    italic(header.label(name + kCaption, QStringLiteral("Empresa:"), 0, top, 16.669, 6, H::Right));
    // The company's value stops 30 mm before cnpjLeft: with cnpjLeft 150 it is 101.744 mm wide and
    // ends at 120, while the "CNPJ:" caption starts at 140. A cnpjLeft of 48.256 or less would
    // leave no width.
    italic(header.label(name, QString(), 18.256, top, cnpjLeft - 30.0 - 18.256, 6));
    italic(header.label(
        name + kCnpj + kCaption, QStringLiteral("CNPJ:"), cnpjLeft - 10.0, top, 9.0, 6, H::Right));
    italic(header.label(name + kCnpj, QString(), cnpjLeft, top, 30.0, 6));
    // The caption starts 19 mm before its value and ends 1 mm before it. The CNPJ value ends at
    // cnpjLeft + 30, so registrationLeft must be at least cnpjLeft + 49 to avoid an overlap.
    italic(header.label(name + kRegistration + kCaption, QStringLiteral("Inscr. Estadual:"),
        registrationLeft - 19.0, top, 18.0, 6, H::Right));
    italic(header.label(name + kRegistration, QString(), registrationLeft, top, 40.0, 6));
}

void StandardBands::setCompanyRow(ReportLayout &layout, const QString &name, const ReportCompany &company)
{
    setCaption(layout, name, company.caption);
    setCaption(layout, name + kCnpj, company.cnpj);
    setCaption(layout, name + kRegistration, company.stateRegistration);
}

void StandardBands::addCaptionRow(
    LayoutBuilder &header, const QString &caption, const QString &name, double top, double width)
{
    // Same caption and value columns as the company row, so rows stacked under it line up.
    italic(header.label(name + kCaption, caption, 0, top, 16.669, 6, H::Right));
    italic(header.label(name, QString(), 18.256, top, width, 6));
}

void StandardBands::setCaption(ReportLayout &layout, const QString &name, const QString &value)
{
    layout.element<ReportLabel>(name).setCaption(value);
}

void StandardBands::addCheckMarks(LayoutBuilder &header, const QStringList &names,
    const QStringList &captions, const std::vector<double> &lefts, double top, double captionTop)
{
    // The names set the number of boxes; captions and lefts must have an entry for each of them,
    // in the same order.
    for (qsizetype i = 0; i < names.size(); ++i) {
        const double left = lefts.at(std::size_t(i));
        auto &box = header.band().add<ReportCheckBox>(names.at(i));
        box.setGeometry(Millimetres(left), Millimetres(top), Millimetres(2.381), Millimetres(2.381));
        // The caption starts 3 mm from the box's left edge, just past its 2.381 mm, and gets 1.25
        // mm per character: 8 characters get 10 mm.
        italic(header.label(
            names.at(i) + kCaption, captions.at(i), left + 3.0, captionTop, captions.at(i).size() * 1.25, 6));
    }
}

void StandardBands::setCheckMarks(ReportLayout &layout, const QStringList &names, const QList<bool> &checked)
{
    // Sets each box, marked or not, so a mark from an earlier call does not linger. Names beyond
    // the end of checked are unmarked; the size test has to come before at().
    for (qsizetype i = 0; i < names.size(); ++i)
        layout.element<ReportCheckBox>(names.at(i)).setChecked(i < checked.size() && checked.at(i));
}

void StandardBands::addFooter(
    ReportLayout &layout, const QString &pipeline, const FooterPlaces &places, const QString &suffix)
{
    ReportBand &footer = layout.footer();
    footer.setHeight(Millimetres(places.height));
    LayoutBuilder builder(footer);
    const double textTop = places.textTop;
    // Needs the final margins: a later setUpPage would not change the length of this line.
    builder.line(QStringLiteral("ppLineFooter") + suffix, places.lineTop, printableWidth(layout));
    builder.label(QStringLiteral("ppLabelSoftware") + suffix, QStringLiteral("VALMIRET Software"), 0.265,
        textTop, 60, 8);
    builder.label(
        QStringLiteral("ppLabelUsuario") + suffix, QStringLiteral("Usuário:"), 66.411, textTop, 11, 8);
    builder.data(QStringLiteral("ppDBTextUsuario") + suffix, pipeline, QStringLiteral("USUARIO"), 77.523,
        textTop, 60, 8);
    builder.label(
        QStringLiteral("ppLabelEmissao") + suffix, QStringLiteral("Emissão:"), 171.450, textTop, 12, 8);
    // Made without the builder, so position, height and the 8 pt size are set by hand to match the
    // labels beside it.
    auto &moment = footer.add<ReportSystemVariable>(QStringLiteral("ppSystemVariableEmissao") + suffix);
    moment.setVariable(SystemVariableKind::PrintDateTime);
    // Here mm is the month and nn the minutes.
    moment.setDisplayFormat(QStringLiteral("dd/mm/yyyy hh:nn"));
    moment.setGeometry(Millimetres(183.886), Millimetres(textTop), Millimetres(30),
        Millimetres(LayoutBuilder::textHeight(8)));
    TextStyle style;
    style.pointSize = 8;
    moment.setStyle(style);
    // The page caption and number have their own top, so a layout can put them on another line
    // than the user and the printing time.
    builder.label(QStringLiteral("ppLabelPagina") + suffix, QStringLiteral("Página:"), places.pageCaptionLeft,
        places.pageTop, 10, 8);
    auto &page = footer.add<ReportSystemVariable>(QStringLiteral("ppSystemVariablePagina") + suffix);
    page.setVariable(SystemVariableKind::PageNumber);
    page.setGeometry(Millimetres(places.pageNumberLeft), Millimetres(places.pageTop), Millimetres(8),
        Millimetres(LayoutBuilder::textHeight(8)));
    page.setStyle(style);
}

} // namespace mc
