#pragma once

#include <QString>

namespace mc {

class Query;

// The search of the dialog that runs its caller's statement unchanged: the typed text becomes a
// LIKE pattern bound to the statement's :WordSearch parameter. No text of the statement changes.
class ParameterSearch {
public:
    // "Conteúdo", "Iniciado por", "Finalizado por".
    enum class PatternMode { Contains, StartsWith, EndsWith };

    // The typed text with a to z upper-cased and trimmed, then "%U%", "U%" or "%U".
    static QString pattern(PatternMode mode, const QString &typed);
    // Binds the pattern to :WordSearch, then closes and opens the query. Throws mc::Error when
    // the statement has no such parameter, mc::DatabaseError when it fails to run.
    static void apply(Query &query, PatternMode mode, const QString &typed);
};

} // namespace mc
