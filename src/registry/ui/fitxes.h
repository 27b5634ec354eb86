// The registry's record cards FitxesGim, FitxesJut, FitxesEnt, FitxesClub (gymnast, judge, coach, club).
#pragma once

#include <QByteArray>
#include <QDate>
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVector>
#include <memory>

#include "registry/fitxes.h"
#include "registry/ui/procediments.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace store {
class Database;
}

namespace registry::ui {

class Form7;

// A record card of the registry: one gymnast, judge, coach or club at a time, in the order and
// selection of the registry browser, with a navigator (first, previous, next, last, close), an
// explicit save with its checks, new, delete or cancel, and a photo or logo. The browse state
// lets the user move; the first change of a box enters the editing state, which only a save, a
// cancel or a refusal that keeps it can leave.
class FitxaRegistre : public QDialog {
    Q_OBJECT

public:
    // Opened from the browser (its list, sort and selection) in ModeFitxa mode: 0 modify the
    // browser's current record, 1 new, 2 delete it (the card is not shown). A gymnast card
    // opened for the import gets its values and hands the result back instead.
    FitxaRegistre(TipusFitxa tipus, Form7 *navegador, int modeFitxa, QWidget *parent = nullptr,
                  DadesImportacio *importacio = nullptr);
    ~FitxaRegistre() override;

    TipusFitxa tipus() const { return m_tipus; }

    // Controls. TxFitxa(n) and LbFitxa(n) by number (nullptr where a card has no such box).
    QLineEdit *TxFitxa(int n) const { return m_tx.value(n); }
    QLabel *LbFitxa(int n) const { return m_lb.value(n); }
    QDateEdit *ScDataNeix = nullptr;
    QComboBox *CbCate = nullptr;
    QComboBox *CbCate2 = nullptr;
    QComboBox *CbClub = nullptr;
    QComboBox *CbClub2 = nullptr;
    QLabel *ImFoto = nullptr;
    QPushButton *BtFoto = nullptr;
    QPushButton *BtNou = nullptr;
    QPushButton *BtGravar = nullptr;
    QPushButton *BtBorrar = nullptr;
    QPushButton *BtEquips = nullptr;
    QPushButton *BtDire(int n) const { return m_dire.value(n); }

    // State.
    bool FitxaArmada = false;
    bool RegistreNou = false;
    bool HiHaCanvis = false;
    bool editant() const;
    // The record shown (-1 a new one not stored yet) and the records the card walks through.
    qint64 rowidActual() const { return m_originals.rowid; }
    const QList<qint64> &registres() const { return m_files; }
    const Originals &originals() const { return m_originals; }

    // Runs the mode the card was opened in; false when the card has already closed (a deletion,
    // or nothing to show).
    bool iniciar();

    void Strings();
    void BtNou_Click();
    void BtGravar_Click();
    void BtBorrar_Click();
    void BtDire_Click(int n);
    void BtFoto_Click();
    void BtEquips_Click();
    // Takes a picture (or none) as the picture chooser hands it.
    void posarImatge(bool senseImatge, const QByteArray &dades);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void crearControls();
    QLineEdit *caixa(int n, const QString &columna, int maxim);
    void omplirLlistes();
    void obrirRegistres();
    void mostrarRegistre(qint64 rowid);
    void buidarCaixes();
    Registre llegirCaixes() const;
    void recordarOriginals();
    void estatNavegacio();
    void estatEdicio();
    void canviUsuari();
    void despresDeGravar(const QString &seleccioOriginal, bool seleccioRecomptada);
    void tancar();
    void posarFed(QComboBox *cb, QLineEdit *box);
    bool esTextTots(const QString &text) const;
    QString seleccioNavegador() const;
    void posarComptes();
    void tornarImportacio();
    QWidget *seguent(QWidget *w, int pas) const;
    // What leaving a box does to its value: a text box or a typed combo is trimmed, a combo left
    // on the none entry is emptied.
    void deixarCaixa(QWidget *w);
    Resposta preguntar(const Avis &a);

    TipusFitxa m_tipus;
    QPointer<Form7> m_navegador;
    int m_mode = 0;
    DadesImportacio *m_importacio = nullptr;
    std::unique_ptr<store::Database> m_db;
    QVector<QLineEdit *> m_tx;
    QVector<QLabel *> m_lb;
    QVector<QPushButton *> m_dire;
    QVector<QWidget *> m_cadena;      // the boxes in the order Enter walks them
    QHash<QWidget *, QString> m_columnes;
    QList<qint64> m_files;
    Originals m_originals;
    Registre m_registre;              // the record as loaded
    QByteArray m_foto;
    bool m_fotoCanviada = false;
    bool m_buscarBuidat = false;
    qint64 m_marcador = -1;
    bool m_tancada = false;
};

// The cards by their names.
class FitxesGim : public FitxaRegistre {
public:
    FitxesGim(Form7 *navegador, int mode, QWidget *parent = nullptr, DadesImportacio *importacio = nullptr)
        : FitxaRegistre(TipusFitxa::Gimnasta, navegador, mode, parent, importacio)
    {
    }
};
class FitxesJut : public FitxaRegistre {
public:
    FitxesJut(Form7 *navegador, int mode, QWidget *parent = nullptr)
        : FitxaRegistre(TipusFitxa::Jutge, navegador, mode, parent)
    {
    }
};
class FitxesEnt : public FitxaRegistre {
public:
    FitxesEnt(Form7 *navegador, int mode, QWidget *parent = nullptr)
        : FitxaRegistre(TipusFitxa::Entrenador, navegador, mode, parent)
    {
    }
};
class FitxesClub : public FitxaRegistre {
public:
    FitxesClub(Form7 *navegador, int mode, QWidget *parent = nullptr)
        : FitxaRegistre(TipusFitxa::Club, navegador, mode, parent)
    {
    }
};

// The card of the browser's list, created and started in the mode given; nullptr when it has
// already closed (a deletion). The caller shows it.
std::unique_ptr<FitxaRegistre> obrirFitxa(Form7 &navegador, int modeFitxa);
// The browser's card, modal.
void mostrarFitxa(Form7 &navegador, int modeFitxa);

}  // namespace registry::ui
