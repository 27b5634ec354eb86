// Dades, participant form: add or change a gymnast or group, her order of passage.
#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <optional>

#include "participants/dades.h"
#include "participants/placament.h"

class QCheckBox;
class QComboBox;
class QListWidget;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class QToolBar;
class QWidget;

namespace participants::ui {

// What the participant form asks of the other windows.
struct HooksDades {
    // A participant was stored: the list is read again and placed on it.
    std::function<void(qint64 dorsal)> participantDesat;
    // The scoring desk's bib box: whether it is shown, and its text.
    std::function<bool()> numeroVisible;
    std::function<void(const QString &text)> setNumero;
    // The registry's dialog that defines a new category's apparatus (empty: not available).
    std::function<void(QWidget *parent, const QString &categoria)> definirCategoria;
    // The participant was placed in the order of passage: the competition window opens its exercise
    // on the desk at its next activation.
    std::function<void()> participantCollocat;
    // The participant gains an exercise on an apparatus she had none on (inside the write that
    // places her, with her key): the phones' marks named for her meanwhile are owed to her.
    std::function<void(store::Database &db, qint64 clau)> exercicisNous;
};
HooksDades &hooks();

// The participant form: adds a gymnast or a group to the competition (add mode, when the list
// row it is opened on has no name) or changes the participant of the list's current row (modify
// mode). Licences are looked up in the registry, categories, clubs and federations are completed
// as they are typed, and a group's members are edited in its grid. Add mode stays open after each
// save (New starts the next participant); modify mode closes on OK.
class Dades : public QDialog {
    Q_OBJECT
public:
    explicit Dades(const Participant &fila, QWidget *parent = nullptr);
    ~Dades() override;

    bool modeAfegir() const { return m_afegir; }
    bool esConjunt() const;
    bool desat() const { return m_desat; }
    // The bib of the participant saved last (0 none).
    qint64 dorsalDesat() const { return m_fila.dorsal; }

    QTabWidget *TbDades = nullptr;
    QRadioButton *OpCon[2] = {};
    // 0 name, 1 category, 3 club, 4 licence, 5 federation, 6 institution (no box 2).
    QLineEdit *TxDades[7] = {};
    QLabel *LbDades[7] = {};
    QDateEdit *ScDataNeix = nullptr;
    QLabel *ImBan = nullptr;
    QCheckBox *ChEquip = nullptr;
    QWidget *PnBar = nullptr;
    QToolBar *TbGrup = nullptr;
    QTableWidget *SgConju = nullptr;
    QPushButton *BtSortir = nullptr, *BtCancelar = nullptr, *BtAfegir = nullptr;
    // The place in the order of passage: subdivision, first apparatus, the participant it goes
    // before; ChPas (add mode) switches the placement off.
    QComboBox *CbSub = nullptr, *CbApa = nullptr;
    QListWidget *LsPos = nullptr;
    QCheckBox *ChPas = nullptr;

    void BuscarAparellsSegonCategoria();
    void BuscarRotacio();

    void BtSortir_Click();
    void BtCancelar_Click();
    void BtAfegir_Click();
    void BUSCARBANDERA();
    // Members toolbar: add a member row, delete the selected ones.
    void afegirMembre();
    void esborrarMembres();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void done(int r) override;

private:
    void construir();
    void canviTipus(bool conjunt);
    void amplePerPestanyes();
    void omplirCaixes(const Participant &p);
    void omplirCaixa(int i, const QString &text);
    void sortirDe(QWidget *box);
    void sortirNom();
    void sortirLlicencia();
    void sortirCategoria(bool desLlicencia = false);
    void completarCaixa(QLineEdit *box, const QString &text);
    void habilitarBotons(bool on);
    QWidget *seguent(QWidget *box) const;
    void llegirMembres(qint64 clau, const QString &grup);
    void enterMembres();
    QList<Membre> membres() const;
    void recordarMembres();
    Participant participantDeCaixes() const;
    void llicenciaPresa();
    QDate data() const;
    void setData(const QVariant &d);

    void omplirLloc();
    void pasCategoria();
    void ChPas_Click();
    bool llocCanviat() const;
    void recordarLloc();
    std::optional<Lloc> llocTriat(store::Database &db);
    QList<EntradaAparell> m_entrades;
    int m_apaActual = 0;
    int m_llocSub = 0, m_llocApa = 0, m_llocPos = 0;

    Participant m_fila;
    bool m_afegir = false;
    bool m_obrint = true;
    bool m_desat = false;
    QString m_nomAcceptat;
    qint64 m_llicenciaAcceptada = 0;
    QString m_categoriaFocus, m_categoriaComparar;
    bool m_saltarCompletar = false;
    bool m_membresCanviats = false;
    QList<Membre> m_membresCarregats;  // the members as the grid read or last stored them
    QString m_grupDesat;
    QWidget *m_jaSortit = nullptr;
    bool m_sortint = false;
    bool m_quedar = false;
};

// Shows the form modal over parent for the list row `fila`; returns the bib of the last
// participant saved (0 when none).
qint64 mostrarDades(QWidget *parent, const Participant &fila);

}  // namespace participants::ui
