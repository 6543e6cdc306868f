#pragma once

#include "LayoutBuilder.h"
#include "ReportCompany.h"
#include "ReportLayout.h"

#include <QList>
#include <QStringList>
#include <vector>

namespace mc {

class ReportTextElement;

// The parts every report of this family shares: the landscape A4 page, the logo, the title, the
// company row, the caption rows, the check marks and the footer. The layout that uses them names
// each element (names stay inside that layout) and fills the values in with the set* calls.
class StandardBands {
public:
    // Landscape A4 with the family's margins; only the right margin differs between layouts.
    static void setUpPage(ReportLayout &layout, double rightMargin);
    static double printableWidth(const ReportLayout &layout);
    static void italic(ReportTextElement &element);

    // The company's logo at the top left; filled in when the layout starts printing.
    static void addLogo(ReportBand &band, const QString &name);
    // The report's title, bold 14 pt, ending at the right of the page.
    static void addTitle(LayoutBuilder &header, const QString &name, const QString &caption, double left);

    // "Empresa:", "CNPJ:" and "Inscr. Estadual:" with their values, 6 pt italic; name is the
    // company caption's element and the prefix of the others.
    static void addCompanyRow(
        LayoutBuilder &header, const QString &name, double top, double cnpjLeft, double registrationLeft);
    static void setCompanyRow(ReportLayout &layout, const QString &name, const ReportCompany &company);

    // A caption such as "Filial:" and its value, 6 pt italic; name is the value's element.
    static void addCaptionRow(
        LayoutBuilder &header, const QString &caption, const QString &name, double top, double width);
    static void setCaption(ReportLayout &layout, const QString &name, const QString &value);

    // Check boxes with their captions, in print order.
    static void addCheckMarks(LayoutBuilder &header, const QStringList &names, const QStringList &captions,
        const std::vector<double> &lefts, double top, double captionTop);
    static void setCheckMarks(ReportLayout &layout, const QStringList &names, const QList<bool> &checked);

    // Where the footer's elements go, in millimetres from the footer's top left.
    struct FooterPlaces {
        double height;
        double lineTop;
        double textTop;
        double pageCaptionLeft;
        double pageNumberLeft;
        double pageTop;
    };
    // A line, the software's name, the user (field USUARIO of the pipeline), the moment of printing
    // and the page number; suffix ends every element's name.
    static void addFooter(
        ReportLayout &layout, const QString &pipeline, const FooterPlaces &places, const QString &suffix);
};

} // namespace mc
