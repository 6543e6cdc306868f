/*
 * Builds the warning label that a window's month and year boxes share, and gives each box its
 * message with the limits that box allows.
 */
#include "PeriodHints.h"

#include "NumEdit.h"

#include <QLabel>

namespace mc {

QLabel *PeriodHints::createLabel(const QString &name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0xa0, 0x10, 0x10));
    label->setPalette(palette);
    QSizePolicy policy = label->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    label->setSizePolicy(policy);
    label->hide();
    return label;
}

void PeriodHints::attachMonth(TNumEdit &box, QLabel &label)
{
    // The limits are written into the text at this call, so the box must have its range by now: a
    // later change would leave the old numbers in the message.
    box.setRangeHint(
        QStringLiteral("Mês inválido: informe um mês de %1 a %2.").arg(box.minValue()).arg(box.maxValue()),
        &label);
}

void PeriodHints::attachYear(TNumEdit &box, QLabel &label)
{
    box.setRangeHint(
        QStringLiteral("Ano inválido: informe um ano de %1 a %2.").arg(box.minValue()).arg(box.maxValue()),
        &label);
}

} // namespace mc
