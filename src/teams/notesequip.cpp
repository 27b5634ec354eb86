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
    std::stable_sort(club.begin(), club.end(), [&](int ia, int ib) {
        const FilaEquip &a = model.files[ia];
        const FilaEquip &b = model.files[ib];
        int c = comparaDesc(a.clauNotes[aparell], b.clauNotes[aparell]);
        if (c == 0)
            c = comparaDesc(a.clauTotal, b.clauTotal);
        if (c == 0)
            c = store::jetCompare(a.cognoms, b.cognoms);
        if (c == 0)
            return a.dorsal < b.dorsal;
        return c < 0;
    });
}

void posar(FilaEquip &f, int columna, const QVariant &v)
{
    f.valor[columna] = v;
}

const QVariant Null;

QVariant text(const QString &t) { return QVariant(t); }

}  // namespace

void passadaEquips(ModelEquips &model, const QVector<int> &files, const OpcionsPassada &opcions)
{
    const QVector<QVector<int>> clubs = agruparPerClub(model, files);
    for (QVector<int> club : clubs) {
        for (int a = 0; a < 6; ++a) {
            ordenarClub(model, club, a);
            int posicio = 0;
            for (int i : club) {
                FilaEquip &f = model.files[i];
                ++posicio;
                if (posicio <= opcions.numNt && opcions.compta && !opcions.compta(f, a)) {
                    if (f.valor[a].isNull() || !f.valor[a].toString().isEmpty())
                        posar(f, a, text(QString()));
                } else if (posicio <= opcions.numNt) {
                    if (!mateixValor(f.valor[a], f.nota[a]))
                        posar(f, a, f.nota[a]);
                } else if (!buit(f.valor[a])) {
                    posar(f, a, text(QString()));
                }
            }
        }
        // With the last apparatus: each gymnast's counted sum and the club's.
        qint64 sumaClub = 0;
        bool sumaComencada = false;
        qint64 penalitzacio = 0;
        for (int i : club) {
            FilaEquip &f = model.files[i];
            qint64 suma = 0;
            int senseNota = 0;
            for (int a = 0; a < 6; ++a) {
                if (!buit(f.valor[a]))
                    suma += llegirMilesimes(f.valor[a]);
                if (f.valor[a].isNull() && f.nota[a].isNull())
                    ++senseNota;
            }
            QVariant &tot = f.valor[EquipTot];
            if (suma != 0) {
                const QString t = opcions.equipTotCurt ? formatEquipCurt(suma) : formatEquip(suma);
                if (tot.isNull() || tot.toString() != t)
                    tot = text(t);
                sumaClub += suma;
                sumaComencada = true;
            } else if (senseNota == 6) {
                if (!tot.isNull() && !tot.toString().isEmpty())
                    tot = text(QString());
            } else {
                if (tot.isNull() || tot.toString() != QLatin1String("0"))
                    tot = text(QStringLiteral("0"));
                sumaComencada = true;
            }
            penalitzacio = f.penEquip;  // the club's penalty, as the last row of the club holds it
        }
        const QString totalEquip = sumaComencada ? formatEquip(sumaClub) : QString();
        const QString classificacio = (!sumaComencada && opcions.buitSenseNotes)
            ? QString()
            : formatEquip((sumaComencada ? sumaClub : 0) - penalitzacio);
        for (int i : club) {
            FilaEquip &f = model.files[i];
            // An empty total leaves a Null as it is.
            if (f.valor[EquipTotal].toString() != totalEquip)
                f.valor[EquipTotal] = text(totalEquip);
            if (f.valor[ClasMillor].toString() != classificacio)
                f.valor[ClasMillor] = text(classificacio);
        }
    }
}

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
                if (!buit(f.valor[a])) {
                    index.push_back(int(entrades.size()));
                    entrades.push_back({i, a});
                    notes.push_back(double(llegirMilesimes(f.valor[a])));
                }
        }
        if (entrades.size() <= maxim)
            continue;  // the club keeps the totals of the pass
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
            f.valor[e.aparell] = Null;
            qint64 sumaFila = 0;
            int buits = 0;
            for (int a = 0; a < 6; ++a) {
                if (buit(f.valor[a]))
                    ++buits;
                else
                    sumaFila += llegirMilesimes(f.valor[a]);
            }
            QVariant &tot = f.valor[EquipTot];
            if (sumaFila != 0) {
                const QString t = formatEquip(sumaFila);
                if (tot.isNull() || tot.toString() != t)
                    tot = text(t);
            } else if (buits == 6) {
                tot = Null;
            } else if (tot.isNull() || tot.toString() != QLatin1String("0")) {
                tot = text(QStringLiteral("0"));
            }
            ultimaFila = e.fila;
        }
        const QString totalEquip = formatEquip(suma);
        const qint64 pen = ultimaFila >= 0 ? model.files[ultimaFila].penEquip : 0;
        const QString classificacio = formatEquip(suma - pen);
        for (int i : club) {
            FilaEquip &f = model.files[i];
            if (!mateixValor(f.valor[EquipTotal], text(totalEquip)))
                f.valor[EquipTotal] = text(totalEquip);
            if (!mateixValor(f.valor[ClasMillor], text(classificacio)))
                f.valor[ClasMillor] = text(classificacio);
        }
    }
}

bool calcularNotesEquip(store::Database &db, const Opcions &opcions)
{
    ModelEquips model;
    try {
        model.carregar(db);
    } catch (const store::StoreError &) {
        return false;
    }
    OpcionsPassada o;
    o.numNt = opcions.numNt;
    o.equipTotCurt = true;
    for (const QVector<int> &unitat : unitatsDeTreball(model, opcions.perCategoria))
        passadaEquips(model, unitat, o);
    return model.desar(db) >= 0;
}

namespace {

// The rows of the cap: the category chosen (all without one), individuals with a name, not left
// out of the teams in a competition file.
QVector<int> filesDelLimit(const ModelEquips &model, bool consulta, const std::optional<QString> &categoria)
{
    const QString clau = categoria ? categoria->toCaseFolded() : QString();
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
    ModelEquips model;
    try {
        model.carregar(db);
    } catch (const store::StoreError &) {
        return false;
    }
    limitarEquips(model, filesDelLimit(model, opcions.consulta, categoria), opcions.numNotesEquips);
    return model.desar(db) >= 0;
}

bool calcularNotesEquipSeleccio(store::Database &db, const Opcions &opcions, const PassadaSeleccio &passada)
{
    ModelEquips model;
    try {
        model.carregar(db, passada.files.sql(), passada.files.values());
    } catch (const store::StoreError &) {
        return false;
    }
    QVector<int> files;
    for (int i = 0; i < model.files.size(); ++i) {
        const FilaEquip &f = model.files[i];
        if (f.conjunt || !f.teNom() || (!opcions.consulta && f.noEquip))
            continue;
        files.push_back(i);
    }
    OpcionsPassada o;
    o.numNt = opcions.numNt;
    passadaEquips(model, files, o);
    if (passada.limitar)
        limitarEquips(model, files, opcions.numNotesEquips);
    return model.desar(db) >= 0;
}

}  // namespace teams
