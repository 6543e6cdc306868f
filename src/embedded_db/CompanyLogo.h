#pragma once

#include <QByteArray>
#include <QColor>

namespace mc {

// A small company logo drawn in code (shapes only, so no fonts or display are needed), as PNG.
class CompanyLogo {
public:
    // Throws Error when the picture cannot be painted or encoded.
    static QByteArray png(const QColor &primary, const QColor &secondary);
};

} // namespace mc
