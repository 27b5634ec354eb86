// Consulta, query window: competitions combined, options, build, save.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <QVector>
#include <memory>

#include "common/replacefile.h"

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace queries {

class CarpetaConsulta;
class OpConsul;

// The query window: the competitions a query combines, its options and points criterion, the build
// and the save. Modal, from the main window's query command.
class Consulta : public QDialog {
    Q_OBJECT

public:
    explicit Consulta(QWidget *parent = nullptr);
    ~Consulta() override;

    // Loads the saved query FitxerConsulta into the lists and its options into the options dialog.
    // A query that the check every reader makes refuses (store::comprovarFitxer) is not read: the
    // refusal is said with its cause, the window keeps what it held, and the result is false.
    bool ConsultaAfegirLlistat();
    void Strings();

    // The three parallel lists: titles (shown), full paths with the per-competition exclusion flag,
    // and the competitions' numbers in the saved query.
    QLabel *LbTitol;
    QProgressBar *PnTitol;
    // One line under the list: what the last build put in the query.
    QLabel *LbResum;
    QListWidget *LsTitol;
    QStringList LsFitxers;
    QVector<bool> LsFitxersSeleccionat;
    QStringList LsId;
    QPushButton *BtCrear, *BtOpcions, *BtCriteri, *BtDesar, *BtAnular, *BtNova, *BtAfegir, *BtBorrar;

    QString NomCriteri;
    QString FitxerConsulta;
    QString CarpetaFitxers;
    int ModePunts = 0;
    int ConsultaBuida = 0;
    QString Tag;
    OpConsul *opConsul() const { return m_opConsul; }

    void BtAfegir_Click();
    void BtBorrar_Click();
    void BtNova_Click();
    void BtCrear_Click();
    void BtDesar_Click();
    void BtAnular_Click();
    // Saves the built query (the main window's save procedure for queries).
    void DESARCONSULTA();

    // The window's working file, where its builds are made: its own, in a working folder made at
    // the first call and kept while the window lasts; "" when the folder cannot be made (causa
    // says why).
    QString fitxerTemp(common::ReplaceFailure *causa = nullptr);

    // Esc closes the window like its close button.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void afegirALlista(const QString &titol, const QString &path, const QString &id, bool exclosos);
    bool preguntaTancar();
    void titolNou();

    OpConsul *m_opConsul = nullptr;
    bool m_tancant = false;
    std::unique_ptr<CarpetaConsulta> m_treball;
};

// Shows the query window modally.
void mostrarConsulta(QWidget *parent);

}  // namespace queries
