#pragma once

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

#include "passage_order/graella.h"
#include "passage_order/ordrepas.h"

namespace store {
class Database;
}

// The draw of the order of passage: which competitors, in which order, and where each subdivision
// begins. It never writes the competition file: it yields the steps that fill the organiser (clear,
// insert the next subdivision header, add a bib), which the organiser carries out with its own
// operations; the apparatus and rotation of each row come from the organiser's adding.
namespace passage_order {

// The draw's source of random numbers: a uniform whole number in 1 ... n. The program seeds it
// from the clock; tests seed it with a fixed value.
using FontAleatoria = std::function<int(int n)>;
// A source seeded with a value (the same seed gives the same numbers).
FontAleatoria fontAleatoria(quint64 llavor);
// A source seeded from the clock.
FontAleatoria fontDelRellotge();
// One pass: the numbers 1 ... n in the order drawn (a number already drawn is drawn again).
QVector<int> passada(int n, const FontAleatoria &font);

enum class Agrupament { Cap = 0, Club = 1, Categoria = 2, Grup = 3 };
enum class OrdreGrups { Aleatori, Ascendent, Descendent, Predefinit };

// The gim column of a grouping ("" none, "Club", "categoria", "grup").
QString campAgrupament(Agrupament a);

struct OpcionsSorteig {
    int subdivisions = 0;          // 0 (one block), 2 ... 20
    Agrupament agrupament = Agrupament::Cap;
    OrdreGrups ordre = OrdreGrups::Aleatori;
    bool grupsSencers = false;     // a subdivision holds whole groups
    int grupsPerSubdivisio = 1;    // with whole groups
    QStringList predefinit;        // the groups chosen, in order, for a predefined order
    int idioma = 1;
};

// The plan (PlanificarSorteig) and its summary.
struct PlaSorteig {
    bool anulat = false;           // a predefined order with no group chosen: no draw
    QString camp;
    QStringList ordreGrups;        // the groups in the order they are placed
    QVector<int> mides;            // the size of each
    int totalGimnastes = 0;
    int gimnastesPerSubdivisio = 0;
    bool aproximat = false;
    int midaMinima = 0, midaMaxima = 0;
    int subdivisions = 0;          // the subdivision count, as the plan leaves it
    int grupsPerSubdivisio = 1;    // the groups per subdivision, as the plan leaves it
    QString resum;                 // the summary text
    int numGrups() const { return ordreGrups.size(); }
};

// Plans a draw: reads the groups (a random order is drawn from font), counts the competitors, and
// adjusts the subdivision count and the groups per subdivision as the draw will use them.
PlaSorteig PlanificarSorteig(store::Database &db, const OpcionsSorteig &opcions, const FontAleatoria &font);

// The warnings of the draw window: the groupings that some competitors (with a name) lack cannot be
// chosen. desactivats[1..3] tell which of club, category and group.
struct AvisosSorteig {
    QString text;
    bool desactivats[4] = {};
};
AvisosSorteig avisosSorteig(store::Database &db, int idioma);

// One step of a draw over the organiser.
struct PasSorteig {
    enum Tipus { Capcalera, Afegir, SenseSubdivisions } tipus = Afegir;
    QString num;  // Afegir: the bib as text of its number
};

// The draw itself (SorteigSenseAgrupar / SorteigAgrupat) after a plan: the steps in order (the
// organiser is cleared first by the caller). Rows of gim without a bib use their drawn position
// and add nothing.
QVector<PasSorteig> Sorteig(store::Database &db, const OpcionsSorteig &opcions, const PlaSorteig &pla,
                            const FontAleatoria &font);

// Carries the steps out over a grid as the organiser does (clear, headers up to twenty, the
// adding of each bib). Used where no organiser window stands (the benchmark, tests).
void aplicarSorteig(store::Database &db, ModelOrdrePas &model, const QVector<PasSorteig> &passos,
                    const OpcionsOrganitzador &opcions);

// The groups the predefined order is chosen from: every non-empty value of the grouping column,
// in order.
QStringList valorsAgrupament(store::Database &db, Agrupament agrupament);

}  // namespace passage_order
