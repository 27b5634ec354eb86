// Criteri, NouCriteri, points criteria; a new criterion.
#pragma once

#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace queries {

// The points criteria: choose the query's criterion, edit its points, delete it, make it the
// default. nomCriteri is the query window's chosen criterion.
class Criteri : public QDialog {
    Q_OBJECT

public:
    Criteri(QWidget *parent, QString &nomCriteri);
    ~Criteri() override;
    // A cell's editor still open is stored while the window is whole.
    void done(int r) override;

    QComboBox *CbCriteri;
    QTableWidget *SgCriteri;
    QPushButton *BtAcord, *BtAnular, *BtBorrar, *BtCriteri;

    // Adds a new criterion at the end of the list and selects it.
    void afegirCriteri(const QString &nom);

private:
    void seleccionar();
    void BtAcord_Click();
    void BtBorrar_Click();
    QString m_general;
    QString &m_nomCriteri;
};

// A new points criterion: its name and its number of scoring places.
class NouCriteri : public QDialog {
    Q_OBJECT

public:
    NouCriteri(Criteri *parent);

    QSpinBox *TxSub;
    QLineEdit *TxNom;
    QPushButton *BtAcord, *BtAnular;

private:
    void BtAcord_Click();
    Criteri *m_criteri;
};

}  // namespace queries
