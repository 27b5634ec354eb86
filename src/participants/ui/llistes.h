// The competition's side lists edited in a grid: coaches (Entrena), groups (Form12), withdrawals (Baixes).
#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "participants/llistes.h"
#include "store/database.h"

class QAction;
class QKeyEvent;
class QTableWidget;
class QWidget;
class QToolBar;

namespace participants::ui {

// Runs a statement of a window of the competition's lists; a statement the file refuses (locked
// by another computer, or not writable) returns false and leaves the window as it was.
bool segur(const std::function<void()> &pas);
// The same for a write of the user's edit or command: a write the file refuses is said over
// `finestra` with its cause, and false returned.
bool desat(QWidget *finestra, const std::function<void()> &pas);

// A key typed on a grid cell that is chosen from a drop-down opens that drop-down's list at the
// first entry the key begins; the choice is then made there (Enter or a click), as with the mouse.
// False when the current cell opens no drop-down.
bool obrirDesplegableAmbTecla(QTableWidget *graella, const QKeyEvent *tecla);

// What the side lists ask of the competition window.
struct HooksLlistes {
    // Participants were put back: the list shows the participant of that bib (the last added).
    std::function<void(qint64 dorsal)> participantsReinserits;
    // A participant withdrawn with her key comes back (inside the write that brings her back): the
    // phones' marks named while she was away are owed to her.
    std::function<void(store::Database &db, qint64 clau)> participantTornat;
};
HooksLlistes &hooksLlistes();

// A side list of the competition edited in a grid: add, delete and exit on a toolbar and on
// Ctrl+A, Ctrl+E and Ctrl+S; the deletion asks first.
class LlistaLateral : public QDialog {
    Q_OBJECT

public:
    QToolBar *TbEntrena = nullptr;
    QAction *BtAfegir = nullptr, *BtEsborrar = nullptr, *BtSortir = nullptr;
    QTableWidget *SgPen = nullptr;

    virtual void afegir() = 0;
    void esborrar();
    void sortir() { accept(); }
    qint64 idFila(int row) const;
    ~LlistaLateral() override;

protected:
    LlistaLateral(const QString &nomObjecte, const QString &titol, int columnes, QWidget *parent);
    // A cell's editor still open is stored while the list is whole.
    void done(int r) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The question before rows are deleted; "" deletes without asking.
    virtual QString pregunta(const QList<int> &files) const = 0;
    // Deletes the records of the rows as the list loaded them; returns how many were gone.
    virtual int esborrarFiles(const QList<int> &files) = 0;
    virtual void omplir(qint64 idActual = 0) = 0;
    virtual void cellaCanviada(int, int) {}
    // A key typed in a cell that is not being edited; true when taken.
    virtual bool tecla(int, int, class QKeyEvent *) { return false; }
    void posarFila(int row, qint64 id, const QStringList &textos);
    void obrirFitxer();
    // Says that records shown were deleted (or renamed) on another computer: message 1336, or the
    // list's own.
    virtual void avisarDesapareguts();
    // After a save of a record shown: when it was gone, says so and shows the list as the file
    // holds it (true).
    bool desaparegut(store::Escriptura e);

    std::optional<store::Database> m_db;
    bool m_omplint = false;
};

// The coaches of the competition.
class Entrena : public LlistaLateral {
    Q_OBJECT
public:
    enum { ColNom = 0, ColEquip, ColFederacio, ColFed };
    explicit Entrena(const QString &titol, QWidget *parent = nullptr);
    void afegir() override;

protected:
    QString pregunta(const QList<int> &files) const override;
    int esborrarFiles(const QList<int> &files) override;
    void omplir(qint64 idActual = 0) override;
    void cellaCanviada(int row, int column) override;
    bool tecla(int row, int column, QKeyEvent *k) override;

private:
    llistes::Entrenador entrenador(int row) const;
    void triar(int row, int column, int index);
    QStringList m_clubs;
    QList<QPair<QString, QString>> m_federacions;
    QList<llistes::Entrenador> m_files;
    friend class EntrenaDelegate;
};

// The groups of the competition.
class Form12 : public LlistaLateral {
    Q_OBJECT
public:
    explicit Form12(const QString &titol, QWidget *parent = nullptr);
    void afegir() override;

protected:
    QString pregunta(const QList<int> &files) const override;
    int esborrarFiles(const QList<int> &files) override;
    void omplir(qint64 idActual = 0) override;
    void cellaCanviada(int row, int column) override;

private:
    QString nomMostrat(int row) const;
    QList<QPair<qint64, QString>> m_grups;  // as the list loaded them
};

// The withdrawals of the competition, put back or deleted for good.
class Baixes : public LlistaLateral {
    Q_OBJECT
public:
    explicit Baixes(const QString &titol, QWidget *parent = nullptr);
    // Puts the selected participants back (button 1), without a question.
    void afegir() override;
    void Insertar();

protected:
    QString pregunta(const QList<int> &files) const override;
    int esborrarFiles(const QList<int> &files) override;
    void omplir(qint64 idActual = 0) override;
    void avisarDesapareguts() override;

private:
    QList<llistes::Baixa> mostrades(const QList<int> &files) const;
    QList<llistes::Baixa> m_baixes;  // as the list loaded them
};

}  // namespace participants::ui
