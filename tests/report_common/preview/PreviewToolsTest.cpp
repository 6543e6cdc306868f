// The preview's tools a user can find: the search button, the export item, the context menu and
// the tooltip of an amount, the print dialog over the preview; through the real windows.
#include "AmountBreakdownWindow.h"
#include "NumEdit.h"
#include "PreviewFixture.h"
#include "ReportViewer.h"
#include "ScriptedDialogs.h"
#include "U_Preview.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrinterInfo>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

namespace mc::test {

namespace {

// The first amount of the page shown whose cell the report can open, in the viewport.
QPoint firstAmount(TF_Preview &preview)
{
    ReportViewer &viewer = *preview.ppViewer1;
    if (viewer.drillCells().cells().empty())
        return QPoint(-1, -1);
    viewer.selectCell(0);
    return viewer.viewportRect(viewer.drillCells().cells().front().area).center();
}

// The context menu as a right click at point of the viewer's viewport opens it.
QMenu &rightClick(TF_Preview &preview, const QPoint &point)
{
    QWidget *viewport = preview.ppViewer1->viewport();
    QContextMenuEvent event(QContextMenuEvent::Mouse, point, viewport->mapToGlobal(point));
    QApplication::sendEvent(viewport, &event);
    return *preview.PopupMenu1;
}

QStringList visibleItems(const QMenu &menu)
{
    QStringList items;
    for (const QAction *action : menu.actions()) {
        if (action->isVisible())
            items << (action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    return items;
}

class PreviewToolsTest : public PreviewFixture, public ::testing::WithParamInterface<ReportKind> { };

TEST_P(PreviewToolsTest, TheToolBarFindsAndExports)
{
    openWindow(GetParam());
    ASSERT_TRUE(inPreview([&](TF_Preview &preview) {
        EXPECT_TRUE(preview.B_Exportar->isVisible());
        EXPECT_EQ(preview.B_Exportar->text(), QStringLiteral("&Exportar..."));
        EXPECT_TRUE(preview.B_Localizar->isVisible());
        EXPECT_EQ(preview.B_Localizar->text(), QStringLiteral("&Localizar"));
        for (const QToolButton *button : { preview.B_Exportar, preview.B_Localizar })
            EXPECT_GE(button->width(), button->sizeHint().width()) << button->objectName().toStdString();

        EXPECT_TRUE(preview.PanelBusca->isHidden());
        QTest::mouseClick(preview.B_Localizar, Qt::LeftButton);
        EXPECT_TRUE(preview.PanelBusca->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), preview.E_Busca) << "ready to type";

        // Ctrl+E, as the menu item shows, opens the save dialog with the three types.
        EXPECT_EQ(preview.Exportar1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));
        QTest::keyClick(preview.NumEdit1, Qt::Key_E, Qt::ControlModifier);
        ASSERT_EQ(m_dialogs->saveFilters().size(), 1);
        EXPECT_EQ(m_dialogs->saveFilters().front().count(QStringLiteral(";;")), 2);
    }));
}

// A right click on an amount adds its two items above the menu's own; elsewhere the menu is as it was.
TEST_P(PreviewToolsTest, TheMenuOfAnAmountDetailsItAndFinds)
{
    openWindow(GetParam());
    QString opened;
    QString clicked;
    ASSERT_TRUE(inPreview([&](TF_Preview &preview) {
        const QStringList own { QStringLiteral("Imprime"), QStringLiteral("Exportar..."), QStringLiteral("-"),
            QStringLiteral("Ir para página ..."), QStringLiteral("Zoom"), QStringLiteral("-"),
            QStringLiteral("Sair") };
        QMenu &menu = rightClick(preview, QPoint(3, 3));
        EXPECT_TRUE(menu.isVisible());
        EXPECT_EQ(visibleItems(menu), own) << "off an amount";
        menu.close();

        const QPoint amount = firstAmount(preview);
        ASSERT_GE(amount.x(), 0) << "the page shows amounts";
        preview.ppViewer1->selectCell(-1);
        rightClick(preview, amount);
        ASSERT_TRUE(menu.isVisible());
        EXPECT_EQ(visibleItems(menu),
            QStringList(
                { QStringLiteral("Detalhar valor"), QStringLiteral("Localizar..."), QStringLiteral("-") })
                + own);
        EXPECT_EQ(preview.ppViewer1->selectedCell(), 0) << "the amount clicked is marked";

        const DrillKey key = preview.ppViewer1->drillCells().cells().front().key;
        clicked = key.row + u' ' + key.column;
        QTimer::singleShot(0, [&] {
            if (auto *window = qobject_cast<AmountBreakdownWindow *>(QApplication::activeModalWidget())) {
                opened = window->L_Titulo->text();
                window->close();
            }
        });
        QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(preview.DetalharValor1).center());
        EXPECT_FALSE(opened.isEmpty()) << "the breakdown of " << clicked.toStdString() << " opened";

        rightClick(preview, firstAmount(preview));
        ASSERT_TRUE(preview.LocalizarValor1->isVisible());
        QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(preview.LocalizarValor1).center());
        EXPECT_TRUE(preview.PanelBusca->isVisible());
    }));
}

// A tooltip on an amount tells the double click; the status line keeps the page.
TEST_P(PreviewToolsTest, AnAmountsTooltipTellsTheDoubleClick)
{
    openWindow(GetParam());
    ASSERT_TRUE(inPreview([&](TF_Preview &preview) {
        const QString status = preview.L_Status->text();
        EXPECT_TRUE(status.startsWith(QStringLiteral("Página 1 de "))) << status.toStdString();
        const QPoint amount = firstAmount(preview);
        ASSERT_GE(amount.x(), 0);
        QWidget *viewport = preview.ppViewer1->viewport();
        QHelpEvent help(QEvent::ToolTip, amount, viewport->mapToGlobal(amount));
        QApplication::sendEvent(viewport, &help);
        EXPECT_EQ(QToolTip::text(),
            QStringLiteral("Clique duas vezes para ver os lançamentos que compõem este valor"));
        EXPECT_TRUE(preview.ppViewer1->toolTipAt(QPoint(3, 3)).isEmpty()) << "none off an amount";
        EXPECT_EQ(preview.L_Status->text(), status);
        QToolTip::hideText();
    }));
}

// The print set-up asked from the preview shows over the preview, not over the report window.
TEST_P(PreviewToolsTest, ThePrintDialogShowsOverThePreview)
{
    if (QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "no print queue (./scripts/cups-start.sh)";
    openWindow(GetParam());
    QWidget *shownOver = nullptr;
    TF_Preview *shown = nullptr;
    ASSERT_TRUE(inPreview([&](TF_Preview &preview) {
        shown = &preview;
        m_dialogs->answerNextPrintSetup(false);
        QTest::mouseClick(preview.B_Imprime, Qt::LeftButton);
        shownOver = m_dialogs->printSetupParent();
    }));
    EXPECT_EQ(m_dialogs->printSetups(), 1);
    EXPECT_EQ(shownOver, shown);
}

INSTANTIATE_TEST_SUITE_P(Reports, PreviewToolsTest,
    ::testing::Values(ReportKind::Monthly, ReportKind::TrialBalance), [](const auto &info) {
        return std::string(info.param == ReportKind::Monthly ? "Monthly" : "TrialBalance");
    });

} // namespace

} // namespace mc::test
