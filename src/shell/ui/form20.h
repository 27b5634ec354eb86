// Form20, what a copy of a competition keeps.
#pragma once

#include <QDialog>
#include <QVector>

#include "shell/aprimarcopia.h"

class QCheckBox;
class QPushButton;
class QRadioButton;

namespace shell {

// The copy options dialog: what a copy keeps. It has no cancel: whatever its controls hold when
// the copy runs is what counts. OK hides it.
class Form20 : public QDialog {
    Q_OBJECT

public:
    explicit Form20(QWidget *parent = nullptr);

    // The options its controls hold.
    OpcionsCopia opcions() const;
    // The chosen copy source: the qualify box is enabled, and checked exactly when the source's
    // qualification is on, for a source whose schema knows qualification; unchecked and disabled
    // otherwise.
    void setOrigen(bool qualificacioDisponible, bool qualificacio);

    QCheckBox *ChClas() const { return m_chClas; }
    QRadioButton *OpClas(int i) const { return m_opClas.value(i); }
    QCheckBox *ChReser() const { return m_chReser; }
    QCheckBox *ChResul() const { return m_chResul; }
    QCheckBox *ChJutges() const { return m_chJutges; }
    QCheckBox *ChEntrena() const { return m_chEntrena; }
    QCheckBox *ChRotacio() const { return m_chRotacio; }
    QCheckBox *ChGrup() const { return m_chGrup; }
    QPushButton *BtAceptar() const { return m_btAceptar; }

private:
    void clicChClas();

    QCheckBox *m_chClas = nullptr;
    QVector<QRadioButton *> m_opClas;
    QCheckBox *m_chReser = nullptr;
    QCheckBox *m_chResul = nullptr;
    QCheckBox *m_chJutges = nullptr;
    QCheckBox *m_chEntrena = nullptr;
    QCheckBox *m_chRotacio = nullptr;
    QCheckBox *m_chGrup = nullptr;
    QPushButton *m_btAceptar = nullptr;
};

}  // namespace shell
