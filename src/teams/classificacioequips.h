#pragma once

#include <QHash>
#include <QPair>
#include <QSet>
#include <QString>
#include <QVector>
#include <utility>

#include "common/filtreseleccio.h"
#include "teams/dadesequips.h"

namespace store {
class Database;
}

namespace teams {

class ModelEquips;

// Team ranking: every team gets its place by team score ClasMillor (highest first, by its numeric
// value) in RanEquip of its rows. Equal scores share a place and the next team takes the place
// after the whole group (1, 2, 2, 4); with tie-breaking on, a group of equal scores above zero is
// ordered by the tie-break cascade:
//   best five apparatus sums, best four, three, two, the best apparatus;
//   then (not in a query file) six rounds on the execution totals of the counted exercises
//   (DesempatEquipsE) and six on the difficulty totals (DesempatEquipsD): all six apparatus sums,
//   best five, four, three, two, the best one;
//   and last the best counted total of a single gymnast of the team.
// Each round writes its value into Desempat of the teams it compares ("000,000") and places them
// from the first place of their group; teams that every round leaves equal share their place.

// Where the tie-break rounds of one ranking run stand: the tie handed to the cascade (valorEmpat,
// rangEmpat); quedenEmpats, 0 when the round just run left a group still equal and -1 when it left
// none; the first place of each group still equal, in two lists filled alternately by successive
// rounds, with their last index as text ("-1" when empty); notesAparellsEmpat, the six apparatus
// sums of the team last compared, sorted from the highest. One per run: the rounds keep it as they go.
struct EstatEmpats {
    QString valorEmpat;
    int rangEmpat = 0;
    int quedenEmpats = 0;
    QVector<int> empatsPendents;
    QString ultimEmpatPendent = QStringLiteral("-1");
    QVector<int> empatsPendents2;
    QString ultimEmpatPendent2 = QStringLiteral("-1");
    QVector<double> notesAparellsEmpat;
};

// The whole-file ranking of a copy of a competition: whole competition, or every category in turn
// when opcions.perCategoria, tie-breaking as opcions.desempat says. Returns false when the file
// could not be read or written. estat, when given, receives where the rounds stood at the end.
bool classificarEquips(store::Database &db, const Opcions &opcions, EstatEmpats *estat = nullptr);

// The ranking of the teams inside a selection (a category or a group of categories, a club), all in
// one list, tie-breaking as opcions.desempat says. The selection is the caller's (with the team
// condition, condicioEquips). Only the rows of the selection are written.
bool classificarEquipsSeleccio(store::Database &db, const Opcions &opcions, const common::FiltreSeleccio &seleccio,
                               EstatEmpats *estat = nullptr);

// The condition that the team rankings put at the end of their selection (CondicioFiltre):
// teams with a score other than zero, and in a competition file not left out of the teams.
common::CondicioSeleccio condicioEquips(bool consulta);

// Lower level: ranks the rows `files` of the model as one list (rows without a team score are
// passed over). rot gives the execution and difficulty totals of the counted exercises; it is
// read from db on first need.
// In a query file (consulta) the rounds on the execution and difficulty totals are left out.
class TotalsRot;
void classificarLlista(ModelEquips &model, const QVector<int> &files, bool desempat, bool consulta, TotalsRot &rot,
                       EstatEmpats &estat);

// The execution (TOTALE) and difficulty (TOTALD) totals of the individuals' exercises, read once
// from Rot when a tie first needs them: every exercise of the file, or only those of the bibs given
// (the rows a ranking compares), so that ranking one category reads that category's exercises.
class TotalsRot {
public:
    explicit TotalsRot(store::Database *db) : m_db(db) {}
    TotalsRot(store::Database *db, QSet<qint64> dorsals) : m_db(db), m_dorsals(std::move(dorsals)), m_perDorsal(true) {}
    // The bibs of the model's rows.
    static QSet<qint64> dorsalsDe(const ModelEquips &model);
    // thousandths of the first exercise of bib on apparatus (1-6); 0 when there is none or it is empty.
    qint64 execucio(qint64 dorsal, int aparell);
    qint64 dificultat(qint64 dorsal, int aparell);

private:
    void carregar();
    store::Database *m_db;
    QSet<qint64> m_dorsals;
    bool m_perDorsal = false;
    bool m_carregat = false;
    QHash<qint64, QPair<qint64, qint64>> m_totals;
};

}  // namespace teams
