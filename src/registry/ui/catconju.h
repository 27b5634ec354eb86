// CatConju, the apparatus of one category.
#pragma once

#include <QDialog>
#include <QString>
#include <QVector>
#include <memory>

#include "registry/aparells.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;

namespace registry::ui {

class Form7;

// The apparatus of one category (CatConju): on one tab the apparatus its individuals perform, on
// the other those its groups perform, each with its number of objects and, for a mixed exercise,
// the second apparatus. It is confirmed only with at least one of each. In registry mode it edits
// the browser's category row, writing only the ticks and counts changed here; in participant mode
// it creates the category typed in the participant form in the competition and in the registry.
class CatConju : public QDialog {
    Q_OBJECT

public:
    enum class Mode { Registre, Participant };
    // Registry mode: the Categoria row (row id) of General.mdb; participant mode: the category's
    // name as typed and the open competition file.
    CatConju(Mode mode, const QString &categoria, qint64 rowid, QWidget *parent = nullptr);
    ~CatConju() override;

    QTabWidget *TbOpcions = nullptr;
    QVector<QCheckBox *> ChApaI;
    QVector<QLabel *> ImApaConI;
    QVector<QCheckBox *> ChApa;
    QVector<QComboBox *> CbTot;
    QVector<QLabel *> LbApaCon;
    QVector<QLabel *> ImApaCon;
    QVector<QLabel *> LbDesApaCon;
    QVector<QComboBox *> CbDesApa;
    QPushButton *BtAcord = nullptr;

    // Enables the confirm button when an individual and a group apparatus are ticked.
    void ControlValidar();
    // The values as the window shows them.
    AparellsCategoria valors() const;
    void BtAcord_Click();
    // A press on the disabled confirm button: the tab without a tick and the message.
    void premutSenseValidar();
    bool desat() const { return m_desat; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void tickConjunt(int i);
    void segonTriat(int i);
    void objectesTriats(int i);

    Mode m_mode;
    QString m_categoria;
    qint64 m_rowid = -1;
    AparellsCategoria m_carregat;  // the values as loaded (registry mode)
    bool m_carregant = true;
    bool m_desat = false;
};

// Registry mode over the browser's category row named categoria.
void mostrarCatConju(Form7 &navegador, const QString &categoria);
// Participant mode: creates the category in the open competition and the registry. True when
// stored.
bool mostrarCatConjuParticipant(QWidget *parent, const QString &categoria);

}  // namespace registry::ui
