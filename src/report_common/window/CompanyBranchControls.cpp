#include "CompanyBranchControls.h"

#include "Application.h"
#include "C_PesquisaGlobal5.h"

#include <QComboBox>
#include <QCompleter>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QToolButton>

namespace mc {

namespace {

// The focus leaves the form's window, not the control: a dialog or another window came up.
bool isWindowSwitch(Qt::FocusReason reason)
{
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

// Two lines of the branch list name the same branch: the same code, "01" and "1" alike.
bool sameBranch(const QString &line, const QString &code)
{
    bool lineIsNumber = false;
    bool codeIsNumber = false;
    const double lineValue = line.trimmed().toDouble(&lineIsNumber);
    const double codeValue = code.trimmed().toDouble(&codeIsNumber);
    if (lineIsNumber && codeIsNumber)
        return lineValue == codeValue;
    return line.trimmed() == code.trimmed();
}

} // namespace

CompanyBranchControls::CompanyBranchControls(QComboBox *companyBox, QPlainTextEdit *branchList,
    QToolButton *searchButton, qint64 &loadedCompany, QObject *parent)
    : QObject(parent)
    , m_companyBox(companyBox)
    , m_branchList(branchList)
    , m_searchButton(searchButton)
    , m_loadedCompany(loadedCompany)
{
    // Typing filters the list by any part of a company's code or name; choosing from what the
    // filter offers is choosing from the list. What is typed never becomes an item.
    m_companyBox->setEditable(true);
    m_companyBox->setInsertPolicy(QComboBox::NoInsert);
    QCompleter *completer = m_companyBox->completer();
    completer->setFilterMode(Qt::MatchContains);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    completer->setMaxVisibleItems(12);
    connect(m_companyBox, qOverload<int>(&QComboBox::activated), this,
        guarded(m_companyBox, [this] { closeUp(); }));
    connect(
        m_searchButton, &QToolButton::clicked, this, guarded(m_searchButton, [this] { searchBranches(); }));
    m_companyBox->installEventFilter(this);
    m_branchList->installEventFilter(this);
}

bool CompanyBranchControls::eventFilter(QObject *watched, QEvent *event)
{
    // A focused box being destroyed with its window still sends its focus-out, from ~QWidget,
    // when it is no longer a combo box: nothing is chosen then.
    if (watched == m_companyBox && event->type() == QEvent::FocusOut
        && qobject_cast<QComboBox *>(watched) != nullptr
        && !isWindowSwitch(static_cast<QFocusEvent *>(event)->reason())) {
        // Leaving the company box runs the same logic as closing its list; a message box or
        // another window coming up does not leave it.
        Application::instance().guard(m_companyBox, [this] {
            settleTypedText();
            closeUp();
        });
    } else if (watched == m_companyBox && event->type() == QEvent::FocusIn
        && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason
        && m_companyBox->currentText() == m_companyBox->itemText(m_companyBox->currentIndex())) {
        // Typing replaces the chosen company's name, however the box got the focus.
        QMetaObject::invokeMethod(
            m_companyBox,
            [box = m_companyBox] {
                if (box->lineEdit())
                    box->lineEdit()->selectAll();
            },
            Qt::QueuedConnection);
    } else if (watched == m_branchList && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F3) {
        m_searchButton->click();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void CompanyBranchControls::settleTypedText()
{
    const QString typed = m_companyBox->currentText();
    const int index = m_companyBox->findText(typed, Qt::MatchFixedString);
    if (index >= 0 && !typed.isEmpty())
        m_companyBox->setCurrentIndex(index);
    m_companyBox->setEditText(m_companyBox->itemText(m_companyBox->currentIndex()));
}

void CompanyBranchControls::fill()
{
    m_companies = m_choice.companies();
    m_companyBox->clear();
    for (const ReportCompany &company : m_companies)
        m_companyBox->addItem(company.caption, company.code);
    m_companyBox->setCurrentIndex(-1);
    if (const std::optional<qint64> company = m_choice.preselectedCompany()) {
        const int index = m_companyBox->findData(*company);
        m_companyBox->setCurrentIndex(index);
        if (index >= 0)
            closeUp();
    }
    m_loadedCompany = 0;
}

ReportCompany CompanyBranchControls::chosenCompany() const
{
    const int index = m_companyBox->currentIndex();
    return index >= 0 && std::size_t(index) < m_companies.size() ? m_companies[std::size_t(index)]
                                                                 : ReportCompany();
}

void CompanyBranchControls::closeUp()
{
    if (m_companyBox->currentIndex() < 0)
        return;
    const qint64 chosen = chosenCompany().code;
    if (chosen == m_loadedCompany)
        return;
    const CompanyChoice::Branches branches = m_choice.branchesOf(chosen);
    m_branchList->setPlainText(branches.codes.join(QLatin1Char('\n')));
    m_branchList->setEnabled(!branches.affiliated);
    QPalette palette = m_branchList->palette();
    palette.setColor(QPalette::Base,
        branches.affiliated ? palette.color(QPalette::Disabled, QPalette::Window)
                            : palette.color(QPalette::Active, QPalette::Base));
    m_branchList->setPalette(palette);
    m_searchButton->setEnabled(!branches.affiliated);
    m_loadedCompany = chosen;
}

void CompanyBranchControls::searchBranches()
{
    m_branchList->setFocus();
    const QVariant chosen = F_PesquisaGlobal5->Open(
        m_choice.branchSearchStatement(chosenCompany().code), 1, 2, 3, pgWordSearch, QString());
    if (chosen.isNull())
        return;
    const QString code = chosen.toString();
    // A branch already listed would be counted twice by the run: the cursor goes to its line.
    for (QTextBlock line = m_branchList->document()->begin(); line.isValid(); line = line.next()) {
        if (sameBranch(line.text(), code)) {
            QTextCursor cursor(line);
            cursor.movePosition(QTextCursor::EndOfBlock);
            m_branchList->setTextCursor(cursor);
            return;
        }
    }
    m_branchList->appendPlainText(code);
}

} // namespace mc
