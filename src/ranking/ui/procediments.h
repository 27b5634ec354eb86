#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>

#include "ranking/classificacio.h"
#include "ranking/opcions.h"
#include "ranking/qualificacio.h"
#include "ranking/seleccio.h"

namespace store {
class Database;
}

// The ranking procedures as the windows call them: each reads the program-wide state (the open file,
// the cached options, the selection), runs the ranking engine and writes back what the state keeps.
namespace ranking {

// The open competition or query file (NomBaseDades with the competition password). Throws
// store::StoreError.
store::Database obrirFitxerObert();

// The cached options of the open file (OpcioRanquinCat, OpcioDesempat, ModeConsulta).
Opcions opcionsDeLEstat();

// Ranks every individual and group of the open file with the cached options. Leaves the
// ranking-pass variables (PassadaConjunts, CategoriaRanquing, ColumnaAparell, ColumnaRang,
// ValorEmpat, RangEmpat) where the run left them, AparellActual at 7, and clears ResultatsCanviats
// when the run succeeded.
ResultatRanquing CalcularClassificacioIndividual(ProgressoRanquing *progress = nullptr);

// reclassificarCategoria on the open file; clears ResultatsCanviats when it succeeded.
ResultatRanquing ReclassificarCategoria(bool conjunts, const QVariant &categoria, const QVector<int> &seleccio = {});

// The two tie-breaks over the state variables PassadaConjunts, CategoriaRanquing, ColumnaAparell,
// ValorEmpat and RangEmpat, on the open file.
ResultatRanquing DesempatAparell();
ResultatRanquing DesempatTotal();

// The qualification of the open file with the quotas stored in it.
ResultatQualificacio CalcularQualificats();

// The member categories of a group of categories in General.mdb; empty when the registry cannot be
// opened.
QStringList membresGrupCategories(const QString &grup);

// Builds FiltreSeleccio and EsGrupCategories from CategoriaSeleccio, ClubSeleccio, ModeConjunts,
// CondicioFiltre and Idioma. A name that is also a group of categories is taken as the group.
void ConstruirSeleccio();

// Sets TipusParticipants from the open file (0 also when it cannot be opened); returns the value.
int TipusCompeticio();

// True when categoria is a member of the group of categories grup in General.mdb.
bool ComprovarGrupCategoria(const QString &grup, const QString &categoria);

// What the contest-per-category window reads of, and does to, the classification options dialog
// that opened it.
struct DialegConcursos {
    std::function<QStringList()> captionsConcurs;  // the captions of its contest options 0-4
    std::function<int()> concurVell;               // the contest in force (6: per category)
    std::function<int()> modificacioMultiConcurs;
    std::function<void(int)> setModificacioMultiConcurs;
    std::function<void()> desactivarCancelar;      // Apply will be forced when the dialog closes
    std::function<void(int)> seleccionarConcurs;   // selects contest option 0-5
};

}  // namespace ranking
