/*
 * Decides which marks count for each club's team and works out the totals that follow.
 * passadaEquips takes the first marks of each apparatus, then sums them per gymnast and per club;
 * limitarEquips cuts a club down to a maximum number of counted marks and rebuilds its totals.
 * Both change only the model, and the functions that take a database load it, run them and save it
 * inside dinsTransaccio. The cap starts from the counted marks in FilaEquip::valor, so these must
 * be in place before it runs.
 */
#include "teams/notesequip.h"

#include <algorithm>

#include "ranking/ordenar.h"
#include "store/database.h"
#include "store/jetfunctions.h"
#include "teams/dadesequips.h"
#include "teams/modelequips.h"
#include "teams/valorsequip.h"

namespace teams {

namespace {

// a before b in descending order of the value.
int comparaDesc(const ClauNota &a, const ClauNota &b)
{
    // The class rises while the value falls: 9500 comes before 9400, and both come before an empty
    // text or a Null.
    if (a.classe != b.classe)
        return a.classe < b.classe ? -1 : 1;
    if (a.valor != b.valor)
        return a.valor > b.valor ? -1 : 1;
    return 0;
}

// The rows of one club in the order of one apparatus: mark descending, all-around descending, then
// name and bib so that equal rows always come in the same order.
void ordenarClub(const ModelEquips &model, QVector<int> &club, int aparell)
{
    // The order decides who counts: with two places and marks of 9.5, 9.3 and 9.3, the second
    // place goes to the gymnast with the better all-around.
    std::stable_sort(club.begin(), club.end(), [&](int ia, int ib) {
        const FilaEquip &a = model.files[ia];
        const FilaEquip &b = model.files[ib];
        int c = comparaDesc(model.clau(a.nota[aparell]), model.clau(b.nota[aparell]));
        if (c == 0)
            c = comparaDesc(a.clauTotal, b.clauTotal);
        if (c == 0)
            c = store::jetCompare(a.cognoms, b.cognoms);
        if (c == 0)
            return a.dorsal < b.dorsal;
        return c < 0;
    });
}

}  // namespace

void passadaEquips(ModelEquips &model, const QVector<int> &files, const OpcionsPassada &opcions)
{
    const Valor buida = model.valor(QString());
    const Valor zero = model.valor(QStringLiteral("0"));
    const QVector<QVector<int>> clubs = agruparPerClub(model, files);
    // Each club is taken as a copy, because ordenarClub reorders it once per apparatus.
    for (QVector<int> club : clubs) {
        for (int a = 0; a < 6; ++a) {
            ordenarClub(model, club, a);
            int posicio = 0;
            for (int i : club) {
                FilaEquip &f = model.files[i];
                ++posicio;
                // A mark that compta refuses still uses up its place, so the next gymnast does not
                // move up. Beyond numNt a counted mark becomes the empty text, but a Null stays
                // Null and causes no write.
                if (posicio <= opcions.numNt && opcions.compta && !opcions.compta(f, a))
                    f.valor[a] = buida;
                else if (posicio <= opcions.numNt)
                    f.valor[a] = f.nota[a];
                else if (!model.buit(f.valor[a]))
                    f.valor[a] = buida;
            }
        }
        // With the last apparatus: each gymnast's counted sum and the club's.
        qint64 sumaClub = 0;
        // Tells a club whose marks add up to 0 from one with no marks at all.
        bool sumaComencada = false;
        qint64 penalitzacio = 0;
        for (int i : club) {
            FilaEquip &f = model.files[i];
            qint64 suma = 0;
            int senseNota = 0;
            for (int a = 0; a < 6; ++a) {
                if (!model.buit(f.valor[a]))
                    suma += model.milesimes(f.valor[a]);
                // An apparatus is without a mark only if both values are Null; an empty text in
                // either one is enough for the gymnast's total to become "0" below.
                if (f.valor[a] == Nul && f.nota[a] == Nul)
                    ++senseNota;
            }
            Valor &tot = f.valor[EquipTot];
            // Counted marks of 9500 and 9200 give 18700. A gymnast whose marks all fall outside
            // the counted places gets "0" and still starts the club's sum. The club adds up
            // thousandths, so the shorter format does not affect its total.
            if (suma != 0) {
                tot = model.valor(opcions.equipTotCurt ? formatEquipCurt(suma) : formatEquip(suma));
                sumaClub += suma;
                sumaComencada = true;
            } else if (senseNota == 6) {
                if (!model.buit(tot))
                    tot = buida;
            } else {
                tot = zero;
                sumaComencada = true;
            }
            penalitzacio = f.penEquip;  // the club's penalty (the same on every row of the club)
        }
        const QString totalEquip = sumaComencada ? formatEquip(sumaClub) : QString();
        // Without buitSenseNotes, a club with no marks is still classified with 0 less its
        // penalty: a penalty of 300 gives -300 thousandths.
        const QString classificacio = (!sumaComencada && opcions.buitSenseNotes)
            ? QString()
            : formatEquip((sumaComencada ? sumaClub : 0) - penalitzacio);
        const Valor valorTotal = model.valor(totalEquip);
        const Valor valorClassificacio = model.valor(classificacio);
        for (int i : club) {
            FilaEquip &f = model.files[i];
            // An empty total leaves a Null as it is.
            if (model.text(f.valor[EquipTotal]) != totalEquip)
                f.valor[EquipTotal] = valorTotal;
            if (model.text(f.valor[ClasMillor]) != classificacio)
                f.valor[ClasMillor] = valorClassificacio;
        }
    }
}

// Keeps the first maxim counted marks of each club, over all apparatus together, and removes the
// others. With a maxim of 2 and marks of 9500, 9300 and 9100, the sum is 18800 and the gymnast
// with 9100 loses that mark from her own total. A maxim of 0 removes them all and leaves a sum of
// 0.
void limitarEquips(ModelEquips &model, const QVector<int> &files, int maxim)
{
    struct Entrada {
        int fila;
        int aparell;
    };
    const QVector<QVector<int>> clubs = agruparPerClub(model, files);
    for (const QVector<int> &club : clubs) {
        // The work list: every counted mark of the club, in bib and apparatus order.
        QVector<Entrada> entrades;
        QVector<double> notes;
        QVector<int> index;
        for (int i : club) {
            const FilaEquip &f = model.files[i];
            for (int a = 0; a < 6; ++a)
                if (!model.buit(f.valor[a])) {
                    index.push_back(int(entrades.size()));
                    entrades.push_back({i, a});
                    // Thousandths are whole numbers, which a double holds exactly at this size, so
                    // the conversion back when summing loses nothing.
                    notes.push_back(double(model.milesimes(f.valor[a])));
                }
        }
        if (entrades.size() <= maxim)
            continue;  // the club keeps the totals of the pass
        // Sorts the marks and carries index along, so that entrades[index[k]] is the row and
        // apparatus of the mark now at k. The loop below counts on the marks to keep coming first.
        ranking::OrdenarParelles(notes, index);

        qint64 suma = 0;
        int ultimaFila = -1;
        for (int k = 0; k < entrades.size(); ++k) {
            if (k < maxim) {
                suma += qint64(notes[k]);
                continue;
            }
            const Entrada &e = entrades[index[k]];
            FilaEquip &f = model.files[e.fila];
            // A mark removed by the cap becomes Null, where the pass writes an empty text.
            f.valor[e.aparell] = Nul;
            // The gymnast's total is rebuilt after each removal, so one who loses two marks ends
            // with the total left by the second.
            qint64 sumaFila = 0;
            int buits = 0;
            for (int a = 0; a < 6; ++a) {
                if (model.buit(f.valor[a]))
                    ++buits;
                else
                    sumaFila += model.milesimes(f.valor[a]);
            }
            Valor &tot = f.valor[EquipTot];
            if (sumaFila != 0)
                tot = model.valor(formatEquip(sumaFila));
            else if (buits == 6)
                tot = Nul;
            else
                tot = model.valor(QStringLiteral("0"));
            ultimaFila = e.fila;
        }
        // Any row of the club would do, as they share the penalty. A club that gets this far has
        // more marks than maxim, so at least one was removed and ultimaFila is set.
        const qint64 pen = ultimaFila >= 0 ? model.files[ultimaFila].penEquip : 0;
        const Valor totalEquip = model.valor(formatEquip(suma));
        const Valor classificacio = model.valor(formatEquip(suma - pen));
        for (int i : club) {
            FilaEquip &f = model.files[i];
            f.valor[EquipTotal] = totalEquip;
            f.valor[ClasMillor] = classificacio;
        }
    }
}

bool calcularNotesEquip(store::Database &db, const Opcions &opcions)
{
    return dinsTransaccio(db, [&] {
        // Created and loaded inside the step, so that the transaction carregar records is the one
        // desar checks.
        ModelEquips model;
        model.carregar(db);
        OpcionsPassada o;
        o.numNt = opcions.numNt;
        o.equipTotCurt = true;
        for (const QVector<int> &unitat : unitatsDeTreball(model, opcions.perCategoria))
            passadaEquips(model, unitat, o);
        return model.desar(db) >= 0;
    });
}

namespace {

// The rows of the cap: the category chosen (all without one), individuals with a name, not left
// out of the teams in a competition file.
QVector<int> filesDelLimit(const ModelEquips &model, bool consulta, const std::optional<QString> &categoria)
{
    // The chosen category is folded as carregar folds the rows' own, so spellings the file takes
    // as equal match. Without one, rows that have no category are taken too.
    const QString clau = categoria ? store::jetClau(*categoria) : QString();
    QVector<int> out;
    for (int i = 0; i < model.files.size(); ++i) {
        const FilaEquip &f = model.files[i];
        if (f.conjunt || !f.teNom())
            continue;
        if (!consulta && f.noEquip)
            continue;
        if (categoria && (f.categoriaNull || f.clauCategoria != clau))
            continue;
        out.push_back(i);
    }
    return out;
}

}  // namespace

bool limitarNotesEquip(store::Database &db, const Opcions &opcions, const std::optional<QString> &categoria)
{
    return dinsTransaccio(db, [&] {
        ModelEquips model;
        model.carregar(db);
        // No pass runs first: the cap works on the counted marks already stored in the file. The
        // selection is a single unit, so without a category a club is capped once across all its
        // categories.
        limitarEquips(model, filesDelLimit(model, opcions.consulta, categoria), opcions.numNotesEquips);
        return model.desar(db) >= 0;
    });
}

bool calcularNotesEquipSeleccio(store::Database &db, const Opcions &opcions, const PassadaSeleccio &passada)
{
    return dinsTransaccio(db, [&] {
        ModelEquips model;
        model.carregar(db, passada.files.sql(), passada.files.values());
        const QVector<int> files = filesMembres(model, opcions.consulta);
        OpcionsPassada o;
        o.numNt = opcions.numNt;
        passadaEquips(model, files, o);
        // Must follow the pass, which sets the counted marks that the cap then chooses among.
        if (passada.limitar)
            limitarEquips(model, files, opcions.numNotesEquips);
        return model.desar(db) >= 0;
    });
}

}  // namespace teams
