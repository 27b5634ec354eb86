#include "passage_order/automatic.h"

#include "store/database.h"

namespace passage_order {

bool teRotacionsPosteriors(const ModelOrdrePas &model)
{
    for (const FilaOrdre &f : model.files()) {
        if (f.esCompetidor() && f.rotacioValor() > 1)
            return true;
    }
    return false;
}

ResultatAutomatic AutomaticOriginal(store::Database &db, ModelOrdrePas &model, const OpcionsAutomatic &opcions)
{
    ResultatAutomatic r;
    if (model.rowCount() == 0)
        return r;

    // Collect the first rotation and remove the rest. A header opens the next subdivision's list;
    // rows above the first header go into the first list.
    r.columnes.append(QStringList());
    int s = 0;
    const int inicials = model.rowCount();
    int row = 0;
    model.setFilaActual(0);
    for (int visitades = 0; visitades < inicials && row < model.rowCount(); ++visitades) {
        const FilaOrdre f = model.fila(row);
        if (!f.esCompetidor()) {
            ++s;
            if (s > 1)
                r.columnes.append(QStringList());
            ++row;
        } else if (f.rotacioValor() == 1 && !f.rotacio.trimmed().isEmpty()) {
            r.columnes.last().append(f.num);
            ++row;
        } else {
            model.setFilaActual(row);
            model.esborrarCompetidor();
            ++r.esborrades;
        }
    }

    // The rounds, subdivision by subdivision, in one read transaction: the file is locked once,
    // not once per competitor.
    store::Transaction tx(db, false);
    model.setFilaActual(0);
    const int h = model.rowCount();
    const int columnes = r.columnes.size();
    const int total = h * 5 + 5;
    int t = 0;
    for (int n = 0; n < columnes; ++n) {
        if (columnes == 1 || n == columnes - 1) {
            model.setFilaActual(model.rowCount() - 1);
        } else {
            // The row above the header of the subdivision that follows.
            model.setFilaActual(0);
            for (int k = 0; k <= n; ++k)
                model.cercar(QString());
            model.setFilaActual(qMax(0, model.filaActual() - 1));
        }
        for (int ronda = 0; ronda < 5; ++ronda) {
            for (const QString &bib : r.columnes.at(n)) {
                ++t;
                if (opcions.progres)
                    opcions.progres(qMin(100, t * 100 / total));
                const Afegiment a = afegirCompetidor(db, model, bib, opcions.organitzador);
                if (a.resultat == ResultatAfegir::Afegit)
                    ++r.afegides;
                if (opcions.afegit)
                    opcions.afegit(bib, a);
            }
        }
    }
    tx.commit();
    model.setFilaActual(0);
    return r;
}

}  // namespace passage_order
