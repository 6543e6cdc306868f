#pragma once

#include <QLabel>

namespace mc {

// A caption followed by a file path, on one line: when the window is narrower than the text, the
// path loses its middle ("Banco de dados: /home/…/livros.db") rather than widening the window;
// the whole path is in the tooltip.
class PathLabel : public QLabel {
    Q_OBJECT
public:
    PathLabel(const QString &caption, const QString &path, QWidget *parent = nullptr);

    const QString &path() const { return m_path; }

    // Never wider than a sensible window, however long the path.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void elide();

    QString m_caption;
    QString m_path;
};

} // namespace mc
