#pragma once

#include <QDialog>
#include <QVBoxLayout>

class QFrame;
class QToolBar;
class QToolButton;

// Root of the library's ordinary windows: the white tool bar strip at the top and the common
// look. It has no behaviour of its own. Descendants put their controls into clientLayout() and
// their buttons on ToolBar1 through addToolBarButton().
class TF_Global_Form5 : public QDialog {
    Q_OBJECT
public:
    explicit TF_Global_Form5(QWidget *owner = nullptr);

    QFrame *Panel_ToolBar;
    QFrame *Panel_TopToolBar;
    QToolBar *ToolBar1;
    QFrame *Panel_Separator_1;
    QFrame *Bevel_Panel;

    // The area below the tool bar.
    QVBoxLayout *clientLayout() const { return m_client; }

protected:
    // Centres the window on the screen before it first appears, as the layout says.
    void showEvent(QShowEvent *event) override;
    // A flat 70 x 26 tool bar button with the bold navy caption every tool bar button shares,
    // appended to ToolBar1.
    QToolButton *addToolBarButton(const QString &objectName, const QString &caption, const QString &hint);

private:
    QVBoxLayout *m_client;
};
