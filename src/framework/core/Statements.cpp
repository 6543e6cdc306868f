#include "Statements.h"

#include "Error.h"

#include <QDir>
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
    QSet<QString> seen;
    QStringList result;
    const QStringList files = QDir(QStringLiteral(":/sql")).entryList(QDir::Files, QDir::Name);
    for (const QString &file : files) {
        const QString name = file.section(QLatin1Char('.'), 0, -3);
        if (!seen.contains(name)) {
            seen.insert(name);
            result << name;
        }
    }
    return result;
}

} // namespace mc
