// PanelProgres, status panel with a progress fill (selection count).
#pragma once

#include <QFrame>
#include <QLabel>
#include <QString>

namespace competition_window {

// A sunken status panel with a caption and, while the fill is on, a progress fill of 0-100 %
// under the caption (the selection panel PnSelec, which the ranking engine fills while it works).
class PanelProgres : public QFrame {
    Q_OBJECT
public:
    explicit PanelProgres(QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    bool fillOn() const { return m_fill; }
    void setFillOn(bool on);
    int percent() const { return m_percent; }
    void setPercent(int percent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    bool m_fill = false;
    int m_percent = 0;
};

// A status panel: a sunken frame with one line of text.
class PanelEstat : public QLabel {
    Q_OBJECT
public:
    explicit PanelEstat(QWidget *parent = nullptr);
    // The panel's Tag (a text another window may leave there).
    QString Tag;
};

}  // namespace competition_window
