#pragma once

#include "ReportDocument.h"

#include <QRectF>
#include <QString>

#include <vector>

// Questions tests ask of a generated page model.
namespace docquery {

struct FoundText {
    QString text;
    QRectF box;
    mc::BandKind band;
    int page = 0; // from 0
};

// Text runs printed by the named element, in page order.
std::vector<FoundText> texts(const mc::ReportDocument &document, const QString &element);
std::vector<FoundText> textsOnPage(const mc::ReportDocument &document, int page, const QString &element);
// Primitives of a kind printed by the named element on a page.
std::vector<mc::ReportPrimitive> primitives(
    const mc::ReportDocument &document, int page, const QString &element, mc::PrimitiveKind kind);
// Number of detail rows on a page, counted by one element printed once per row.
int countOnPage(const mc::ReportDocument &document, int page, const QString &element);

} // namespace docquery
