#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

// Plays the user who clicks "Cancelar": while an operation runs and pumps events, a timer looks
// for a visible progress window whose text begins with phase and clicks its "Cancelar" once. Any
// other modal window that shows meanwhile (a preview that should not have opened) is recorded and
// closed, so a failing test ends instead of waiting. An empty phase never clicks.
class ProgressCanceller : public QObject {
    Q_OBJECT
public:
    explicit ProgressCanceller(QString phase);
    ~ProgressCanceller() override;

    bool clicked() const { return m_clicked; }
    // Texts the progress window showed, in order, without repeats.
    const QStringList &texts() const { return m_texts; }
    // How many times a progress window was shown.
    int progressShown() const { return m_progressShown; }
    // Class names of the other modal windows that showed.
    const QStringList &otherWindows() const { return m_otherWindows; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void look();

    QString m_phase;
    QTimer m_timer;
    bool m_clicked = false;
    int m_progressShown = 0;
    QStringList m_texts;
    QStringList m_otherWindows;
};
