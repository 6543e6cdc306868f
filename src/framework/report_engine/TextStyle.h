#pragma once

#include <QColor>
#include <QFont>
#include <QHashFunctions>
#include <QString>

namespace mc {

enum class HorizontalAlignment : quint8 { Left, Centre, Right };

// How a text element looks: font, colour and horizontal alignment inside its frame.
struct TextStyle {
    QString family = QStringLiteral("Arial");
    double pointSize = 10.0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor colour = Qt::black;
    HorizontalAlignment alignment = HorizontalAlignment::Left;

    // The font in layout units (see UnitConverter): the same on every device.
    QFont layoutFont() const;

    bool operator==(const TextStyle &other) const = default;
};

size_t qHash(const TextStyle &style, size_t seed = 0);

} // namespace mc
