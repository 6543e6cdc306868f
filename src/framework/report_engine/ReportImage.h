#pragma once

#include "ReportElement.h"

#include <QImage>

namespace mc {

enum class ImageScaling : quint8 { Stretch, KeepAspectRatio };

// A picture drawn in its frame: stretched to fill it or scaled to fit keeping its proportions,
// centred. A null image prints nothing. The tag is free for the layout's code.
class ReportImage : public ReportElement {
public:
    using ReportElement::ReportElement;

    ElementKind kind() const override { return ElementKind::Image; }
    const QImage &image() const { return m_image; }
    void setImage(const QImage &image) { m_image = image; }
    ImageScaling scaling() const { return m_scaling; }
    void setScaling(ImageScaling scaling) { m_scaling = scaling; }
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

private:
    QImage m_image;
    ImageScaling m_scaling = ImageScaling::Stretch;
    int m_tag = 0;
};

} // namespace mc
