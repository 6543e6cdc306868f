#pragma once

#include "pgStyle.h"

#include <QString>
#include <QVariant>

// The call parameters of the multi-selection search dialog. Positions are 1-based; a
// default-constructed record holds the values the dialog's reset writes.
struct TParametrosPesquisa {
    // The caller's SELECT statement; in multi-selection mode its first column is SEL (0 or 1).
    QString Sql;
    // Position of the result column among the data columns (SEL not counted).
    QVariant ResultField = 1;
    // Preselected entry of the search-column list, as the list stands without SEL and the active
    // flag.
    QVariant DefaultField = 2;
    // Preselected operator: 1 "Iniciado", 2 "Finalizado", 3 "Contendo", 4 to 9 the relations.
    QVariant DefaultOperator = 3;
    // Upper-case name of a column holding 1 for active and 0 for inactive rows; empty for none.
    QString nomeCampoAtivo;
    // Carried for callers; the dialog always shows its search panel.
    pgStyle Style = pgWordSearch;
    bool utilizaMultiplasSelecao = false;
};
