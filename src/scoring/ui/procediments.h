#pragma once

#include <QStringList>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QToolBar;
class QWidget;

// The scoring procedures other windows call, and the scoring desk as a window embeds it.
namespace scoring {

class DeskEngine;
class DeskWidget;
struct Caixa;
struct VariablesForm2;

// ComptarJutges on the open competition file (NomBaseDades): the counts go to NumJutgesD<suffix>,
// NumJutgesE<suffix> and JutgesComptats; every count is 0 when no file is open or it cannot be read.
void ComptarJutges();

// SeguentGimnasta on the open competition file over the apparatus this workstation's profile
// shows: sets SeguentTrobat and, when found, NumActual and OrdrePasActual. A file that cannot be
// read leaves them as they were.
void SeguentGimnasta();

// The scoring desk as a window embeds it (the desk widget implements it): the window places the
// desk's parts in its own slots, calls its procedures and reads or sets a few of its controls.
class EscriptoriIncrustat {
public:
    virtual ~EscriptoriIncrustat() = default;

    // The desk widget itself (a hidden child of the window; deleting it deletes the desk), and
    // its class for the code that knows it.
    virtual QWidget *widgetEscriptori() = 0;
    virtual DeskWidget *deskWidget() = 0;
    // The desk's engine and the variables it shares with the window.
    virtual DeskEngine &desk() = 0;
    virtual VariablesForm2 &v() = 0;

    // The parts the window places: the locator PnLocal, the marks strip FrNotes, the acceptance
    // bar PnNavegar and the register of entered marks.
    virtual QWidget *PnLocal() const = 0;
    virtual QFrame *FrNotes() const = 0;
    virtual QWidget *PnNavegar() const = 0;
    virtual QWidget *panellRegistre() const = 0;

    // Controls the window reads or sets.
    virtual QLineEdit *TxNum() const = 0;
    virtual QLineEdit *caixa(const Caixa &c) const = 0;  // TxD(i), TxE(i), TxPenal(i), TxTemps, TxNota, TxNum
    virtual QLabel *LbNom() const = 0;
    virtual QLabel *LbPunts() const = 0;
    virtual QToolBar *TbAparells() const = 0;
    virtual QAction *botoAceptar(int index) const = 0;  // 1, 3, 5, 7, 9, 11, 13, 17
    virtual QAction *botoAparell(int index) const = 0;  // 2-7

    // The procedures of the desk, named as the window calls them.
    virtual void BuscarNum() = 0;
    virtual void AcceptarExercici() = 0;
    virtual void MostrarGimnastaActual() = 0;
    virtual void SituarColumnaAparell() = 0;
    virtual void CONTROLROTACIO() = 0;
    virtual void TORNARATXNOTES() = 0;
    virtual void ActualitzarRegistreNotes() = 0;
    virtual void selectAllNum() = 0;
    // Captions, tool tips and headings in the current language.
    virtual void Strings() = 0;
    // The register's grid takes the focus; the register's column headings.
    virtual void focusRegistre() = 0;
    virtual void setCapcaleresRegistre(const QStringList &headings) = 0;
};

// A new desk over the window's shared variables, a child of parent.
EscriptoriIncrustat *crearEscriptori(QWidget *parent, VariablesForm2 *variables);

}  // namespace scoring
