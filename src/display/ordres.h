#pragma once

#include <QString>
#include <QVector>

// The command words the competition window leaves in the public display's Tag before it shows or
// focuses the display, and what the display does with each when it is activated. Most words are
// carried out by a key the display posts to itself, so that a word and its key behave alike.
namespace display {

// The layer of the display that is shown.
enum class Capa { Cap, Notes, Llistats, Crono, Video };

// Key codes of the display's key handling (the window system's virtual-key numbers).
namespace vk {
constexpr int Retroces = 8, Intro = 13, Control = 17, Alt = 18, Esc = 27, RePag = 33, AvPag = 34, Fi = 35,
              Inici = 36, F1 = 112, F2 = 113, F3 = 114, F4 = 115, F5 = 116, F6 = 117, F10 = 121, F11 = 122, F12 = 123;
// Ctrl+T as a typed character (the countdown).
constexpr int CtrlT = 20;
}  // namespace vk

enum class Accio {
    Tecla,               // posts the key `tecla` to the display (a character when `caracter` is set)
    MostrarExercici,     // BtNum Click: shows the exercise of the number box
    PrimerInici,         // the first start (COMENCARCOMPETICIO)
    RanquingInicial,     // no exercise yet: the first category is chosen on both category boxes
    RegleCategoria,      // the category caption rule
    Negre,               // Go/Stop picture emptied and hidden, clocks hidden
    Go,                  // Go picture, the two-digit clock shown
    GoExercici,          // Go picture, the exercise clock shown
    Stop,                // Stop picture, clocks hidden
    RecursTriat,         // the resource chosen in the competition window
    ObrirEditor,         // the layout editor (resources connection closed first)
    ReobrirRecursos,     // a new resources connection, no layout applied
    RefrescarVista,      // the pressed ranking view is built again
    Miniatura,           // thumbnail into the competition window
    SeguirExercici,      // the ranking page follows the desk's exercise (category, marked row)
    FocusCompeticio,     // focus back to the competition window
};

struct Pas {
    Accio accio;
    int tecla = 0;
    bool caracter = false;
    bool operator==(const Pas &o) const { return accio == o.accio && tecla == o.tecla && caracter == o.caracter; }
};

struct EstatOrdre {
    bool primeraActivacio = true;
    Capa capa = Capa::Cap;
    // The desk has found its exercise in progress and the judges are counted.
    bool escriptoriPreparat = false;
};

struct ResultatOrdre {
    QVector<Pas> passos;
    QString tag;                    // Tag after the word
    bool primeraActivacio = true;   // PrimeraActivacio after the word
};

// What the display does with the word in its Tag on activation.
ResultatOrdre executarOrdre(const QString &paraula, const EstatOrdre &estat);

// Whether the activation reloads the layouts before it carries the word out.
bool recarregaDisseny(const QString &paraula, bool primeraActivacio);

// Whether the word starts automatic paging when the paging button of the competition window is
// pressed (a ranking view or the category word).
bool iniciaPaginacio(const QString &paraula);

}  // namespace display
