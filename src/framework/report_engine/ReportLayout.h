#pragma once

#include "Error.h"
#include "NumberSeparators.h"
#include "PageSetup.h"
#include "ReportBand.h"

#include <functional>

namespace mc {

// The definition of a banded report: paper, bands and their elements. It holds no data and
// paints nothing; ReportGenerator turns it into pages. The title band prints once at the top of
// the first page (below the header) and is hidden unless shown.
class ReportLayout {
public:
    using BeforePrint = std::function<void(ReportLayout &)>;

    explicit ReportLayout(QString name = QString());
    ReportLayout(const ReportLayout &) = delete;
    ReportLayout &operator=(const ReportLayout &) = delete;

    const QString &name() const { return m_name; }
    PageSetup &pageSetup() { return m_pageSetup; }
    const PageSetup &pageSetup() const { return m_pageSetup; }

    ReportBand &band(BandKind kind);
    const ReportBand &band(BandKind kind) const;
    ReportBand &title() { return band(BandKind::Title); }
    ReportBand &header() { return band(BandKind::Header); }
    ReportBand &detail() { return band(BandKind::Detail); }
    ReportBand &footer() { return band(BandKind::Footer); }
    ReportBand &summary() { return band(BandKind::Summary); }

    // The pipeline whose rows drive the detail band.
    const QString &mainPipeline() const { return m_mainPipeline; }
    void setMainPipeline(const QString &name) { m_mainPipeline = name; }

    const NumberSeparators &separators() const { return m_separators; }
    void setSeparators(const NumberSeparators &separators) { m_separators = separators; }

    // The element of that name in any band, or null.
    ReportElement *find(const QString &name) const;
    // The element of that name and type; an mc::Error when there is none.
    template <typename T> T &element(const QString &name) const
    {
        if (auto *typed = dynamic_cast<T *>(find(name)))
            return *typed;
        throw Error(QStringLiteral("O relatório \"%1\" não tem o elemento \"%2\" do tipo esperado.")
                        .arg(m_name, name));
    }

    // Runs once at the start of every generation, before any band prints.
    void setBeforePrint(BeforePrint hook) { m_beforePrint = std::move(hook); }
    const BeforePrint &beforePrint() const { return m_beforePrint; }

private:
    QString m_name;
    PageSetup m_pageSetup;
    ReportBand m_title { BandKind::Title };
    ReportBand m_header { BandKind::Header };
    ReportBand m_detail { BandKind::Detail };
    ReportBand m_footer { BandKind::Footer };
    ReportBand m_summary { BandKind::Summary };
    QString m_mainPipeline;
    NumberSeparators m_separators;
    BeforePrint m_beforePrint;
};

} // namespace mc
