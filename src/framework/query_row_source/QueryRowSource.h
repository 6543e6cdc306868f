#pragma once

#include "ReportRowSource.h"

namespace mc {

class Query;

// Feeds a report from a query's rows: a data pipeline over a query component. The query must be
// open. A pipeline over all rows goes back to the first row when a run starts; one over the
// current row only (a header showing the record the user chose) never moves the query. Fetch
// failures surface as database errors.
class QueryRowSource : public ReportRowSource {
public:
    enum class Rows { All, CurrentOnly };

    explicit QueryRowSource(Query &query, Rows rows = Rows::All)
        : m_query(query)
        , m_rows(rows)
    {
    }

    void first() override;
    void next() override;
    bool eof() const override;
    bool hasField(const QString &fieldName) const override;
    QVariant value(const QString &fieldName) const override;
    int fieldIndex(const QString &fieldName) const override;
    QVariant value(int fieldIndex) const override;

private:
    Query &m_query;
    Rows m_rows;
};

} // namespace mc
