/*
 * Reads statement texts from the resources compiled into the program, building each path from the
 * statement's name and its dialect.
 */
#include "Statements.h"

#include "Error.h"

#include <QDirIterator>
#include <QFile>
#include <QSet>

namespace mc {

QString Statements::text(const QString &statement, SqlDialect dialect)
{
    const QString path = QStringLiteral(":/sql/%1.%2.sql").arg(statement, dialectName(dialect));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(
            QStringLiteral("Instrução SQL \"%1\" (%2) não encontrada.").arg(statement, dialectName(dialect)));
    QString text = QString::fromUtf8(file.readAll());
    // Drops one final line break, so that lines() does not end with an empty line.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

QStringList Statements::lines(const QString &statement, SqlDialect dialect)
{
    return text(statement, dialect).split(QLatin1Char('\n'));
}

QStringList Statements::names()
{
    const QString root = QStringLiteral(":/sql/");
    QSet<QString> seen;
    QDirIterator files(root, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        // Cuts the dialect and the extension: "report_monthly/Q_Empresa.sqlite.sql" gives
        // "report_monthly/Q_Empresa". The set merges the dialects of one statement.
        seen.insert(path.mid(root.size()).section(QLatin1Char('.'), 0, -3));
    }
    QStringList result(seen.begin(), seen.end());
    result.sort();
    return result;
}

} // namespace mc
