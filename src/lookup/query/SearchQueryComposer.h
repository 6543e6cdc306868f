#pragma once

#include "CaseMode.h"
#include "SqlDialect.h"

#include <QString>
#include <QStringList>

namespace mc {

// Builds the texts the search dialogs put around a caller's statement: the two wrapped layouts,
// the marker lines, the comparison for a typed text, the filter line and the sort line.
//
// The typed text only ever lands inside one single-quoted literal (its quotes doubled), and column
// names only inside double-quoted identifiers (their double quotes doubled), so no typed or
// reported text can change what the statement does.
class SearchQueryComposer {
public:
    static QString whereMarker() { return QStringLiteral("/* Clausula WHERE */"); }
    static QString orderByMarker() { return QStringLiteral("/* Clausula ORDER BY */"); }

    // The operator lists: "Contendo" first (the dialog that wraps without an initial order) or
    // "Iniciado" first (the others); then "=", "<", "<=", ">", ">=", "<>".
    static QStringList operatorsContendoFirst();
    static QStringList operatorsIniciadoFirst();

    // Layout A: the caller's statement as a derived table, then both markers and, when orderField
    // is not blank, its initial ORDER BY line.
    static QStringList wrappedLayoutA(const QString &sql, const QString &orderField = {});
    // Layout B (multi-selection dialog): "SELECT T.*  FROM (", the statement, ") T ", the markers.
    static QStringList wrappedLayoutB(const QString &sql);

    // Blanks and control characters removed at both ends (every character up to U+0020).
    static QString trimmed(const QString &text);
    // Only the 26 unaccented Latin letters change case; accented letters stay as typed.
    static QString asciiUpper(const QString &text);
    static QString asciiLower(const QString &text);
    // name between double quotes, inner double quotes doubled.
    static QString quotedIdentifier(const QString &name);
    // A string literal holding text, inner single quotes doubled and NULs dropped.
    static QString quotedLiteral(const QString &text);

    // The comparison for operator operatorText ("Contendo", "Iniciado", "Finalizado" or a relational
    // operator) against the typed text value, trimmed. Always ends with one blank. The production
    // server reads the empty literal '' as null, so a relational comparison with an empty text
    // lets no row through; other dialects would compare with an empty string and let rows through,
    // so there the comparison is written against NULL.
    static QString predicate(
        const QString &operatorText, const QString &value, SqlDialect dialect = SqlDialect::Oracle);
    // The search column as the case mode compares it: Upper("F"), Lower("F") or "F".
    static QString columnExpression(CaseMode mode, const QString &field);
    // The typed text as the case mode passes it to predicate().
    static QString caseMappedValue(CaseMode mode, const QString &typed);
    // "WHERE " + column expression + " " + predicate(operatorText, case-mapped typed text, dialect).
    static QString filterLine(CaseMode mode, const QString &field, const QString &operatorText,
        const QString &typed, SqlDialect dialect);
    // "ORDER BY " + the quoted field name.
    static QString sortLine(const QString &field);

    // The clause that restricts layout B to active or inactive rows, continuing the filter line:
    // " AND A = 1 ", " AND A = 0 " or an empty line when both are wanted. Throws mc::Error when
    // neither is wanted; the dialog asks the user before it gets here.
    static QString activeStateClause(const QString &activeFieldName, bool wantActive, bool wantInactive);
};

} // namespace mc
