#include "ProgressWindow.h"

#include "Database.h"
#include "DatabaseRegistry.h"
#include "Report.h"
#include "SilentAbort.h"
#include "StatementProgress.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace mc {

namespace {

int &delayRef()
{
    static int milliseconds = 400;
    return milliseconds;
}

// Pumping more often only costs the step time; less often makes the bar and the button sluggish.
constexpr qint64 kPumpInterval = 40;

} // namespace

ProgressWindow::ProgressWindow(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("F_Progresso"));
    setWindowTitle(
        owner && !owner->windowTitle().isEmpty() ? owner->windowTitle() : QStringLiteral("Aguarde"));
    setWindowModality(Qt::ApplicationModal);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto *layout = new QVBoxLayout(this);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("L_Progresso"));
    m_label->setMinimumWidth(320);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("PB_Progresso"));
    m_bar->setTextVisible(false);
    m_cancelButton = new QPushButton(QStringLiteral("Cancelar"), this);
    m_cancelButton->setObjectName(QStringLiteral("B_Cancelar"));
    layout->addWidget(m_label);
    layout->addWidget(m_bar);
    layout->addWidget(m_cancelButton, 0, Qt::AlignRight);
    connect(m_cancelButton, &QPushButton::clicked, this, &ProgressWindow::cancel);
}

ProgressWindow::~ProgressWindow()
{
    disconnect(m_pages);
}

int ProgressWindow::showDelay()
{
    return delayRef();
}

void ProgressWindow::setShowDelay(int milliseconds)
{
    delayRef() = milliseconds;
}

void ProgressWindow::checkpoint() const
{
    if (isCancelled())
        throw SilentAbort();
}

void ProgressWindow::cancel()
{
    m_cancel.store(true);
    m_cancelButton->setEnabled(false);
    m_label->setText(QStringLiteral("Cancelando..."));
    if (m_report)
        m_report->cancel();
}

void ProgressWindow::reject()
{
    cancel();
}

void ProgressWindow::setPhase(const QString &text, qint64 total)
{
    m_text = text;
    m_total = total;
    m_done = 0;
    if (isVisible())
        keepAlive(true);
}

void ProgressWindow::advance(qint64 done)
{
    m_done = done;
    keepAlive(false);
}

void ProgressWindow::pulse()
{
    keepAlive(false);
}

void ProgressWindow::finish()
{
    m_statements.reset();
    disconnect(m_pages);
    m_report = nullptr;
    hide();
    m_phaseClock.invalidate();
}

void ProgressWindow::refresh()
{
    if (isCancelled())
        return;
    QString text = m_text;
    // Before the first unit is done the count says nothing: "Gerando o relatório..." instead of
    // "Gerando o relatório: página 0".
    if (m_done == 0 && text.contains(QLatin1String(": ")) && text.contains(QLatin1String("%1")))
        text = text.section(QLatin1String(": "), 0, 0) + QStringLiteral("...");
    if (text.contains(QLatin1String("%1")))
        text = text.arg(m_done);
    if (text.contains(QLatin1String("%1")) || text.contains(QLatin1String("%2")))
        text = text.arg(m_total);
    m_label->setText(text);
    if (m_total > 0) {
        // The bar counts in thousandths, whatever the total.
        m_bar->setRange(0, 1000);
        m_bar->setValue(int(std::min<qint64>(1000, m_done * 1000 / m_total)));
    } else {
        m_bar->setRange(0, 0);
    }
}

void ProgressWindow::keepAlive(bool force)
{
    // The clock runs from the first progress call of the run, not of each phase: a run of many
    // short phases still shows once it has taken more than a moment.
    if (!m_phaseClock.isValid())
        m_phaseClock.start();
    if (!isVisible()) {
        // A step shorter than a moment shows nothing and lets nothing else run meanwhile.
        if (m_phaseClock.elapsed() < showDelay())
            return;
        refresh();
        show();
    } else if (!force && showDelay() > 0 && m_sincePump.elapsed() < kPumpInterval) {
        return;
    }
    refresh();
    // The window is application-modal: input reaches it alone; other windows only repaint.
    QCoreApplication::processEvents();
    m_sincePump.start();
}

ProgressControl ProgressWindow::control()
{
    ProgressControl control;
    control.progress = [this](qint64 done) { advance(done); };
    control.cancel = &m_cancel;
    return control;
}

void ProgressWindow::watch(Report &report)
{
    disconnect(m_pages);
    m_report = &report;
    m_pages = connect(&report, &Report::progress, this, [this](int pages) { advance(pages); });
}

void ProgressWindow::run(const std::function<void()> &step)
{
    // A step inside a step of the same window is already watched.
    if (m_running) {
        step();
        return;
    }
    m_running = true;
    const auto done = qScopeGuard([this] {
        m_running = false;
        m_statements.reset();
    });
    Database *database = DatabaseRegistry::tryFind(QStringLiteral("Data_Base"));
    if (database && database->isConnected()) {
        m_statements = std::make_unique<StatementProgress>(database->connection(), [this] {
            pulse();
            return !isCancelled();
        });
    }
    try {
        step();
    } catch (const SilentAbort &) {
        throw;
    } catch (const std::exception &) {
        if (isCancelled())
            throw SilentAbort();
        throw;
    }
}

} // namespace mc
