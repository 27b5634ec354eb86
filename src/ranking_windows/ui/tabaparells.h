// TabAparells, the apparatus tab of the classification options.
#pragma once

#include <QString>
#include <QVector>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QTabWidget;

namespace store {
class StoreError;
}

namespace ranking_windows::ui {

// The apparatus tab of the classification options: a category of the competition and, on two
// tabs, the apparatus its individuals perform and those its groups perform, each group apparatus
// with its number of objects and, for a two-apparatus exercise, the second apparatus. Every click
// of the user is written to the open file at once; what the tab itself sets while it loads a
// category is not.
class TabAparells : public QWidget {
    Q_OBJECT
public:
    explicit TabAparells(QWidget *parent = nullptr);

    QComboBox *CbCatCon = nullptr;
    QLabel *LbApa = nullptr;
    QTabWidget *TbApa = nullptr;
    QVector<QCheckBox *> ChApaI;
    QVector<QLabel *> ImApaConI;
    QVector<QCheckBox *> ChApa;
    QVector<QComboBox *> CbTot;
    QVector<QLabel *> LbApaCon;
    QVector<QLabel *> ImApaCon;
    QVector<QLabel *> LbDesApaCon;
    QVector<QComboBox *> CbDesApa;

    // Captions in the current language; the second-apparatus lists.
    void Strings();
    void omplirSegonsAparells();
    // The categories of the competition; the first is selected and loaded.
    void omplirCategories(const QStringList &categories);

    // Loads the category shown into the boxes (adding its row when missing).
    void CbCatCon_Click();
    void ChApa_Click(int k);
    void CbDesApa_Click(int k);
    void CbTot_Click(int k);
    void ChApaI_Click(int k);

    // The selection has no gymnasts: the individual boxes cleared on screen, the tabs disabled.
    void buidarSenseGimnastes();
    void setAparellsActius(bool actius);

    // A workstation that only looks: a category without a row is shown empty, nothing is written.
    void setNomesLectura(bool nomesLectura) { m_nomesLectura = nomesLectura; }

    // A group apparatus was written since the tab was made.
    bool conjuntsCanviats() const { return m_conjuntsCanviats; }

private:
    void escriureConjunt(int k);
    // A tick or count that could not be stored: says why.
    void noDesat(const store::StoreError &e);
    bool m_carregat = false;
    bool m_conjuntsCanviats = false;
    bool m_nomesLectura = false;
};

}  // namespace ranking_windows::ui
