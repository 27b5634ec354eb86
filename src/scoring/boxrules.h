#pragma once

#include <QChar>
#include <QString>

// The rules of the boxes of the marks strip, as pure functions: how a typed mark, deduction,
// penalty or time is normalised when the box is validated, which keys a box takes, and where Enter
// moves the focus.
namespace scoring {

// ---- Validation -------------------------------------------------------------------------------

// Result of validating a mark box.
struct ValidacioCaixa {
    QString text;            // the text the box takes
    bool tooLarge = false;   // a mark of 100 or more: show the refusal message
    bool focusBack = false;  // the box was emptied and takes the focus back
    bool labelOnly = false;  // nothing to do but turn the label black (no totals, no write)
};

// A D box: an empty box stays empty; otherwise the text goes through ComprovarNota.
ValidacioCaixa validarNotaD(const QString &text);

// An artistry (index 0-1) or execution (index 2-5) box. With convertDeduccio on and the competition
// not recording deductions, a changed text is a deduction: the mark is the base (10 for artistry,
// notaMaximaE thousandths for execution) minus it, never below 0; an unchanged text is left alone
// (labelOnly).
ValidacioCaixa validarNotaE(const QString &text, int index, bool notaECanviada, bool convertDeduccio,
                            bool notaEDeduccio, qint64 notaMaximaE);

// A penalty box: "0.5" -> "0.50", "1" -> "1.00", "1." -> "1.00", "0.125" unchanged; a penalty of 0
// or of 10 or more empties the box, which takes the focus back.
ValidacioCaixa validarPenalitzacio(const QString &text);

// The time box: "1" -> "1:00", "1:" -> "1:00", "1:3" -> "1:30".
QString completarTemps(const QString &text);

// ---- Keys -------------------------------------------------------------------------------------

enum class Tecla {
    Accept,        // the key is typed (as `typed`)
    Beep,          // refused with a beep
    Silent,        // refused without a sound
};
struct ResultatTecla {
    Tecla verdict = Tecla::Beep;
    QChar typed;   // the character entered ("," becomes ".", in the time box ":")
};

constexpr QChar Backspace = QChar(8);

// A key typed in an open D, artistry, execution or penalty box whose text is `text`
// (wholeSelected: the whole text is selected and will be replaced).
ResultatTecla teclaNota(QChar key, const QString &text, bool wholeSelected);
// A key typed in an open time box.
ResultatTecla teclaTemps(QChar key, const QString &text, bool wholeSelected);
// The bib box takes digits and Backspace; every other key beeps.
ResultatTecla teclaNumero(QChar key);
// The keys every mark box handles itself, open or closed: "*", "-", "+" and "/".
bool esTeclaComuna(QChar key);

// ---- Boxes and focus --------------------------------------------------------------------------

// A box of the marks strip: D box 0-3, artistry/execution box 0-5, penalty box 0-2, the time box,
// the total box, the bib box.
struct Caixa {
    enum Kind { Cap, Num, D, E, Penal, Temps, Nota };
    Kind kind = Cap;
    int index = 0;
    bool operator==(const Caixa &o) const { return kind == o.kind && (index == o.index || kind == Cap); }
};

// What is shown of the strip (the boxes and the panels that hold them).
struct VisibilitatCaixes {
    bool D[4] = {true, false, true, false};
    bool E[6] = {true, false, true, false, false, false};
    bool Pen[3] = {true, true, true};
    bool panelD = true;     // SpD
    bool panelP = true;     // SpP
    bool panelE = true;     // SpE
    bool panelTemps = true; // SpTm
    bool panelNota = true;  // SpT
    bool visibleD(int i) const { return panelD && D[i]; }
    bool visibleE(int i) const { return panelE && E[i]; }
    bool visiblePen(int i) const { return panelP && Pen[i]; }
};

// Where Enter moves from a box. `target` is the box that gets the focus (Cap: the focus stays);
// `validate` tells that the box's own validation runs (after the move when there is one);
// `accept` that the exercise is accepted (Enter in the total box).
struct MovimentEnter {
    Caixa target;
    bool validate = false;
    bool accept = false;
};
MovimentEnter moureAmbEnter(const Caixa &from, const VisibilitatCaixes &v, int modeJurat);

// The box TORNARATXNOTES gives the focus: D box 1 when empty; else the first empty D box 2-4 before
// the first hidden one; else the first empty artistry/execution box before the first hidden one;
// else D box 1.
Caixa tornarACaixaNotes(const QString d[4], const QString e[6], const VisibilitatCaixes &v);

}  // namespace scoring
