#include "TextStyle.h"

#include "UnitConverter.h"

namespace mc {

QFont TextStyle::layoutFont() const
{
    QFont font(family);
    font.setPixelSize(UnitConverter::fontPixelSize(pointSize));
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    // Unhinted outlines scale linearly, so a width measured here is the width on any device.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    return font;
}

size_t qHash(const TextStyle &style, size_t seed)
{
    return qHashMulti(seed, style.family, style.pointSize, style.bold, style.italic, style.underline,
        style.colour.rgba(), static_cast<int>(style.alignment));
}

} // namespace mc
