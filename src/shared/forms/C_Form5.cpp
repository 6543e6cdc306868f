#include "C_Form5.h"

#include "Application.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>

namespace {

bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// The control itself or the control it is part of (a grid's cell editor belongs to the grid).
template <typename T> T *enclosing(QWidget *widget, const QWidget *window)
{
    for (QWidget *w = widget; w && w != window; w = w->parentWidget()) {
        if (auto *typed = qobject_cast<T *>(w))
            return typed;
    }
    return nullptr;
}

bool isMultiLineText(QWidget *widget, const QWidget *window)
{
    return enclosing<QPlainTextEdit>(widget, window) || enclosing<QTextEdit>(widget, window);
}

// Selects the next visible column of the current row, wrapping from the last to the first.
void selectNextColumn(QTableView &grid)
{
    const QAbstractItemModel *model = grid.model();
    if (!model || model->columnCount() == 0)
        return;
    const int columns = model->columnCount();
    const QModelIndex current = grid.currentIndex();
    const int row = current.isValid() ? current.row() : 0;
    if (row >= model->rowCount())
        return;
    int column = current.isValid() ? current.column() : -1;
    for (int step = 0; step < columns; ++step) {
        column = (column + 1) % columns;
        if (!grid.isColumnHidden(column))
            break;
    }
    grid.setCurrentIndex(model->index(row, column));
}

} // namespace

TF_Single_Form5::TF_Single_Form5(QWidget *owner)
    : TF_Global_Form5(owner)
{
    setObjectName(QStringLiteral("F_Single_Form5"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
        | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    setPalette(palette);

    B_Sair = addToolBarButton(
        QStringLiteral("B_Sair"), QStringLiteral("&Sair"), QStringLiteral("Fechar a tela"));
    B_Sair->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    connect(B_Sair, &QToolButton::clicked, this, mc::guarded(this, [this] { B_SairClick(); }));

    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    Sair1 = PopupMenu3->addAction(QStringLiteral("&Sair"));
    Sair1->setObjectName(QStringLiteral("Sair1"));
    Sair1->setShortcut(QKeySequence(Qt::Key_Escape));
    Sair1->setShortcutContext(Qt::WindowShortcut);
    addAction(Sair1);
    connect(Sair1, &QAction::triggered, this, mc::guarded(this, [this] { Sair1Click(); }));
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
        [this](const QPoint &pos) { PopupMenu3->popup(mapToGlobal(pos)); });

    qApp->installEventFilter(this);
}

TF_Single_Form5::~TF_Single_Form5()
{
    qApp->removeEventFilter(this);
}

void TF_Single_Form5::B_SairClick()
{
    close();
}

void TF_Single_Form5::Sair1Click()
{
    B_Sair->click();
}

bool TF_Single_Form5::FormKeyPress(QWidget *active, const QKeyEvent &key)
{
    if (!isEnter(key.key()))
        return false;
    if (auto *grid = enclosing<QTableView>(active, this)) {
        selectNextColumn(*grid);
        return false;
    }
    if (isMultiLineText(active, this))
        return false;
    focusNextPrevChild(true);
    return true;
}

bool TF_Single_Form5::eventFilter(QObject *watched, QEvent *event)
{
    // Only the first delivery counts: a key that its control ignores is delivered again to the
    // control's parents, which are not the focus widget.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()
        && watched == QApplication::focusWidget()) {
        auto *widget = static_cast<QWidget *>(watched);
        if (widget->window() == this) {
            bool swallowed = false;
            mc::Application::instance().guard(
                this, [&] { swallowed = FormKeyPress(widget, static_cast<const QKeyEvent &>(*event)); });
            return swallowed;
        }
    }
    return TF_Global_Form5::eventFilter(watched, event);
}

void TF_Single_Form5::keyPressEvent(QKeyEvent *event)
{
    // Escape belongs to Sair1 and Enter to FormKeyPress; the dialog's own reject and default
    // button must not act on them.
    if (event->key() == Qt::Key_Escape || isEnter(event->key())) {
        event->ignore();
        return;
    }
    TF_Global_Form5::keyPressEvent(event);
}

void TF_Single_Form5::showEvent(QShowEvent *event)
{
    TF_Global_Form5::showEvent(event);
    mc::Application::instance().guard(this, [this] { FormShow(); });
}
