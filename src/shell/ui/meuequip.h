// MeuEquip, the organisation profile.
#pragma once

#include <QByteArray>
#include <QDialog>
#include <QLineEdit>
#include <QVector>

#include "shell/organisationprofile.h"

class QFrame;
class QLabel;
class QPushButton;

class QVBoxLayout;

namespace shell {

// A box of the organisation profile: a typed apostrophe becomes "´", Enter moves on as Tab does,
// and the arrows leave the box at its ends.
class CaixaFitxa : public QLineEdit {
    Q_OBJECT

public:
    CaixaFitxa(int index, QWidget *parent);
    int index() const { return m_index; }
    // "Ultim" on the last box: the right arrow at its end stays there.
    QString tag;

signals:
    void anarA(int index);
    void entrada(int index);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    int m_index;
};

// The organisation profile MeuEquip: the one row of `El Meu Equip` in General.mdb (code, name,
// federation, tax number, town, postal code, address, telephones, fax, e-mail, web, logo). The row
// is read when the window loads and written when it closes (closing through BtDire or the close
// box), when anything changed; a table without a row gets its row then.
//
// The federation code only decides FederacioResultatsWeb, which the competition window reads to
// offer publishing results to the federation's results service; it is a display preference that
// grants no rights.
class MeuEquip : public QDialog {
    Q_OBJECT

public:
    static constexpr int NumCaixes = 12;

    explicit MeuEquip(QWidget *parent = nullptr);

    // The column each box edits, in box order.
    static QString columna(int index);

    CaixaFitxa *TxFitxa(int index) const { return m_caixes.value(index); }
    QLabel *LbFitxa(int index) const { return m_etiquetes.value(index); }
    QLabel *ImFoto() const { return m_imFoto; }
    QLabel *LbAtencio() const { return m_lbAtencio; }
    QPushButton *BtFoto() const { return m_btFoto; }
    QPushButton *BtDire() const { return m_btDire; }

    // True when the row was read (General.mdb could be opened); otherwise nothing is stored.
    bool dadesCarregades() const { return m_carregat; }
    // True when a logo picture is loaded.
    bool teLogo() const { return !m_logo.isNull(); }
    QByteArray logo() const { return m_fotos; }
    // Puts a picture (file bytes) as the logo; empty bytes clear it.
    void setLogo(const QByteArray &dades);

    // Draws the label of the box that has the focus in blue and underlined, the others plain.
    void MarcarEtiquetaFitxa();
    // What the window does each time it becomes active: focus into the code box, and the notice
    // about the logo when there is none.
    void activar();
    // The logo button (and a double click on the logo): the picture chooser.
    void clicFoto();
    // The close button: sets FederacioResultatsWeb from the federation box and closes.
    void clicDire();

    // Writes the row when something changed. Returns false (and says so) when it could not.
    bool desar();

    void done(int r) override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CrearCampsFitxa();
    void mostrarLogo();

    QFrame *m_panell = nullptr;
    QFrame *m_pnFoto = nullptr;
    QLabel *m_imFoto = nullptr;
    QVBoxLayout *m_files = nullptr;  // the rows of boxes
    QLabel *m_lbAtencio = nullptr;
    QPushButton *m_btFoto = nullptr;
    QPushButton *m_btDire = nullptr;
    QVector<CaixaFitxa *> m_caixes;
    QVector<QLabel *> m_etiquetes;
    QByteArray m_fotos;
    QImage m_logo;
    bool m_carregat = false;
    PerfilOrganitzacio m_perfil;  // the profile as read, then as last stored
    bool m_filaNova = false;
    bool m_canviat = false;
    bool m_desat = false;
    qint64 m_rowid = -1;
};

}  // namespace shell
