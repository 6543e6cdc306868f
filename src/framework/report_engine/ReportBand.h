#pragma once

#include "Millimetres.h"
#include "ReportElement.h"

#include <functional>
#include <memory>
#include <vector>

namespace mc {

enum class BandKind : quint8 { Title, Header, Detail, Footer, Summary };

// A horizontal strip of a layout holding elements. A stretching band grows to fit its stretching
// memos; otherwise it keeps its height and cuts what does not fit. The before-print hook runs
// every time the band is about to print (the detail band once per row, with that row current).
class ReportBand {
public:
    using BeforePrint = std::function<void(ReportBand &)>;

    explicit ReportBand(BandKind kind)
        : m_kind(kind)
    {
    }
    ReportBand(const ReportBand &) = delete;
    ReportBand &operator=(const ReportBand &) = delete;

    BandKind kind() const { return m_kind; }
    Millimetres height() const { return m_height; }
    void setHeight(Millimetres height) { m_height = height; }
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }
    bool stretches() const { return m_stretch; }
    void setStretches(bool stretch) { m_stretch = stretch; }

    // Adds an element of type T named name at the end (it paints above the earlier ones).
    template <typename T> T &add(const QString &name)
    {
        auto element = std::make_unique<T>(name);
        T &ref = *element;
        m_elements.push_back(std::move(element));
        return ref;
    }
    const std::vector<std::unique_ptr<ReportElement>> &elements() const { return m_elements; }
    // The element of that name in this band, or null.
    ReportElement *find(const QString &name) const;

    void setBeforePrint(BeforePrint hook) { m_beforePrint = std::move(hook); }
    const BeforePrint &beforePrint() const { return m_beforePrint; }

private:
    BandKind m_kind;
    Millimetres m_height;
    bool m_visible = true;
    bool m_stretch = false;
    std::vector<std::unique_ptr<ReportElement>> m_elements;
    BeforePrint m_beforePrint;
};

} // namespace mc
