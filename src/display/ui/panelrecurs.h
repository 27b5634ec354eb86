// PanelRecurs, PanelRecurs2, the display's resources, and one resource.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>

#include "display/recursos.h"
#include "store/database.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

namespace common {
class EtiquetaCami;
}

namespace display::ui {

// The list of the display's resources (pictures, videos and category jumps of RScreen.mdb), opened
// from the display layout editor: add, change, delete and close. Closing with its close button runs
// alTancar (the competition window's resource box is refreshed); the window's close box does not.
class PanelRecurs : public QDialog {
    Q_OBJECT
public:
    PanelRecurs(QWidget *pare, std::function<void()> alTancar = {});
    ~PanelRecurs() override;

    // The toolbar's buttons: add (1), change (2), delete (3), close (5).
    void TbGrup_ButtonClick(int boto);
    // The name of the resource last saved; the list selects it when it becomes active again.
    QString TbGrupTag;
    QListWidget *llista() const { return LsRecurs; }
    // The entry's name (after its first TAB) and key (its third character).
    static QString nomEntrada(const QString &entrada);
    static QString teclaEntrada(const QString &entrada);
    static QString entrada(const QString &tecla, const QString &nom);

protected:
    bool event(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    friend class PanelRecurs2;
    void seleccionarDesat();
    void obrirDialeg(bool nou);

    QListWidget *LsRecurs = nullptr;
    QToolButton *m_botons[4] = {};
    std::function<void()> m_alTancar;
    store::Database m_rscreen;
};

// The dialog that adds a resource or changes the one selected in the list.
class PanelRecurs2 : public QDialog {
    Q_OBJECT
public:
    PanelRecurs2(PanelRecurs *llista, bool nou);
    ~PanelRecurs2() override;

    // False when the resource to change is gone (the dialog is not shown).
    bool valid() const { return m_valid; }
    void BtTancar_Click();
    void BtDir_Click();

private:
    void OmplirLlistesRecurs();
    void triarTipus();
    bool esCategoria(const QString &tipus) const;

    PanelRecurs *m_llista;
    bool RecursNou = true;
    QString NomRecursEditat;
    QString m_recurs, m_enllas;
    bool m_valid = true;
    store::Database m_rscreen;

    QComboBox *CbRecurs[3] = {};
    QLineEdit *TxRecurs = nullptr;
    common::EtiquetaCami *LbDirec = nullptr;
    QPushButton *BtDir = nullptr;
    QCheckBox *ChComplert = nullptr;
    QPushButton *BtTancar = nullptr;
};

// Opens the resource list modal. alTancar runs when the list is closed with its close button.
void mostrarPanelRecurs(QWidget *pare, std::function<void()> alTancar = {});

}  // namespace display::ui
