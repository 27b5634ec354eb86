#include "teams/passadafinestres.h"

#include <QHash>
#include <QSet>

#include "store/database.h"
#include "store/escripturaexacta.h"
#include "teams/classificacioequips.h"
#include "teams/modelequips.h"
#include "teams/notesequip.h"
#include "teams/qualificacioequips.h"
#include "teams/valorsequip.h"
#include "store/jetfunctions.h"

namespace teams {

namespace {

using F = FinestraEquips;

// A row of the pass: an individual (with a name, except in the export), not left out of the teams
// in a competition file, of the category when one is given (its folded key).
bool dinsPassada(const FilaEquip &f, const PassadaFinestra &p, bool consulta, const std::optional<QString> &clauCategoria)
{
    if (f.conjunt)
        return false;
    if (!consulta && f.noEquip)
        return false;
    if (p.finestra != F::Exportacio && !f.teNom())
        return false;
    if (clauCategoria && (f.categoriaNull || f.clauCategoria != *clauCategoria))
        return false;
    return true;
}

// The rows a club's totals reach besides the rows of the pass: the club's rows in every category
// (in the export's per-category runs only that category's), without the excluded gymnasts of a
// competition file, and without groups except where the window's statements reach them too.
// clauRun: the folded key of the export's category.
bool rebTotals(const FilaEquip &f, const PassadaFinestra &p, bool consulta, const std::optional<QString> &clauRun)
{
    switch (p.finestra) {
    case F::Competicio:
    case F::Marcador:
    case F::Impressio:
        return consulta || (!f.noEquip && !f.conjunt);
    case F::Classificacio:
        return !f.conjunt && (consulta || !f.noEquip);
    case F::Exportacio:
        if (clauRun && (f.categoriaNull || f.clauCategoria != *clauRun))
            return false;
        return consulta || !f.noEquip;
    }
    return false;
}

// The exercises (bib, apparatus) of one subdivision, read from Rot itself unless its indexes were
// found whole (the caller's transaction): an exercise a subdivision index lost would be left out of
// the scores written.
QSet<qint64> exercicisSubdivisio(store::Database &db, int subdivisio)
{
    QSet<qint64> out;
    store::Query q = db.query(QStringLiteral("select Num, Aparell from %1 where Subdivisio = ? and Conjunt = false")
                                  .arg(store::taulaSencera(db, QStringLiteral("Rot"))),
                              {subdivisio});
    while (q.next())
        if (!q.value(0).isNull() && !q.value(1).isNull())
            out.insert(q.value(0).toLongLong() * 8 + q.value(1).toLongLong());
    return out;
}

// The categories of the file, each once, in the file's text order (rows without one are in none).
QStringList categoriesDelFitxer(const ModelEquips &model)
{
    QHash<QString, QString> perClau;
    for (const FilaEquip &f : model.files)
        if (!f.categoriaNull && !perClau.contains(f.clauCategoria))
            perClau.insert(f.clauCategoria, f.categoria);
    QStringList out = perClau.values();
    std::sort(out.begin(), out.end(), [](const QString &a, const QString &b) { return clubAbans(store::jetClau(a), store::jetClau(b)); });
    return out;
}

// The export's own selection of one run: its individuals (of the category) with a team score.
common::FiltreSeleccio seleccioExportacio(const std::optional<QString> &categoria, bool consulta)
{
    common::FiltreSeleccio f;
    QVector<common::CondicioSeleccio> alt{common::FiltreSeleccio::conjunts(false)};
    if (categoria)
        alt << common::FiltreSeleccio::categoria(*categoria);
    alt << condicioEquips(consulta);
    f.alternatives << alt;
    return f;
}

}  // namespace

int subdivisioDeLEntrada(const QString &entrada)
{
    if (entrada.isEmpty() || entrada.startsWith(QLatin1Char('F')) || entrada.startsWith(QLatin1Char('(')))
        return 0;
    const int ordinal = int(entrada.indexOf(QChar(0x00AA)));
    bool ok = false;
    const int n = (ordinal > 0 ? entrada.left(ordinal) : entrada).trimmed().toInt(&ok);
    return ok ? n : 0;
}

ResultatPassadaFinestra passadaFinestra(store::Database &db, const Opcions &opcions, const PassadaFinestra &p)
{
    ResultatPassadaFinestra r;
    const bool consulta = opcions.consulta;
    const bool exportacio = p.finestra == F::Exportacio;
    try {
        store::Transaction tx(db);
        ModelEquips model;
        model.carregar(db);

        // The runs: one over the window's category (or all), or the export's categories in turn.
        QList<std::optional<QString>> runs;
        if (exportacio && p.perCategoria) {
            for (const QString &c : categoriesDelFitxer(model))
                runs << std::optional<QString>(c);
        } else if (exportacio) {
            runs << std::optional<QString>();
        } else {
            runs << p.categoria;
        }

        OpcionsPassada op;
        op.numNt = opcions.numNt;
        QSet<qint64> exercicis;
        if (p.finestra == F::Impressio && p.subdivisio > 0) {
            exercicis = exercicisSubdivisio(db, p.subdivisio);
            op.compta = [&exercicis](const FilaEquip &f, int aparell) {
                return exercicis.contains(f.dorsal * 8 + aparell + 1);
            };
        }
        op.buitSenseNotes = p.finestra == F::Impressio;

        for (const std::optional<QString> &categoria : std::as_const(runs)) {
            const std::optional<QString> clau = categoria ? std::optional<QString>(store::jetClau(*categoria)) : std::nullopt;
            QVector<int> files;
            for (int i = 0; i < model.files.size(); ++i)
                if (dinsPassada(model.files[i], p, consulta, clau))
                    files << i;
            r.filesPassada += int(files.size());
            if (files.isEmpty()) {
                // The competition window, the display and the team ranking window stop at an empty
                // selection: nothing is written, no cap, no ranking.
                if (p.finestra == F::Competicio || p.finestra == F::Marcador || p.finestra == F::Classificacio)
                    return r;
                continue;
            }
            if (exportacio) {
                // A runaway club stops the export's pass at once.
                QHash<QString, int> perClub;
                for (int i : std::as_const(files))
                    if (++perClub[model.files[i].clauClub] > 5000) {
                        r.ok = model.desar(db) >= 0;
                        tx.commit();
                        return r;
                    }
            }
            passadaEquips(model, files, op);

            // The club's totals reach its other rows as the window's statements do.
            QHash<QString, int> origen;
            for (int i : std::as_const(files))
                origen.insert(model.files[i].clauClub, i);
            for (FilaEquip &f : model.files) {
                const auto it = origen.constFind(f.clauClub);
                if (it == origen.constEnd() || !rebTotals(f, p, consulta, exportacio ? clau : std::nullopt))
                    continue;
                const FilaEquip &font = model.files[*it];
                for (Columna c : {EquipTotal, ClasMillor})
                    f.valor[c] = font.valor[c];
            }
        }
        if (model.desar(db) < 0)
            r.ok = false;

        for (const std::optional<QString> &categoria : std::as_const(runs)) {
            if (opcions.limitar) {
                r.limitat = true;
                r.ok = limitarNotesEquip(db, opcions, categoria) && r.ok;
            }
            if (consulta)
                continue;
            r.classificat = true;
            const common::FiltreSeleccio seleccio = exportacio ? seleccioExportacio(categoria, consulta) : p.seleccio;
            r.ok = classificarEquipsSeleccio(db, opcions, seleccio) && r.ok;
            if ((p.finestra == F::Classificacio || p.finestra == F::Impressio) && opcions.qualificacio) {
                r.qualificat = true;
                r.ok = qualificarEquipsSeleccio(db, opcions, seleccio) && r.ok;
            }
        }
        tx.commit();
    } catch (const store::StoreError &) {
        r.ok = false;
    }
    return r;
}

void passadaMarcadorEnMemoria(store::Database &db, const Opcions &opcions, const std::optional<QString> &categoria,
                              const common::FiltreSeleccio &seleccio, ModelEquips &model)
{
    const bool consulta = opcions.consulta;
    // The rows and the exercises the tie-break reads come from one reading of the file.
    store::Transaction lectura(db, false);
    model.carregar(db, seleccio.sql(), seleccio.values());
    PassadaFinestra p;
    p.finestra = F::Marcador;
    p.categoria = categoria;
    const std::optional<QString> clau = categoria ? std::optional<QString>(store::jetClau(*categoria)) : std::nullopt;
    QVector<int> files;
    for (int i = 0; i < model.files.size(); ++i)
        if (dinsPassada(model.files[i], p, consulta, clau))
            files << i;
    // An empty pass stops the display's pass: the stored values stand.
    if (files.isEmpty())
        return;
    OpcionsPassada op;
    op.numNt = opcions.numNt;
    passadaEquips(model, files, op);
    QHash<QString, int> origen;
    for (int i : std::as_const(files))
        origen.insert(model.files[i].clauClub, i);
    for (FilaEquip &f : model.files) {
        const auto it = origen.constFind(f.clauClub);
        if (it == origen.constEnd() || !rebTotals(f, p, consulta, std::nullopt))
            continue;
        const FilaEquip &font = model.files[*it];
        for (Columna c : {EquipTotal, ClasMillor})
            f.valor[c] = font.valor[c];
    }
    if (opcions.limitar) {
        // The cap covers the category's team members (every category without one).
        QVector<int> limit;
        for (int i = 0; i < model.files.size(); ++i) {
            const FilaEquip &f = model.files[i];
            if (f.conjunt || !f.teNom() || (!consulta && f.noEquip))
                continue;
            if (clau && (f.categoriaNull || f.clauCategoria != *clau))
                continue;
            limit << i;
        }
        limitarEquips(model, limit, opcions.numNotesEquips);
    }
    if (consulta)
        return;
    QVector<int> ranquing;
    for (int i = 0; i < model.files.size(); ++i)
        if (filaRanquingEquips(model, model.files[i], consulta))
            ranquing << i;
    TotalsRot rot(&db, TotalsRot::dorsalsDe(model));
    EstatEmpats e;
    classificarLlista(model, ranquing, opcions.desempat, consulta, rot, e);
}

bool filaRanquingEquips(const ModelEquips &model, const FilaEquip &f, bool consulta)
{
    if (f.conjunt || !f.teNom() || (!consulta && f.noEquip))
        return false;
    const Valor v = f.valor[ClasMillor];
    return v != Nul && model.text(v) != QLatin1String("000,000");
}

}  // namespace teams
