/*
 * Creates texts and lines inside one band and returns each by reference, so the caller can adjust
 * it further. Text elements take no height from the caller: it follows from the point size, and
 * style then sets font and alignment.
 */
#include "LayoutBuilder.h"

namespace mc {

namespace {

// Starts from a new TextStyle, so whatever is not set here has that type's default.
void style(ReportTextElement &element, double pointSize, HorizontalAlignment alignment)
{
    TextStyle textStyle;
    textStyle.family = QStringLiteral("Arial");
    textStyle.pointSize = pointSize;
    textStyle.alignment = alignment;
    element.setStyle(textStyle);
}

} // namespace

ReportLabel &LayoutBuilder::label(const QString &name, const QString &caption, double left, double top,
    double width, double pointSize, HorizontalAlignment alignment)
{
    auto &element = m_band.add<ReportLabel>(name);
    element.setCaption(caption);
    // The height follows the font: 10 points give 10 × 0.3528 × 1.25 = 4.41 mm, with 0.3528 mm to
    // the point and a quarter added.
    element.setGeometry(
        Millimetres(left), Millimetres(top), Millimetres(width), Millimetres(textHeight(pointSize)));
    style(element, pointSize, alignment);
    return element;
}

ReportDataText &LayoutBuilder::data(const QString &name, const QString &pipeline, const QString &field,
    double left, double top, double width, double pointSize, HorizontalAlignment alignment)
{
    auto &element = m_band.add<ReportDataText>(name);
    element.setDataField(pipeline, field);
    element.setGeometry(
        Millimetres(left), Millimetres(top), Millimetres(width), Millimetres(textHeight(pointSize)));
    style(element, pointSize, alignment);
    return element;
}

ReportMemo &LayoutBuilder::memo(const QString &name, const QString &pipeline, const QString &field,
    double left, double top, double width, double pointSize)
{
    auto &element = m_band.add<ReportMemo>(name);
    element.setDataField(pipeline, field);
    // The height is that of one line only, the size from which the memo grows.
    element.setGeometry(
        Millimetres(left), Millimetres(top), Millimetres(width), Millimetres(textHeight(pointSize)));
    style(element, pointSize, HorizontalAlignment::Left);
    return element;
}

ReportLine &LayoutBuilder::line(const QString &name, double top, double width)
{
    auto &element = m_band.add<ReportLine>(name);
    // 0.265 mm is about 0.75 points (0.75 × 0.3528 = 0.2646), the same figure as the weight below,
    // so change the two together.
    element.setGeometry(Millimetres(0), Millimetres(top), Millimetres(width), Millimetres(0.265));
    element.setWeight(0.75);
    return element;
}

} // namespace mc
