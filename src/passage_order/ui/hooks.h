#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace store {
class Database;
}

namespace passage_order::ui {

class Form21;

// What the organiser reaches of the rest of the program. The program's wiring fills it from the
// competition window and the scoring desk; the windows of the automatic completion, the draw and
// the schedule fill their entries when they are built (an empty entry leaves its button idle).
struct HooksOrganitzador {
    // The caption of the competition window's order-of-passage command (the organiser's title).
    std::function<QString()> captioOrdrePas;
    // The scoring desk finds the exercise in progress again (sets NumActual).
    std::function<void()> SeguentGimnasta;
    // The competition window refills its subdivision list from Rot.
    std::function<void()> BuscarSubdivisions;
    // The competition window's bib box receives a bib.
    std::function<void(int num)> posarNumActual;
    // The competition window's selection count panel shows a count.
    std::function<void(int count)> mostrarNumSeleccio;

    // The organiser's other tools, each run over the open organiser.
    std::function<void(Form21 &)> AutomaticOriginal;  // automatic completion of the rotations
    std::function<void(Form21 &)> Sorteig;            // the draw window, modal
    std::function<void(Form21 &)> Horari;             // the schedule window, modal

    // The save gives a participant an exercise the order of passage did not hold (inside the
    // save's write, with her key): the phones' marks named for her meanwhile are owed to her.
    std::function<void(store::Database &db, qint64 clau)> exercicisNous;
};

// The organiser's entries as the program fills them; each organiser opened takes a copy.
HooksOrganitzador &hooks();
// The names of the entries left empty.
QStringList entradesBuides(const HooksOrganitzador &h);

// Opens the organiser over parent, modal, and runs it until it closes.
void mostrarOrganitzador(QWidget *parent);

}  // namespace passage_order::ui
