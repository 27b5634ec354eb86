// OpConsul, OpConCate, query options; reference D marks per category.
#pragma once

#include <QDialog>
#include <QVector>
#include <functional>

#include "queries/opcions.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace queries {

// The query options dialog: loaded hidden with the query window, shown modally from it; its
// controls hold the options of the query being put together.
class OpConsul : public QDialog {
    Q_OBJECT

public:
    // nombreCompeticions: the number of competitions listed in the query window.
    OpConsul(QWidget *parent, std::function<int()> nombreCompeticions);

    // The options as the controls hold them, and the controls set from options.
    OpcionsConsulta opcions() const;
    void aplicar(const OpcionsConsulta &o);
    // Sets the number of counted results (runs the enabling rules).
    void setTxNum(const QString &text);
    QString txNum() const;
    void setPunts(bool punts);
    // Disables the per-apparatus modes (1 and 3).
    void desactivarModesAparell();

    QCheckBox *ChPunts, *ChPuntsCate, *ChPuntsApa;
    QLabel *LbSel, *LbSel2;
    QComboBox *LsTxNum;
    QLineEdit *TxNum;
    QRadioButton *OpNotesPunts[4];
    QCheckBox *ChExclou, *ChValor, *ChDesempat, *ChDuplicar, *ChMarcar;
    QRadioButton *OpEquips[2];
    QCheckBox *ChPercent, *ChPerMillor;
    QPushButton *BtPercent;
    QLineEdit *TxPerMin, *TxPerMax;
    QLabel *LbPerMin, *LbPerMax, *LbSup, *LbMes;
    QPushButton *BtAcord, *BtAnular;

    // Shows the dialog modally (the activation runs first).
    int mostrar();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Strings();
    void activar();
    void canviTxNum();
    void clicLsTxNum();
    void llegendes();
    void sortirPercentatge(QLineEdit *box);
    void BtAcord_Click();
    void BtAnular_Click();

    std::function<int()> m_nombre;
    QButtonGroup *m_grupNotes = nullptr;
    QButtonGroup *m_grupEquips = nullptr;
    OpcionsConsulta m_instantania;
    bool m_omplint = false;
};

// The reference D marks of the registry's categories.
class OpConCate : public QDialog {
    Q_OBJECT

public:
    OpConCate(QWidget *parent, const QString &caption);
    ~OpConCate() override;
    // A cell's editor still open is stored while the window is whole.
    void done(int r) override;

private:
    QVector<CategoriaReferencia> m_files;  // the categories shown, their references as stored
};

}  // namespace queries
