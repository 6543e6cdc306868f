/*
 * Runs the company box, branch list and search button of a report form in a plain window, over a
 * small set of companies inserted for each test. A test first makes one company current and fills
 * the controls, then acts as a user would: picking a company, tabbing away or pressing F3. The
 * results are read from the list's text, the enabled states and m_loaded, which the controls
 * update as they load a company's branches.
 */
#include "CompanyBranchControls.h"
#include "Application.h"
#include "C_PesquisaGlobal5.h"
#include "EmbeddedFixture.h"
#include "ScriptedDialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace mc::test {

namespace {

// A bare window holding the three controls: the choice works on any report's form.
class CompanyBranchControlsTest : public EmbeddedFixture {
protected:
    void SetUp() override
    {
        EmbeddedFixture::SetUp();
        // Company 1 with its head office and branches 1 and 2; company 2 affiliated to 1 with its
        // own branch 3; company 3 a branch company of 1.
        exec(QStringLiteral("INSERT INTO EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Matriz'), "
                            "(2, 'Coligada'), (3, 'Filial Norte')"));
        // All three companies are permitted, so company 3's absence from the box comes from its
        // FILIAL row and not from a missing permission.
        exec(QStringLiteral("INSERT INTO EMPRESAS_PERMITIDAS (CODIGO_EMPRESA) VALUES (1), (2), (3)"));
        exec(QStringLiteral("INSERT INTO FILIAL (ID_FILIAL, CODIGO_EMPRESA, CODIGO_EMPRESA_FILIAL, "
                            "CODIGO_FILIAL, PADRAO, ATIVO, COLIGADA) VALUES (1, 1, 1, 1, 1, 1, 0), "
                            "(2, 1, 3, 2, 1, 1, 0), (3, 1, 2, 3, 1, 1, 1)"));
        Application::instance().setDialogs(std::make_unique<ScriptedDialogs>());
        F_PesquisaGlobal5 = new TF_PesquisaGlobal5(Application::instance().ownerWindow());
        auto *layout = new QVBoxLayout(&m_form);
        m_box = new QComboBox(&m_form);
        m_list = new QPlainTextEdit(&m_form);
        m_search = new QToolButton(&m_form);
        m_other = new QPushButton(&m_form);
        // The element type is spelled out because the four pointers have different classes, from
        // which a bare braced list could not deduce one.
        for (QWidget *control : std::initializer_list<QWidget *> { m_box, m_list, m_search, m_other })
            layout->addWidget(control);
        m_controls = new CompanyBranchControls(m_box, m_list, m_search, m_loaded, &m_form);
    }
    void TearDown() override
    {
        // The search window is a global, so it is deleted and nulled here to leave no dangling
        // pointer for the next test.
        delete F_PesquisaGlobal5;
        F_PesquisaGlobal5 = nullptr;
        EmbeddedFixture::TearDown();
    }
    void showFor(int currentCompany)
    {
        // The current company must be set before fill(), whose preselection depends on it.
        exec(QStringLiteral("select SET_EMPRESA(%1)").arg(currentCompany));
        m_form.show();
        m_controls->fill();
    }
    void choose(qint64 company)
    {
        const int index = m_box->findData(company);
        ASSERT_GE(index, 0);
        m_box->setCurrentIndex(index);
        // setCurrentIndex() does not emit activated(), which Qt reserves for a user's choice, so
        // the signal is emitted by hand.
        emit m_box->activated(index);
    }

    QWidget m_form;
    QComboBox *m_box = nullptr;
    QPlainTextEdit *m_list = nullptr;
    QToolButton *m_search = nullptr;
    QPushButton *m_other = nullptr;
    // Starts at -1 so that the 0 expected after fill() can only have been written by the controls.
    qint64 m_loaded = -1;
    CompanyBranchControls *m_controls = nullptr;
};

TEST_F(CompanyBranchControlsTest, ShowingPreselectsTheCurrentCompanyOrItsOwner)
{
    struct Case {
        const char *name;
        int current;
        qint64 preselected; // 0: none
        const char *branches;
    };
    const Case cases[] = {
        { "a head office preselects itself", 1, 1, "0\n1\n2" },
        { "a branch company preselects its owner", 3, 1, "0\n1\n2" },
        { "an affiliated company preselects itself, its own branches only", 2, 2, "3" },
        { "an unknown company preselects nothing", 77, 0, "" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the unknown company, which comes last, could still show the "3" of the case
        // before it.
        m_list->clear();
        showFor(c.current);
        EXPECT_EQ(m_box->count(), 2) << "a branch company is reported through its owner";
        EXPECT_EQ(m_controls->chosenCompany().code, c.preselected);
        EXPECT_EQ(m_list->toPlainText(), QString::fromUtf8(c.branches));
        EXPECT_EQ(m_loaded, 0) << "forgotten after the preselection";
    }
}

TEST_F(CompanyBranchControlsTest, AnotherCompanyReloadsTheListAndAnAffiliatedOneFixesIt)
{
    showFor(1);
    // m_loaded is 0 after showing, so choosing 1 loads and records it; the next choose(1) finds
    // the same company and leaves the edited "2" alone.
    choose(1); // the first close-up after showing loads once more
    EXPECT_EQ(m_loaded, 1);
    m_list->setPlainText(QStringLiteral("2"));
    choose(1);
    EXPECT_EQ(m_list->toPlainText(), QStringLiteral("2")) << "a hand-edited list survives";
    choose(2);
    EXPECT_EQ(m_list->toPlainText(), QStringLiteral("3"));
    EXPECT_FALSE(m_list->isEnabled());
    EXPECT_FALSE(m_search->isEnabled());
    choose(1);
    EXPECT_EQ(m_list->toPlainText(), QStringLiteral("0\n1\n2"));
    EXPECT_TRUE(m_list->isEnabled());
    EXPECT_TRUE(m_search->isEnabled());
}

TEST_F(CompanyBranchControlsTest, LeavingTheBoxReloadsTheList)
{
    showFor(1);
    // Focus events reach the box only in an active window, hence the wait before moving the focus.
    m_form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_form));
    m_box->setFocus();
    // No activated() follows this change, so the list can only be reloaded by the box losing
    // focus.
    m_box->setCurrentIndex(m_box->findData(qint64(2)));
    m_other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(m_list->toPlainText(), QStringLiteral("3"));
    EXPECT_EQ(m_loaded, 2);
}

TEST_F(CompanyBranchControlsTest, F3InTheListOpensTheSearchOfTheChosenCompany)
{
    showFor(1);
    QString opened;
    // Queued before the key press because the modal search blocks keyClick() in its own event
    // loop; the timer fires there, notes the window's class and closes it.
    QTimer::singleShot(0, [&opened] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            opened = QString::fromLatin1(modal->metaObject()->className());
            modal->close();
        }
    });
    m_list->setFocus();
    QTest::keyClick(m_list, Qt::Key_F3);
    EXPECT_EQ(opened, QStringLiteral("TF_PesquisaGlobal5"));
    EXPECT_EQ(m_list->toPlainText(), QStringLiteral("0\n1\n2")) << "a closed search adds nothing";
}

} // namespace

} // namespace mc::test
