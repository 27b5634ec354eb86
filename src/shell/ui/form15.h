// Form15, competition details: title, place, dates, logo.
#pragma once

#include <QByteArray>
#include <QDialog>
#include <QStringList>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace shell {

struct ImatgeTriada;

// The competition details window: the title, place and dates of the open competition (or the
// title of the open query file) and the competition's logo, kept in the file's Dades row. OK
// stores them and makes the title the program-wide title; Cancel stores nothing.
class Form15 : public QDialog {
    Q_OBJECT

public:
    explicit Form15(QWidget *parent = nullptr);

    // OK: an empty title keeps the window open with the focus in the title box; otherwise the
    // row is stored and the window closes. False when nothing was stored.
    bool acceptar();
    // Cancel.
    void anular();
    // The logo button: the picture chooser.
    void triarLogo();
    // What the picture chooser hands back (also used by the logo button).
    void logoTriat(const ImatgeTriada &imatge);

    QLineEdit *TxTitol() const { return m_txTitol; }
    QLineEdit *TxPave() const { return m_txPave; }
    QLineEdit *TxDate() const { return m_txDate; }
    QLabel *LbTitol() const { return m_lbTitol; }
    QLabel *LbPave() const { return m_lbPave; }
    QLabel *LbDate() const { return m_lbDate; }
    QLabel *ImFoto() const { return m_imFoto; }
    QPushButton *BtFoto() const { return m_btFoto; }
    QPushButton *BtSortir() const { return m_btSortir; }
    QPushButton *BtAnular() const { return m_btAnular; }

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    void carregar();
    void mostrarLogo(const QByteArray &bytes);

    bool m_teFitxer = false;   // the open file's Dades row was read
    QStringList m_columnes;    // the columns of Dades this window edits that the file has
    QByteArray m_logo;
    bool m_logoCanviat = false;
    QVariantList m_carregats;  // the values of m_columnes as loaded (texts as shown, trimmed)

    QLabel *m_lbTitol = nullptr;
    QLabel *m_lbPave = nullptr;
    QLabel *m_lbDate = nullptr;
    QLineEdit *m_txTitol = nullptr;
    QLineEdit *m_txPave = nullptr;
    QLineEdit *m_txDate = nullptr;
    QFrame *m_pnFoto = nullptr;
    QLabel *m_imFoto = nullptr;
    QPushButton *m_btFoto = nullptr;
    QPushButton *m_btSortir = nullptr;
    QPushButton *m_btAnular = nullptr;
};

}  // namespace shell
