#pragma once

#include <QLabel>
#include <QString>

// A label that shows a path (or any long text) shortened in the middle to the width it is given, with
// the whole text as its tooltip: long folder names never run past the window's edge.
namespace common {

class EtiquetaCami : public QLabel {
public:
    explicit EtiquetaCami(QWidget *parent = nullptr);

    void setCami(const QString &cami);
    QString cami() const { return m_cami; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void escurcar();
    QString m_cami;
};

}  // namespace common
