/*
 * Forwards each report call to the referenced query, so the report moves the query's own cursor; a
 * field counts as present when its index is not negative.
 */
#include "QueryReportRowSource.h"

#include "Query.h"

namespace mc {

void QueryReportRowSource::first()
{
    m_query.open();
    m_query.first();
}

void QueryReportRowSource::next()
{
    m_query.next();
}

bool QueryReportRowSource::eof() const
{
    return m_query.eof();
}

bool QueryReportRowSource::hasField(const QString &fieldName) const
{
    return m_query.fieldIndex(fieldName) >= 0;
}

QVariant QueryReportRowSource::value(const QString &fieldName) const
{
    return m_query.fieldByName(fieldName).value();
}

} // namespace mc
