// The statements the search dialogs compose around a caller's statement, search after search and
// sort after sort, with typed texts and column names of any content. Property: the text typed and
// the columns reported reach the statement only inside a literal or a quoted name, so every
// statement composed prepares on an empty table as one statement with no parameter.
#include "FuzzCheck.h"
#include "SearchLineEditor.h"
#include "SearchQueryComposer.h"

#include <sqlite3.h>

using mc::fuzz::check;
using mc::fuzz::fail;

namespace {

sqlite3 *database()
{
    static sqlite3 *db = [] {
        sqlite3 *handle = nullptr;
        if (sqlite3_open(":memory:", &handle) != SQLITE_OK)
            fail("banco em memória");
        return handle;
    }();
    return db;
}

// A name as the table is created with it, quoted here without the composer's code.
QString quoted(const QString &name)
{
    QString inner = name;
    return QLatin1Char('"') + inner.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

void requirePrepares(const QStringList &lines)
{
    const QByteArray sql = lines.join(QLatin1Char('\n')).toUtf8();
    sqlite3_stmt *statement = nullptr;
    const char *tail = nullptr;
    const int status = sqlite3_prepare_v2(database(), sql.constData(), int(sql.size()), &statement, &tail);
    const QString detail
        = QString::fromUtf8(sql) + QStringLiteral("\n-> ") + QString::fromUtf8(sqlite3_errmsg(database()));
    const bool oneStatement = status == SQLITE_OK && statement != nullptr
        && QByteArray(tail, int(sql.constData() + sql.size() - tail)).trimmed().isEmpty();
    const bool noParameter = statement != nullptr && sqlite3_bind_parameter_count(statement) == 0;
    sqlite3_finalize(statement);
    check(oneStatement, "a consulta composta não prepara como uma só instrução", detail);
    check(noParameter, "o texto digitado virou parâmetro", detail);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 2)
        return 0;
    // Three column names (a database reports no NUL in a name), then one step a line: "f" + operator,
    // case mode, column and the typed text for a search; "s" + column for a sort.
    QStringList parts = mc::fuzz::text(data + 2, size - 2).split(QLatin1Char('\n'));
    QStringList columns;
    for (int i = 0; i < 3; ++i) {
        QString name = parts.isEmpty() ? QString() : parts.takeFirst();
        name.remove(QChar(0));
        columns << (name.isEmpty() ? QStringLiteral("C%1").arg(i) : name);
    }
    sqlite3_exec(database(), "DROP TABLE IF EXISTS T", nullptr, nullptr, nullptr);
    const QByteArray create = QStringLiteral("CREATE TABLE T(%1, %2, %3)")
                                  .arg(quoted(columns[0]), quoted(columns[1]), quoted(columns[2]))
                                  .toUtf8();
    if (sqlite3_exec(database(), create.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        return 0; // names SQLite takes for the same column
    const QString caller = QStringLiteral("SELECT * FROM T");
    const bool layoutA = data[0] & 1;
    const auto dialect = static_cast<mc::SqlDialect>((data[0] >> 1) % 3);
    QStringList lines = layoutA ? mc::SearchQueryComposer::wrappedLayoutA(caller, columns[data[1] % 3])
                                : mc::SearchQueryComposer::wrappedLayoutB(caller);
    requirePrepares(lines);
    const QStringList operators = mc::SearchQueryComposer::operatorsContendoFirst();
    for (const QString &step : parts) {
        if (step.size() >= 4 && step.at(0) == QLatin1Char('f')) {
            const QString &op = operators[step.at(1).unicode() % operators.size()];
            const auto mode = static_cast<mc::CaseMode>(step.at(2).unicode() % 3);
            const QString &column = columns[step.at(3).unicode() % 3];
            lines = mc::SearchLineEditor::withFilter(
                lines, mc::SearchQueryComposer::filterLine(mode, column, op, step.mid(4), dialect));
        } else if (step.size() >= 2 && step.at(0) == QLatin1Char('s')) {
            lines = mc::SearchLineEditor::withSort(lines, columns[step.at(1).unicode() % 3]);
        } else {
            continue;
        }
        requirePrepares(lines);
    }
    return 0;
}
