// AjudaPanel, key help of the display.
#pragma once

#include <QColor>
#include <QDialog>
#include <QVector>

class QLabel;

namespace display::ui {

// The display's key help: a borderless modal window framed in yellow over the display, listing the
// keys of the score screen or of the ranking pages in the colours of the screen in use. Space or a
// click on its "X" closes it; Esc does not.
class AjudaPanel : public QDialog {
    Q_OBJECT
public:
    AjudaPanel(QWidget *panel, bool capaNotes, const QColor &fons, int idioma);

    // The texts shown (tests): the two titles and the key lines by number ("" when hidden).
    QString titol(int i) const;
    QString linia(int i) const;
    bool liniaVisible(int i) const;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    QWidget *m_panel;
    QLabel *LbTitol[2] = {};
    QVector<QLabel *> LbAjuda;
    QLabel *LbTancar = nullptr;
};

}  // namespace display::ui
