#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include "common/filtreseleccio.h"
#include "teams/dadesequips.h"

namespace store {
class Database;
}

// The ranking pages of the public display: which rows each view lists, in which order, with which
// place text, mark text and colour. The page is built from the competition file without touching
// the program-wide selection, and the team view computes its team scores without writing the file.
namespace display {

// The ranking views: 1 all-around (individuals or groups), 2 teams, 3-8 apparatus 1-6.
enum Vista { VistaTotal = 1, VistaEquips = 2 };
inline bool esVistaAparell(int vista) { return vista >= 3 && vista <= 8; }

// The mark column of gim a view ranks by, and its rank column.
QString columnaNotaVista(int vista);
QString columnaRangVista(int vista);

// The mark as a ranking page shows it: "0" for a value of 0; a total of seven characters loses its
// leading zeros ("009.800" -> "9.800"); an apparatus mark of six characters its leading zero
// ("08.700" -> "8.700"); any other text unchanged.
QString textNotaLlistat(const QString &nota);

struct OpcionsPagina {
    int vista = VistaTotal;
    // The category box's text: a category, a group of categories (with its members) or the entry
    // that stands for every category in the language of idioma.
    QString categoria;
    QStringList membresGrup;
    bool conjunts = false;           // the all-around view lists groups
    bool mostrarFed = false;         // the federation code instead of the club
    bool desempat = false;           // ties broken by the stored ranks
    bool resultatsCanviats = false;  // marks changed since the ranks were computed
    bool podi = false;               // only places 1 to 3, ties included
    int idioma = 1;
    teams::Opcions equips;           // how team scores are counted (team view)
};

// One row of a page, with the texts of the grid's visible cells.
struct FilaPagina {
    QString lloc;        // place text (" 1.-"), "" on the other rows of a tie
    int dorsal = 0;      // 0 in the team view
    QString nom;         // the name, or the club in the team view
    QString equip;       // federation code or club (individual views)
    QString bandera;     // the code that names the row's flag ("" none)
    QString categoria;
    QString nota;        // mark text
    QString club;        // the row's club (the team view marks the club on the score screen)
    int color = 0;       // place 1, 2 or 3 coloured; 0 the row text colour
};

struct Pagina {
    int vista = VistaTotal;
    QVector<FilaPagina> files;
};

// The selection of a page over gim, as the ranking windows would build it for the category box's
// text (all clubs), with the view's condition.
common::FiltreSeleccio seleccioPagina(const OpcionsPagina &o);

// Builds the page of the view for the category. Throws StoreError when gim cannot be read.
Pagina construirPagina(store::Database &db, const OpcionsPagina &o);

}  // namespace display
