#pragma once

class QLabel;
class QString;
class QWidget;
class TNumEdit;

namespace mc {

// What a report window says beside its month and year boxes when one refuses its value (the box
// still beeps and keeps the focus): "Mês inválido: informe um mês de 1 a 12.", in a label the
// boxes of one window share.
class PeriodHints {
public:
    // A dark red, wrapped label, hidden, that keeps its room in the layout so nothing moves when
    // it shows.
    static QLabel *createLabel(const QString &name, QWidget *parent);
    static void attachMonth(TNumEdit &box, QLabel &label);
    static void attachYear(TNumEdit &box, QLabel &label);
};

} // namespace mc
