// IncriureGim, the inscription of registry people, with its surname chooser and name-recipe editor.
#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "participants/inscripcio.h"
#include "participants/ui/procediments.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QToolBar;

namespace participants::ui {

// What the registry window hands to the inscription: the list kind, the caption of its command
// and the rows selected, in the order of selection.
struct EntradaInscripcio {
    int tipus = inscripcio::Gimnastes;
    QString captio;
    QList<inscripcio::Persona> seleccio;
};

// What the inscription asks of the other windows.
struct ServeisInscripcio {
    // Another competition file chosen with the main window's open dialog (with its checks and its
    // question); alTriar receives the chosen file's path and its name in upper case.
    std::function<void(QWidget *parent, std::function<void(const QString &path, const QString &nom)> alTriar)> examinar;
    // Exercises were written into this file: the registry renumbers its order of passage when it
    // closes.
    std::function<void(const QString &fitxer)> exercicisCreats;
    // The team card of a club (by its code and name).
    std::function<void(QWidget *parent, qint32 codi, const QString &club)> mostrarEquips;
};

// The inscription window (IncriureGim): the target competition, the options of a gymnasts'
// inscription (individuals or one group, exercises, apparatus by category or by hand, the team,
// exclusion from the team, first or second category) and the press that writes the selection.
class IncriureGim : public QDialog {
    Q_OBJECT

public:
    IncriureGim(const EntradaInscripcio &entrada, const ServeisInscripcio &serveis, QWidget *parent = nullptr);
    ~IncriureGim() override;

    QLabel *Label1 = nullptr, *LbCompe = nullptr, *LbPath = nullptr;
    QRadioButton *OpCon[2] = {};
    QCheckBox *ChPas = nullptr;
    QLabel *LbApa = nullptr;
    QToolBar *TbGim = nullptr;
    QCheckBox *ChCate = nullptr;
    QLabel *Label2 = nullptr;
    QComboBox *CbClub = nullptr;
    QPushButton *BtEquip = nullptr;
    QCheckBox *ChEquip = nullptr;
    QRadioButton *OpCate[2] = {};
    QLabel *LbCat = nullptr;
    QComboBox *CbCate = nullptr;
    QLabel *LbContador = nullptr;
    QPushButton *BtInscriure = nullptr, *BtExaminar = nullptr, *BtAnular = nullptr, *BtOpcions = nullptr;

    // Toolbar button 1-11 (the apparatus buttons 1, 3, 5, 7, 9, 11; nullptr for the separators).
    QAction *boto(int n) const;
    // The club common to every selected gymnast ("" none or several) and its registry code.
    QString EquipComu;
    qint32 VarCodi = 0;

    // The options as the window shows them.
    inscripcio::Opcions opcions() const;

    void BtInscriure_Click();
    void BtExaminar_Click();
    void BtEquip_Click();
    void BtOpcions_Click();
    // What the window does each time it becomes active (the club and its teams).
    void activar();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void construir();
    void carregar();
    void OpCon_Click(int index);
    void ChPas_Click();
    void ChCate_Click();
    void CbClub_Click(int index);
    void habilitarAparells(bool on);

    EntradaInscripcio m_entrada;
    ServeisInscripcio m_serveis;
    QAction *m_botons[12] = {};
    bool m_carregant = true;
};

// The surname chooser (BuscarCog): the candidates in a drop-down list, one of them always chosen.
class BuscarCog : public QDialog {
    Q_OBJECT

public:
    BuscarCog(bool primer, const QStringList &candidats, QWidget *parent = nullptr);

    QLabel *LbEti = nullptr;
    QComboBox *CbBuscar = nullptr;
    QPushButton *BtAceptar = nullptr;
    QString TextCerca;

    void reject() override;  // no way out but a choice

protected:
    void showEvent(QShowEvent *event) override;
};

// The recipe editor (InscriureOpcions): the tokens of the display-name recipe, each chosen from
// the list of the 18 tokens, stored as it is chosen.
class InscriureOpcions : public QDialog {
    Q_OBJECT

public:
    explicit InscriureOpcions(QWidget *parent = nullptr);

    QTableWidget *SgFormat = nullptr;
    QPushButton *DtAcord = nullptr, *BtBorrar = nullptr, *BtNetejar = nullptr;

    // The token at index (0-17) chosen in row fila (the last, empty row adds a token).
    void triarToken(int fila, int index);
    void BtBorrar_Click();
    void BtNetejar_Click();
    // The stored tokens' row keys, in the grid's order.
    const QList<qint64> &ids() const { return m_ids; }

private:
    void refrescar();
    QList<qint64> m_ids;
};

// Shows the inscription window modal.
void mostrarInscripcio(QWidget *parent, const EntradaInscripcio &entrada, const ServeisInscripcio &serveis);

}  // namespace participants::ui
