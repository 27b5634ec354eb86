// Preferencies, program options: folders, language, team defaults (also the first-start language choice).
#pragma once

#include <QDialog>
#include <QStringList>
#include <QVector>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;

namespace store {
class Database;
}

namespace shell {

// Sets the main window's entries for the options dialog and the organisation profile
// (hooks().mostrarPreferencies, hooks().mostrarMeuEquip) when they are empty.
void installOptionWindows();

// The team defaults of new competitions, as the template's Dades row holds them.
struct ValorsEquip {
    int numGm = 0;           // gymnasts per team
    int numPar = 0;          // of them, competing
    int numNt = 0;           // marks that count
    int numNotesEquips = 0;  // best marks taken
    bool selNotesEquips = false;
};

// The options dialog Preferencies: the default folders (competition files, query files,
// pictures), the interface language and the team defaults of the template Gim~¬.mdb. Apply
// writes them in that order; a change of language runs the language switch. In its first-run
// form only the language tab and the OK button (in Apply's place) are shown, and OK also adds
// the five stock categories of the chosen language to the registry.
class Preferencies : public QDialog {
    Q_OBJECT

public:
    explicit Preferencies(bool primeraVegada = false, QWidget *parent = nullptr);
    ~Preferencies() override;

    // Sets every caption in the current language.
    void Strings();
    // A menu caption without its first "&" ("&Preferències" -> "Preferències",
    // "P&references" -> "Preferences").
    static QString sensePrimerAmpersand(const QString &caption);

    bool primeraVegada() const { return m_primeraVegada; }
    // The language the dialog takes as current: Idioma at load, then the last one applied.
    int idiomaActual() const { return m_idiomaActual; }
    // The language whose option is selected (0 when none is).
    int idiomaTriat() const;
    // The team values the controls show, and the ones last applied.
    ValorsEquip valorsEquip() const;
    ValorsEquip valorsAplicats() const { return m_aplicat; }
    // False when the template could not be read (the team tab is then disabled).
    bool plantillaOberta() const { return m_plantilla != nullptr; }

    // ---- What the user does ------------------------------------------------------------------
    // Apply: writes the folders, the team defaults and, when another language is chosen, switches
    // the language. False when a write failed: the user has been told and Apply stays enabled.
    bool aplicar();
    // OK: applies when Apply is enabled, adds the first-run categories in the first-run form, and
    // closes. When Apply fails the dialog stays open (in the first-run form it closes anyway).
    void acordar();
    // A choice in the team list index (0 gymnasts per team, 1 competing, 2 marks counted).
    void clicEquip(int index);
    // A click on the language option i (0-3) or on the flag picture i (0-3).
    void clicIdioma(int i);
    void clicBandera(int i);
    // The folder button i (0-2), also a double click on the folder box i.
    void clicDir(int i);

    // ---- Controls ----------------------------------------------------------------------------
    QTabWidget *TbOpcions() const { return m_tabs; }
    QPushButton *BtAcord() const { return m_btAcord; }
    QPushButton *BtCancelar() const { return m_btCancelar; }
    QPushButton *BtAplica() const { return m_btAplica; }
    QLineEdit *TxCompe(int i) const { return m_txCompe.value(i); }
    QToolButton *BtDir(int i) const { return m_btDir.value(i); }
    QRadioButton *OpIdioma(int i) const { return m_opIdioma.value(i); }
    QLabel *Image1(int i) const { return m_image.value(i); }
    QComboBox *CbEquip(int i) const { return m_cbEquip.value(i); }
    QCheckBox *ChSelNotesEquip() const { return m_chSelNotes; }
    QComboBox *CbNotesEquip() const { return m_cbNotes; }

    // ---- First-run categories ----------------------------------------------------------------
    // The five category names of a language ("" list for an unknown language).
    static QStringList categoriesPrimeraVegada(int idioma);
    // Adds them to General.mdb; a name already there is passed over. False (with the reason)
    // when the registry could not be opened or another row could not be added.
    static bool afegirCategoriesPrimeraVegada(int idioma, QString *error = nullptr);

    // The main window's starting folder of its open dialog follows the competition folder
    // applied here; filled by the program's start-up.
    static std::function<void(const QString &carpeta)> &onCarpetaCompeticio();

protected:
    void reject() override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void crearControls();
    void modePrimeraVegada();
    void carregarPlantilla();
    void omplir(QComboBox *cb, int de, int a, int mostrar);
    void activarAplica();
    // missatge: the code of a message that says why, in the user's words (0: none).
    void informarError(const QString &fitxer, int numero, const QString &descripcio, int missatge = 0);
    static int valor(const QComboBox *cb);

    bool m_primeraVegada = false;
    int m_idiomaActual = 0;
    ValorsEquip m_aplicat;
    bool m_carregant = false;
    bool m_avisPlantilla = false;
    QString m_errorPlantilla;
    std::unique_ptr<store::Database> m_plantilla;

    QTabWidget *m_tabs = nullptr;
    QPushButton *m_btAcord = nullptr;
    QPushButton *m_btCancelar = nullptr;
    QPushButton *m_btAplica = nullptr;
    QLabel *m_lbCompe = nullptr;
    QLabel *m_lbConsulta = nullptr;
    QLabel *m_lbImatge = nullptr;
    QVector<QLineEdit *> m_txCompe;
    QVector<QToolButton *> m_btDir;
    QVector<QRadioButton *> m_opIdioma;
    QVector<QLabel *> m_image;
    QLabel *m_lbNumEquip = nullptr;
    QLabel *m_lbConcur = nullptr;
    QLabel *m_lbNotes = nullptr;
    QVector<QComboBox *> m_cbEquip;
    QCheckBox *m_chSelNotes = nullptr;
    QComboBox *m_cbNotes = nullptr;
};

}  // namespace shell
