/*
 * Offers small database helpers for the rest of the program: company data, the server's clock,
 * lists of values stored under a key, session parameters, and switching of marked blocks in SQL
 * text. The database helpers each run a named statement through Query and turn its first row, or
 * all rows for the session parameters, into a plain value. What an empty result means differs:
 * some return an empty value or 0, while serverClock throws. The text functions at the end need no
 * database.
 */
#include "DatabaseRoutines.h"

#include "Database.h"
#include "DatabaseRegistry.h"
#include "Error.h"
#include "FormatSettings.h"
#include "Query.h"
#include "Statements.h"

namespace mc {

namespace {

// Changes only a to z, so accented letters stay as they are: "São João" becomes "SãO JOãO".
QString upperAsciiLetters(QString text)
{
    for (QChar &c : text) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    }
    return text;
}

} // namespace

namespace DatabaseRoutines {

// A code of zero or less means all companies and needs no query. A code that finds no row gives an
// empty string, so callers can tell the two apart.
QString companyName(double companyCode)
{
    if (companyCode <= 0)
        return QStringLiteral("<Todas>");
    auto query = Query::forStatement(QStringLiteral("shared/database_routines/CompanyName"));
    query->paramByName(QStringLiteral("empresa")).setAsFloat(companyCode);
    query->open();
    return query->eof() ? QString()
                        : upperAsciiLetters(query->fieldByName(QStringLiteral("NOME")).asString());
}

QImage companyLogo()
{
    // A failed query, no row and a null column all end in a null image, and so does data that
    // QImage cannot read.
    try {
        auto query = Query::forStatement(QStringLiteral("shared/database_routines/CompanyLogo"));
        query->open();
        if (query->eof())
            return QImage();
        const FieldValue logo = query->fieldByName(QStringLiteral("LOGOTIPO"));
        return logo.isNull() ? QImage() : QImage::fromData(logo.asBlob());
    } catch (const std::exception &) {
        // A missing logo never stops a report.
        return QImage();
    }
}

qint64 currentCompany()
{
    auto query = Query::forStatement(QStringLiteral("shared/database_routines/CurrentCompany"));
    query->open();
    return query->eof() ? 0 : query->fieldByName(QStringLiteral("EMPRESA")).asInteger();
}

void setCurrentCompany(double companyCode)
{
    auto query = Query::forStatement(QStringLiteral("shared/database_routines/SetCompany"));
    query->paramByName(QStringLiteral("empresa")).setAsFloat(companyCode);
    query->execSql();
}

QDateTime serverClock()
{
    auto query = Query::forStatement(QStringLiteral("shared/database_routines/ServerClock"));
    query->open();
    // There is no fallback to the local clock: without a row the caller gets an error.
    if (query->eof())
        throw Error(QStringLiteral("O servidor não informou a data e hora."));
    return query->fieldByName(QStringLiteral("Data")).asDateTime();
}

qint64 headOfficeCompany(qint64 companyCode)
{
    auto query = Query::forStatement(
        QStringLiteral("shared/database_routines/HeadOfficeCompany"), QStringLiteral("data_base"));
    query->paramByName(QStringLiteral("codigo_empresa")).setAsInteger(companyCode);
    query->open();
    return query->eof() ? 0 : query->fieldByName(QStringLiteral("codigo_empresa")).asInteger();
}

void clearKeyedList(int key)
{
    auto query = Query::forStatement(QStringLiteral("shared/database_routines/KeyedListClear"));
    query->paramByName(QStringLiteral("Chave")).setAsInteger(key);
    query->execSql();
}

void addToKeyedList(int key, const QVariant &value)
{
    const FormatSettings &format = FormatSettings::instance();
    QString statementName;
    QString text;
    // A null value and a type not listed below both leave statementName empty, which leads to the
    // error after the switch. That includes 64-bit integers, which have addIdentifierToKeyedList
    // instead.
    if (!value.isNull()) {
        switch (value.typeId()) {
        case QMetaType::Short:
        case QMetaType::Int:
        case QMetaType::UChar:
        case QMetaType::Float:
        case QMetaType::Double:
            statementName = QStringLiteral("shared/database_routines/KeyedListAddNumber");
            // All values travel as text in DADOS. Numbers and dates are written by the program's
            // FormatSettings, so the statement that receives them must read that same format.
            text = format.floatToString(value.toDouble());
            break;
        case QMetaType::QDate:
            statementName = QStringLiteral("shared/database_routines/KeyedListAddDate");
            text = format.dateToString(value.toDate());
            break;
        case QMetaType::QDateTime:
            statementName = QStringLiteral("shared/database_routines/KeyedListAddDate");
            text = format.dateTimeToString(value.toDateTime());
            break;
        case QMetaType::QString:
        case QMetaType::QByteArray:
            statementName = QStringLiteral("shared/database_routines/KeyedListAddText");
            text = value.toString();
            break;
        default:
            break;
        }
    }
    if (statementName.isEmpty())
        throw Error(QStringLiteral("Tipo de dado inválido!"));
    auto query = Query::forStatement(statementName);
    query->paramByName(QStringLiteral("CHAVE")).setAsInteger(key);
    query->paramByName(QStringLiteral("DADOS")).setAsString(text);
    query->execSql();
}

// Writes the digits straight from the integer. Going through a double, as addToKeyedList does,
// would lose exactness above 2^53: 9007199254740993 would become 9007199254740992.
void addIdentifierToKeyedList(int key, qint64 id)
{
    auto query = Query::forStatement(QStringLiteral("shared/database_routines/KeyedListAddNumber"));
    query->paramByName(QStringLiteral("CHAVE")).setAsInteger(key);
    query->paramByName(QStringLiteral("DADOS")).setAsString(QString::number(id));
    query->execSql();
}

QString readSessionParameters()
{
    auto query = Query::forStatement(
        QStringLiteral("shared/database_routines/SessionParametersRead"), QStringLiteral("data_base"));
    query->open();
    QStringList lines;
    for (; !query->eof(); query->next()) {
        // The marker is cut out wherever it occurs in the name, so a name of "*BDE*X" with value 1
        // gives the line "X=1".
        const QString name
            = query->fieldByName(QStringLiteral("name")).asString().remove(QStringLiteral("*BDE*"));
        lines << name + QLatin1Char('=') + query->fieldByName(QStringLiteral("c_value")).asString();
    }
    QString result;
    // Every line ends in a line feed, the last one too; no rows give an empty string.
    for (const QString &line : std::as_const(lines))
        result += line + QLatin1Char('\n');
    // The same query object is given a new statement here, so all rows must have been read into
    // lines before this point.
    query->setStatement(QStringLiteral("shared/database_routines/SessionParametersDelete"));
    query->execSql();
    return result;
}

} // namespace DatabaseRoutines

QString replaceAll(const QString &text, const QString &find, const QString &replacement)
{
    // An empty search text would be found at every position without moving the scan forward, and
    // the loop would never end.
    if (find.isEmpty())
        return text;
    QString result;
    result.reserve(text.size());
    qsizetype from = 0;
    for (qsizetype at = text.indexOf(find, from); at >= 0; at = text.indexOf(find, from)) {
        result += QStringView(text).mid(from, at - from);
        result += replacement;
        // The scan goes on after the match in the source text, so inserted text is never searched
        // again. This lets ":" be replaced by "::" without running on: "a:b" becomes "a::b".
        from = at + find.size();
    }
    result += QStringView(text).mid(from);
    return result;
}

// Turns named blocks of SQL on or off. In the on form, the (I) and (F) markers are complete
// comments and the SQL between them is live. In the off form, the (R) opening marker leaves its
// comment open until the (R) closing one, so the SQL between is commented out. Colons are doubled
// while a block is off and halved when it is on again: ":empresa" becomes "::empresa" and back. A
// block already in the wanted form is not matched and stays unchanged.
QString switchCommentBlocks(const QString &text, const QStringList &names, bool switchOn)
{
    QString t = text;
    for (const QString &name : names) {
        const QString on = QStringLiteral("/*") + name + QStringLiteral("(I)*/");
        const QString end = QStringLiteral("/*") + name + QStringLiteral("(F)*/");
        const QString offOpen = QStringLiteral("/*") + name + QStringLiteral("(R)");
        const QString offClose = name + QStringLiteral("(R)*/");
        // open and close are the markers searched for, in the form the block has now; openBy and
        // closeBy are those of the wanted form.
        const QString open = switchOn ? offOpen : on;
        const QString close = switchOn ? offClose : end;
        const QString openBy = switchOn ? on : offOpen;
        const QString closeBy = switchOn ? end : offClose;
        const QString colon = switchOn ? QStringLiteral("::") : QStringLiteral(":");
        const QString colonBy = switchOn ? QStringLiteral(":") : QStringLiteral("::");
        // One pass from left to right: each block is switched where it is found and the scan goes
        // on after it, so the time is linear in the text and a malformed text (a closing marker
        // before its opening one) cannot loop.
        QString result;
        result.reserve(t.size());
        qsizetype from = 0;
        while (true) {
            const qsizetype p = t.indexOf(open, from);
            if (p < 0)
                break;
            // The search starts after the opening marker because, in the off form, the closing
            // marker begins with the same name and (R) that end the opening one and could
            // otherwise be found inside it.
            const qsizetype q = t.indexOf(close, p + open.size());
            // An opening marker without its closing one ends the pass, and the text from the last
            // switched block on is copied unchanged.
            if (q < 0)
                break;
            const qsizetype blockEnd = q + close.size();
            QString block = t.mid(p, blockEnd - p);
            // Replacements are made on the cut-out block alone, so colons outside it keep their
            // number.
            block = replaceAll(block, open, openBy);
            block = replaceAll(block, close, closeBy);
            block = replaceAll(block, colon, colonBy);
            result += QStringView(t).mid(from, p - from);
            result += block;
            from = blockEnd;
        }
        result += QStringView(t).mid(from);
        // The next name works on this pass's result, so one call can switch several kinds of
        // block.
        t = std::move(result);
    }
    return t;
}

// Rewrites the query's own SQL in place; the text is set again even when no block matched.
void switchCommentBlocks(Query &query, const QStringList &names, bool switchOn)
{
    query.setSqlText(switchCommentBlocks(query.sqlText(), names, switchOn));
}

} // namespace mc
