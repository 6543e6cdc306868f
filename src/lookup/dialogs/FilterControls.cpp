/*
 * Builds the row of search widgets on a caller's panel and turns their state into the inputs of a
 * filter. filterLine reads the widgets afresh at each call, so the result follows the latest
 * choices and typed text. The list setters take 1-based positions and map anything out of range to
 * no selection.
 */
#include "FilterControls.h"

#include "SearchQueryComposer.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

namespace mc {

namespace {

template <typename Widget> Widget *named(QWidget *panel, const QString &name)
{
    // The panel is the parent and deletes the widget, so the plain pointers kept here must not be
    // used once the panel is gone.
    auto *widget = new Widget(panel);
    widget->setObjectName(name);
    return widget;
}

} // namespace

FilterControls::FilterControls(QWidget *panel, QBoxLayout *layout, const QStringList &operators)
    : Word_Search(named<QLineEdit>(panel, QStringLiteral("Word_Search")))
    , ComboBox1(named<QComboBox>(panel, QStringLiteral("ComboBox1")))
    , ComboBox2(named<QComboBox>(panel, QStringLiteral("ComboBox2")))
    , RadioMaiuscula(named<QRadioButton>(panel, QStringLiteral("RadioMaiuscula")))
    , RadioMinuscula(named<QRadioButton>(panel, QStringLiteral("RadioMinuscula")))
    , RadioIdentico(named<QRadioButton>(panel, QStringLiteral("RadioIdentico")))
{
    ComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    ComboBox1->setMinimumContentsLength(12);
    ComboBox2->addItems(operators);
    RadioMaiuscula->setText(QStringLiteral("&Maiúsculas"));
    RadioMinuscula->setText(QStringLiteral("Mi&núsculas"));
    RadioIdentico->setText(QStringLiteral("&Idêntico"));
    // The buttons share one parent, so Qt makes them exclusive and checking another clears this
    // one.
    RadioMaiuscula->setChecked(true);
    Word_Search->setMinimumWidth(160);
    layout->addWidget(Word_Search, 1);
    layout->addWidget(ComboBox1);
    layout->addWidget(ComboBox2);
    layout->addWidget(RadioMaiuscula);
    layout->addWidget(RadioMinuscula);
    layout->addWidget(RadioIdentico);
}

CaseMode FilterControls::caseMode() const
{
    if (RadioMinuscula->isChecked())
        return CaseMode::Lower;
    if (RadioIdentico->isChecked())
        return CaseMode::Exact;
    // Also the result when no button is checked.
    return CaseMode::Upper;
}

QString FilterControls::filterLine(SqlDialect dialect) const
{
    return SearchQueryComposer::filterLine(
        caseMode(), ComboBox1->currentText(), ComboBox2->currentText(), Word_Search->text(), dialect);
}

void FilterControls::setSearchColumns(const QStringList &names, int position)
{
    ComboBox1->clear();
    ComboBox1->addItems(names);
    // Adding names to an empty box makes Qt select the first, so the index is set last. With three
    // names, position 3 gives index 2, while 0 or 4 gives -1 and an empty currentText().
    ComboBox1->setCurrentIndex(position >= 1 && position <= names.size() ? position - 1 : -1);
}

void FilterControls::selectOperator(int position)
{
    ComboBox2->setCurrentIndex(position >= 1 && position <= ComboBox2->count() ? position - 1 : -1);
}

} // namespace mc
