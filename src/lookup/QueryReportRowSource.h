#pragma once

#include "ReportRowSource.h"

namespace mc {

class Query;

// A report pipeline over an open query: the report walks the query's rows from the first. The
// query is not owned and must stay open while the report runs.
class QueryReportRowSource : public ReportRowSource
{
public:
    explicit QueryReportRowSource(Query &query) : m_query(query) {}

    void first() override;
    void next() override;
    bool eof() const override;
    bool hasField(const QString &fieldName) const override;
    QVariant value(const QString &fieldName) const override;

private:
    Query &m_query;
};

} // namespace mc
