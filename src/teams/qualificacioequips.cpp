#include "teams/qualificacioequips.h"

#include <QHash>
#include <algorithm>
#include <limits>

#include "store/database.h"
#include "store/jetfunctions.h"
#include "teams/classificacioequips.h"
#include "teams/dadesequips.h"
#include "teams/modelequips.h"
#include "teams/valorsequip.h"

namespace teams {

namespace {

// A place read from RanEquip; a place that holds no number comes after every number.
qint64 lloc(const ModelEquips &model, Valor v)
{
    const QString t = model.text(v).trimmed();
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    return ok ? n : std::numeric_limits<qint64>::max();
}

void posarQEquip(ModelEquips &model, FilaEquip &f, int v)
{
    f.valor[QEquip] = model.valor(QString::number(v));
}

bool teLloc(const FilaEquip &f)
{
    return f.valor[ClasMillor] != Nul && f.valor[RanEquip] != Nul;
}

}  // namespace

void qualificarLlista(ModelEquips &model, const QVector<int> &filesLlista, int places)
{
    for (int i : filesLlista)
        posarQEquip(model, model.files[i], 0);
    // Each row's score, place and counted total read once.
    struct Clau {
        qint64 puntuacio;
        qint64 lloc;
        qint64 total;
        int fila;
    };
    QVector<Clau> claus;
    claus.reserve(filesLlista.size());
    for (int i : filesLlista) {
        const FilaEquip &f = model.files[i];
        claus.push_back({model.milesimes(f.valor[ClasMillor]), lloc(model, f.valor[RanEquip]),
                         model.milesimes(f.valor[EquipTot]), i});
    }
    // Score descending (its numeric value), place (as a number), club, counted total, name.
    std::stable_sort(claus.begin(), claus.end(), [&](const Clau &ka, const Clau &kb) {
        if (ka.puntuacio != kb.puntuacio)
            return ka.puntuacio > kb.puntuacio;
        if (ka.lloc != kb.lloc)
            return ka.lloc < kb.lloc;
        const FilaEquip &a = model.files[ka.fila];
        const FilaEquip &b = model.files[kb.fila];
        if (a.ordreClub != b.ordreClub)
            return a.ordreClub < b.ordreClub;
        if (ka.total != kb.total)
            return ka.total > kb.total;
        const int c = store::jetCompare(a.cognoms, b.cognoms);
        if (c != 0)
            return c < 0;
        return a.dorsal < b.dorsal;
    });
    if (claus.isEmpty())
        return;

    // The rows of each club in the list: a qualified club is marked in all of them.
    QHash<QString, QVector<int>> perClub;
    for (const Clau &k : std::as_const(claus))
        perClub[model.files[k.fila].clauClub].push_back(k.fila);

    int posicio = 1;
    qint64 ultimLloc = claus.first().lloc;
    QString clubAnterior;
    bool primer = true;
    for (const Clau &k : std::as_const(claus)) {
        const FilaEquip &f = model.files[k.fila];
        if (model.buit(f.valor[ClasMillor]) || k.puntuacio == 0)
            continue;
        if (!primer && f.clauClub == clubAnterior)
            continue;
        const qint64 l = k.lloc;
        if (posicio > places && l != ultimLloc)
            break;
        clubAnterior = f.clauClub;
        primer = false;
        for (int j : perClub.value(f.clauClub))
            posarQEquip(model, model.files[j], 1);
        ++posicio;
        ultimLloc = l;
    }
}

bool qualificarEquips(store::Database &db, const Opcions &opcions)
{
    return dinsTransaccio(db, [&] {
        ModelEquips model;
        model.carregar(db);
        // Every row of the file starts as not qualified.
        for (FilaEquip &f : model.files)
            posarQEquip(model, f, 0);
        for (const QVector<int> &unitat : unitatsDeTreball(model, opcions.perCategoria)) {
            QVector<int> llista;
            for (int i : unitat)
                if (teLloc(model.files[i]))
                    llista.push_back(i);
            qualificarLlista(model, llista, opcions.qEquip);
        }
        return model.desar(db) >= 0;
    });
}

bool qualificarEquipsSeleccio(store::Database &db, const Opcions &opcions, const common::FiltreSeleccio &seleccio)
{
    return dinsTransaccio(db, [&] {
        ModelEquips model;
        model.carregar(db, seleccio.sql(), seleccio.values());
        QVector<int> llista;
        for (int i = 0; i < model.files.size(); ++i) {
            const FilaEquip &f = model.files[i];
            if (f.conjunt || (!opcions.consulta && f.noEquip) || !teLloc(f))
                continue;
            llista.push_back(i);
        }
        qualificarLlista(model, llista, opcions.qEquip);
        return model.desar(db) >= 0;
    });
}

}  // namespace teams
