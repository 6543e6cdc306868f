/*
 * Passes a report's row requests on to a query and answers for a closed one itself: eof() is then
 * true and field lookups find nothing.
 */
#include "QueryRowSource.h"

#include "Query.h"

namespace mc {

void QueryRowSource::first()
{
    if (m_rows == Rows::All && m_query.isActive())
        m_query.first();
}

void QueryRowSource::next()
{
    // With CurrentOnly the query stays put, so calling this does not change what eof() returns.
    if (m_rows == Rows::All)
        m_query.next();
}

bool QueryRowSource::eof() const
{
    return !m_query.isActive() || m_query.eof();
}

bool QueryRowSource::hasField(const QString &fieldName) const
{
    return m_query.isActive() && m_query.fieldIndex(fieldName) >= 0;
}

QVariant QueryRowSource::value(const QString &fieldName) const
{
    return m_query.fieldByName(fieldName).value();
}

int QueryRowSource::fieldIndex(const QString &fieldName) const
{
    return m_query.isActive() ? m_query.fieldIndex(fieldName) : -1;
}

QVariant QueryRowSource::value(int fieldIndex) const
{
    return m_query.field(fieldIndex).value();
}

} // namespace mc
