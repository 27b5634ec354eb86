#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <functional>

namespace store {
class Database;
}

// The inscription of people selected in the general registry into a competition file: gymnasts as
// individual participants (with their exercises in the order of passage), the same gymnasts as the
// members of one group, judges into the judges panel and coaches into the coaches list. Each person
// is written in one transaction; people already present are counted and skipped, and a person the
// file refuses is named in the summary.
namespace participants::inscripcio {

// The registry list kinds that can be inscribed.
enum Tipus { Gimnastes = 0, Jutges = 3, Entrenadors = 6 };

// One selected row of the registry list.
struct Persona {
    qint64 rowid = 0;     // the registry row (0: unknown)
    qint64 licencia = 0;  // the registry code (0: none)
    QString nom;          // the list's display name
    QVariant dataneix;    // gymnasts
    QString categoria, categoria2;  // gymnasts: first and second category
    QString club;         // gymnasts and coaches
    QString federacio;    // judges: the federation's full name
    QString fed;          // the federation's abbreviation
};

// The options of the inscription window.
struct Opcions {
    int tipus = Gimnastes;
    bool conjunt = false;              // the selection is one group
    bool ordrePas = true;              // write the exercises
    bool aparellsCategoria = true;     // the apparatus come from the registry category
    std::array<bool, 6> aparells{};    // else these (rope ... free hands)
    QString club;                      // the club box: the team written into Club, the group's name
    bool clubHabilitat = true;         // false when the gymnasts come from several clubs
    bool noEquip = false;              // the gymnasts do not count for their team
    bool segonaCategoria = false;      // individuals take their second category
    int idioma = 0;                    // the language a refusal's cause is told in (0: the engine's text)
    QString categoriaConjunt;          // the group's category
};

// What a press refuses before writing anything: the message code of the missing choice (278 no
// apparatus, 117 no team, 980 no group name, 115 no group category), 0 when it may go on.
int refus(const Opcions &o);

// The display name of a selected person (the recipe applied); may ask the user.
using Nomenador = std::function<QString(const Persona &)>;

struct Resultat {
    int inscrits = 0;
    int presents = 0;               // already in the competition: not written again
    bool conjuntInscrit = false;    // the group was written
    bool conjuntPresent = false;    // the group was there already
    QStringList fallades;           // "name: reason" of each person the file refused
    QStringList categoriesSenseRegistre;  // categories whose exercises could not be taken
    bool exercicisCreats = false;   // at least one exercise was written
    int tipusParticipants = 0;      // the kind of participants afterwards (0 mixed, 1, 2)
};

// Writes the selection into the competition file. tipusParticipants: the kind of participants
// before (0 mixed or empty, 1 only individuals, 2 only groups).
Resultat inscriure(store::Database &competicio, store::Database &general, const QList<Persona> &seleccio,
                   const Opcions &o, const Nomenador &nomenar, int tipusParticipants);

// The closing message of a press: title and text in the language.
struct Missatge {
    QString titol, text;
};
Missatge resum(const Resultat &r, const Opcions &o, int idioma);

// The noun of a list kind in the language: plural (Gimnastes, Jutgesses, Entrenadors), or singular
// (Gimnasta, Jutgessa, Entrenador) for a count of one.
QString nomTipus(int tipus, int idioma, qint64 quants = 2);

}  // namespace participants::inscripcio
