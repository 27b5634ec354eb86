// Form14, the judges panel of the competition; Form24, the judges draw over the six apparatus.
#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <optional>

#include "participants/jutges.h"
#include "store/database.h"

class QAction;
class QCheckBox;
class QLabel;
class QPushButton;
class QTableWidget;
class QToolBar;

namespace participants::ui {

// What the judges windows ask of the rest of the program.
struct HooksJutges {
    // Counts the judges per apparatus again (after a change in the panel or a draw).
    std::function<void()> comptarJutges;
    // The random source of the draw (a number in [0, 1)); the program's own when empty.
    std::function<double()> aleatori;
};
HooksJutges &hooksJutges();

// The judges panel of the open competition: name, federation, apparatus and function code of each
// judge, edited in a grid; the last line takes a new judge.
class Form14 : public QDialog {
    Q_OBJECT

public:
    enum { ColNom = 0, ColFed, ColAparell, ColFuncio };

    explicit Form14(const QString &titol, QWidget *parent = nullptr);
    ~Form14() override;

    // Toolbar buttons.
    void nouJutge();
    void EditarBorrar();
    void ordenar();
    void sorteig();
    void sortir();

    // Choices on the current judge, as the keys and drop-downs make them.
    void triarAparell(int row, int aparell);
    void triarFuncio(int row, QChar lletra);
    void esborrarCodi(int row);

    bool canviat() const { return m_canviat; }
    qint64 idFila(int row) const;
    // The judge of a row as the grid loaded it (id 0 for the new judge's line).
    participants::jutges::Jutge mostrat(int row) const;

    QToolBar *StJutges = nullptr;
    QAction *BtNou = nullptr, *BtEsborrar = nullptr, *BtOrdenar = nullptr, *BtSorteig = nullptr, *BtSortir = nullptr;
    QTableWidget *SgJut = nullptr;

protected:
    void done(int r) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Strings();
    void omplir(qint64 idActual = 0, int columna = ColNom);
    void cellaCanviada(int row, int column);
    void avisar(const QString &text, int icona = 3);
    void resposta(int codi, const QString &text);
    // Runs a change of the judge of a row through the engine, shows the grid again on that
    // judge's column and says the engine's answer.
    void canviarJutge(int row, int columna,
                      const std::function<participants::jutges::Resposta(const participants::jutges::Jutge &mostrat)> &canvi);
    // Says a save found the judge shown gone (deleted, or renamed, on another computer) and shows
    // the panel as the file holds it; true when so.
    bool desaparegut(store::Escriptura e);
    // Stores a name still being typed in its cell, as leaving the cell stores it, before a command
    // acts; true when there was one (the grid is then refilled once the cell has closed).
    bool desarCella();

    std::optional<store::Database> m_db;
    QList<QPair<QString, QString>> m_federacions;  // full name, abbreviation
    QList<participants::jutges::Jutge> m_jutges;   // as the grid loaded them
    bool m_omplint = false;
    bool m_canviat = false;
    bool m_tancat = false;
    friend class JutgesDelegate;
};

// The judges draw over the six apparatus.
class Form24 : public QDialog {
    Q_OBJECT

public:
    Form24(store::Database &db, QWidget *parent = nullptr);

    void BtSorteig_Click();
    // True once a draw has been written.
    bool sortejat() const { return m_sortejat; }

    QCheckBox *ChExe = nullptr, *ChCtc = nullptr, *ChTotes = nullptr;
    QPushButton *BtSorteig = nullptr, *BtSortir = nullptr;
    QLabel *LbTotal = nullptr;
    QLabel *LbFigura[6][2] = {};

private:
    void ChCtc_Click();
    void ChExe_Click();
    bool algunSenseExpert() const;

    store::Database &m_db;
    int m_expertes[7] = {};
    bool m_sortejat = false;
};

}  // namespace participants::ui
