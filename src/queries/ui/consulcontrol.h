// ConsulControl, identity control of the combined results.
#pragma once

#include <QDialog>
#include <QStringList>
#include <QVector>

#include "queries/control.h"

class QCheckBox;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace store {
class StoreError;
}

namespace queries {

// The identity control of the combined results, shown while a query is built: provisional codes,
// the step-by-step scan for one gymnast entered differently, corrections in place (optionally
// written back into the source competitions) and exclusions.
class ConsulControl : public QDialog {
    Q_OBJECT

public:
    // temp: the working query file; fitxers: the competition files by position (Id_Compe - 1).
    ConsulControl(QWidget *parent, const QString &temp, const QStringList &fitxers, bool equipsClub);
    ~ConsulControl() override;

    QTableWidget *SgGim;
    QPushButton *BtControl, *BtExclou, *BtRefreah, *BtSortir;
    QCheckBox *ChDades;

    void BuscarErrors();

protected:
    void closeEvent(QCloseEvent *event) override;
    // A cell's editor still open is stored while the window is whole.
    void done(int r) override;

private:
    void carregar();
    void cellaCanviada(QTableWidgetItem *it);
    // Shows a text in a cell without taking it for an edit.
    void mostrarCella(QTableWidgetItem *it, const QString &text);
    // A cell whose write failed: says why and shows the value the file keeps.
    void noDesada(QTableWidgetItem *it, const QString &anterior, const store::StoreError &e);
    void BtSortir_Click();
    void restablir();

    QString m_temp;
    QStringList m_fitxers;
    bool m_equipsClub;
    QVector<FilaControl> m_files;
    EstatControl m_estat;
    bool m_avisModificar = false, m_avisCategoria = false;
    bool m_carregant = false;
};

}  // namespace queries
