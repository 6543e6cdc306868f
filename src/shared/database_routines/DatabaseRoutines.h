#pragma once

#include <QDateTime>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace mc {

class Query;

// Small reads and writes of the host's database that the report, the inconsistency list and
// the entry points share. Each routine runs its statement on a query of its own on "Data_Base"
// and releases it whether the statement succeeds or fails; database errors propagate to the
// caller unless a routine says otherwise.
namespace DatabaseRoutines {

// The company's name in upper case (letters a to z only; accented letters keep their case);
// "<Todas>" for a code of 0 or less, without asking the database; empty when no company has it.
QString companyName(double companyCode);

// The logo of the host's current company, or a null image when there is none. Never throws.
QImage companyLogo();

// The session's current company; 0 when the database has none.
qint64 currentCompany();

// Makes the company the session's current company.
void setCurrentCompany(double companyCode);

// The database server's current date and time.
QDateTime serverClock();

// The owner company of the branch record whose branch company is the given code, else the code
// itself when it is a company, else 0.
qint64 headOfficeCompany(qint64 companyCode);

// The keyed value list: the rows a caller keeps under its key, read back by its queries with a
// sub-select on the key.
void clearKeyedList(int key);
// Accepts numbers (16- and 32-bit signed integers, 8-bit unsigned, float, double), dates and
// date-times, and texts; any other kind raises "Tipo de dado inválido!" before anything is sent.
void addToKeyedList(int key, const QVariant &value);
// A 64-bit identifier, written as its exact digits: a double would change identifiers above 2^53.
void addIdentifierToKeyedList(int key, qint64 id);

// Reads the host's session rows whose name begins with "*BDE*" as "NAME=value" lines (the
// marker removed from the name, in n_value order), then deletes those rows.
QString readSessionParameters();

} // namespace DatabaseRoutines

// Replaces every occurrence of find (exact case) from left to right; the replacement is not
// scanned again. An empty find leaves the text unchanged.
QString replaceAll(const QString &text, const QString &find, const QString &replacement);

// Switches the named optional blocks of the query's text on or off. Switched on, a block reads
// /*NAME(I)*/ ... /*NAME(F)*/ and is live SQL; switched off it reads /*NAME(R) ... NAME(R)*/, one
// comment whose colons are doubled so no parameter is found inside; a block therefore holds no
// comment of its own, which would end that one early. The text is stored back even when nothing
// changed, so parameters are derived again keeping their values.
void switchCommentBlocks(Query &query, const QStringList &names, bool switchOn);
// The same on a text.
QString switchCommentBlocks(const QString &text, const QStringList &names, bool switchOn);

} // namespace mc
