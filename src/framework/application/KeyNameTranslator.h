#pragma once

#include <QTranslator>

namespace mc {

// Key names as printed on a Brazilian keyboard, where Qt's Portuguese translation keeps the
// English name (the main Enter key is "Return" to Qt). Installed after Qt's translation so it
// takes precedence; every other text falls through to it.
class KeyNameTranslator : public QTranslator {
public:
    QString translate(const char *context, const char *sourceText, const char *disambiguation = nullptr,
        int n = -1) const override;
    bool isEmpty() const override { return false; }
};

} // namespace mc
