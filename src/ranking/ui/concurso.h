// Concurso, the contest of each category.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

#include "ranking/ui/procediments.h"

class QPushButton;
class QTableWidget;

namespace ranking {

// The contest of each category (Concurso): the categories in use with the contest chosen for each
// from the registry's names. Closing it sets the dialog's contest option: contest I when no category
// has a contest, the per-category option when all have one, and otherwise a question.
class Concurso : public QDialog {
    Q_OBJECT
public:
    Concurso(DialegConcursos dialeg, QWidget *parent = nullptr);

    QTableWidget *SgAuto = nullptr;
    QPushButton *BtSortir = nullptr;
    QPushButton *BtBorrar = nullptr;
    QPushButton *BtAnular = nullptr;

    // Chooses a contest name for a grid row, as the drop-down of its name cell does.
    void triarNom(int fila, const QString &nom);
    void BtBorrar_Click();
    void BtSortir_Click();
    void BtAnular_Click();

    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void omplir();
    DialegConcursos m_dialeg;
    QStringList m_categories;  // the category of each grid row, as shown
    QString m_nomRecordat;
    bool m_pot = false;  // the window may close
};

// Shows the window modal over the dialog.
void mostrarConcurso(const DialegConcursos &dialeg, QWidget *parent);

}  // namespace ranking
