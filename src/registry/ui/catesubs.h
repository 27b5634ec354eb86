// CateSubs, substitution of values over the listed rows.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QVector>
#include <memory>

#include "registry/substitucio.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace store {
class Database;
}

namespace registry::ui {

class Form7;

// The substitution of values (CateSubs) over the list the browser shows: a field, the value to
// replace and the new one (picked from lists or typed), and the substitution.
class CateSubs : public QDialog {
    Q_OBJECT

public:
    CateSubs(int tipus, Form7 *navegador, QWidget *parent = nullptr);
    ~CateSubs() override;

    QComboBox *CbCamp = nullptr;
    QLabel *LbCamp = nullptr;
    QLabel *Lb1 = nullptr;
    QLabel *Lb2 = nullptr;
    QLabel *LbPer = nullptr;
    QComboBox *CbCate1 = nullptr;
    QComboBox *CbCate2 = nullptr;
    QLineEdit *TxOriginal = nullptr;
    QLineEdit *TxCanvi = nullptr;
    QPushButton *BtControl = nullptr;
    QPushButton *BtSortir = nullptr;

    void CbCamp_Click();
    void BtControl_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int m_tipus;
    QPointer<Form7> m_navegador;
    std::unique_ptr<store::Database> m_db;
    QVector<CampSubstitucio> m_camps;
};

void mostrarCateSubs(Form7 &navegador);

}  // namespace registry::ui
