/*
 * Picks the Rot row to show for a bib and turns it into the texts and pictures of the score layer.
 * The path is dorsalDeText for the bib, llegirFilesDorsal for its rows, triarFila for the index
 * and omplirNotes for the content. Selection state lives in Triatge, which triarFila changes as it
 * uses up requests. Marks stay null until given, and omplirNotes relies on that to decide which
 * labels appear.
 */
#include "exercici.h"

#include <QFileInfo>

#include "common/apparatus.h"
#include "common/paths.h"
#include "display/textos.h"
#include "store/database.h"
#include "store/groupapparatus.h"

namespace display {

namespace {

// Keeps null apart from a stored zero: null stays a null QVariant, anything else becomes its text.
QVariant valor(const store::Query &q, int i)
{
    const QVariant v = q.value(i);
    return v.isNull() ? QVariant() : QVariant(q.text(i));
}

}  // namespace

// Surrounding blanks are accepted: " 12 " gives 12, while "12a", "-3", "0" and an empty box give
// 0.
int dorsalDeText(const QString &text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok && n > 0 ? n : 0;
}

QVector<FilaRot> llegirFilesDorsal(store::Database &db, int dorsal)
{
    // Fields are filled by column position, so the select list and the numbers below must change
    // together. The condition also lets through apparatus values below 1, at which mirarAcces
    // stops.
    QVector<FilaRot> files;
    // Read from the table itself: the rows shown are all the bib holds, whatever an index lost.
    store::Query q = db.query(QStringLiteral(
                                  "Select Num, Aparell, Control, Ordrepas, Subdivisio, Rotacio, Conjunt, Nom, Club, "
                                  "Categoria, TOTAL, TOTALD, TOTALD1, TOTALD2, TOTALA, TOTALE, PANAL, TEMPS "
                                  "from Rot not indexed where Num = ? and Aparell < 7 order by Ordrepas"),
                              {dorsal});
    while (q.next()) {
        FilaRot f;
        f.num = int(q.number(0));
        f.aparell = int(q.number(1));
        f.control = int(q.number(2));
        f.ordrepas = int(q.number(3));
        f.subdivisio = int(q.number(4));
        f.rotacio = int(q.number(5));
        f.conjunt = q.number(6) != 0;
        f.nom = q.text(7);
        f.club = q.text(8);
        f.categoria = q.text(9);
        f.total = valor(q, 10);
        f.totalD = valor(q, 11);
        f.totalD1 = valor(q, 12);
        f.totalD2 = valor(q, 13);
        f.totalA = valor(q, 14);
        f.totalE = valor(q, 15);
        f.penal = valor(q, 16);
        f.temps = valor(q, 17);
        files << f;
    }
    return files;
}

int mirarAcces(const QVector<FilaRot> &files, int inici, int &modeCerca, const Ocults &ocults)
{
    // With nothing hidden the starting row is returned as it is, without the bounds applied below.
    if (!algunOcult(ocults) || files.isEmpty())
        return inici;
    bool vist[7] = {};
    int i = qBound(0, inici, int(files.size()) - 1);
    for (int n = 0; n < 16; ++n) {
        const int a = files[i].aparell;
        if (a >= 1 && a <= 6 && !ocults[a]) {
            // In mode 1 the first accepted row of a visible apparatus is marked and passed, and a
            // later one stops the walk. If the rows are accepted ones of apparatus 1, 2 and 3 with
            // 3 hidden, a walk from row 0 passes all three, wraps and stops at row 0.
            if (modeCerca == 1 && !vist[a] && files[i].control == 1)
                vist[a] = true;
            else
                return i;
        } else if (a < 1 || a > 6) {
            return i;
        }
        i = (i + 1) % files.size();
    }
    // Reached after 16 steps without a stop; i has still moved. With 3 hidden rows and a start at
    // 0 it ends at 1, as 16 mod 3 is 1.
    modeCerca = 4;
    return i;
}

// Requests are tried in order: apparatus sent, apparatus pending, order of passage. The first two
// return at once, without the walk past hidden apparatus. With no rows the result is -1 and the
// requests stay untouched, so callers must check it before indexing.
int triarFila(const QVector<FilaRot> &files, Triatge &t)
{
    if (files.isEmpty())
        return -1;
    if (!t.aparellDemanat.isEmpty()) {
        const int a = t.aparellDemanat.toInt();
        // Used up even when no row has that apparatus; the first row is then shown.
        t.aparellDemanat.clear();
        for (int i = 0; i < files.size(); ++i)
            if (files[i].aparell == a)
                return i;
        return 0;
    }
    // 8, for example, asks for apparatus 3. The value is not cleared here, so it applies again on
    // the next call unless the caller resets it.
    if (t.aparellPendent >= 6 && t.aparellPendent <= 11) {
        for (int i = 0; i < files.size(); ++i)
            if (files[i].aparell == t.aparellPendent - 5)
                return i;
        return 0;
    }
    int fila = 0;
    if (!t.ordrePasDemanat.isEmpty()) {
        const int op = t.ordrePasDemanat.toInt();
        fila = -1;
        for (int i = 0; i < files.size() && fila < 0; ++i)
            if (files[i].ordrepas == op)
                fila = i;
        if (fila < 0) {
            fila = 0;
            t.ordrePasDemanat.clear();
        }
    }
    // Mode 4 turns the walk off. As mirarAcces writes it into t, later calls with the same Triatge
    // skip the walk until the mode is changed.
    if (t.modeCerca != 4)
        fila = mirarAcces(files, fila, t.modeCerca, t.ocults);
    return fila;
}

QString categoriaExercici(store::Database &db, int num, int aparell)
{
    // From the table itself: an index that lost the exercise would leave the board without it.
    return db.scalar(QStringLiteral("Select Categoria from Rot not indexed where Num = ? and Aparell = ?"), {num, aparell})
        .toString();
}

QString fitxerBandera(store::Database &db, int dorsal)
{
    const QVariant fed = db.scalar(QStringLiteral("Select Fed from gim where Dorsal = ?"), {dorsal});
    if (fed.isNull())
        return {};
    const QString codi = fed.toString().trimmed();
    // The federation code names a file: a code that is not a plain name finds no flag.
    if (codi.isEmpty() || codi.contains(QLatin1Char('/')) || codi.contains(QLatin1Char('\\')) ||
        codi.contains(QLatin1String("..")))
        return {};
    // The first existing file wins, so a flag directly in Flags hides one of the same code in
    // Country.
    for (const QString &rel : {QStringLiteral("Flags/") + codi + QStringLiteral(".bmp"),
                               QStringLiteral("Flags/Country/") + codi + QStringLiteral(".bmp")}) {
        const QString path = common::Paths::parentFile(rel);
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

DadesNotes omplirNotes(store::Database &db, const FilaRot &fila)
{
    DadesNotes d;
    d.num = fila.num;
    d.nom = fila.nom;
    d.club = fila.club;
    d.rotulNom = QString::number(fila.num) + QStringLiteral("  ") + fila.nom;
    d.equip = fila.club;
    d.bandera = fitxerBandera(db, fila.num);

    // puntuat follows the stored total being non-null, whereas the rank below depends on the
    // formatted text.
    if (!fila.total.isNull()) {
        d.punts = {true, textNotaFinal(fila.total.toString())};
        d.puntuat = true;
    }
    if (!fila.totalD.isNull()) {
        d.dificultat = {true, textNotaParcial(fila.totalD.toString())};
        // D1 and D2 appear together with the difficulty mark; one that is null is shown with an
        // empty text.
        d.d1 = {true, fila.totalD1.toString()};
        d.d2 = {true, fila.totalD2.toString()};
    }
    // Artistic, execution and time wait for a difficulty text, even when their values are stored.
    // The penalty does not.
    const bool ambDificultat = !d.dificultat.text.isEmpty();
    if (ambDificultat && !fila.totalA.isNull())
        d.artistic = {true, textNotaParcial(fila.totalA.toString())};
    if (ambDificultat && !fila.totalE.isNull())
        d.execucio = {true, textNotaParcial(fila.totalE.toString())};
    if (!fila.penal.isNull())
        d.penal = {true, textPenal(fila.penal.toString())};
    if (ambDificultat && !fila.temps.isNull())
        d.temps = {true, fila.temps.toString()};

    // The apparatus pictures: a group whose category describes the apparatus shows its objects.
    Presentacio &p = d.presentacio;
    p.aparell = fila.aparell;
    if (fila.conjunt && fila.aparell >= 1 && fila.aparell <= 6) {
        const QVector<store::GroupSlot> caselles = store::groupSlotsOfCategory(db, fila.categoria);
        // Slots count from 0 and apparatus from 1. A non-empty result must reach this apparatus,
        // as its size is not checked further.
        if (!caselles.isEmpty() && caselles[fila.aparell - 1].performed) {
            const store::GroupSlot &s = caselles[fila.aparell - 1];
            p.conjunt = true;
            // Accepts a listed count in its plain spelling: "8" gives "objects-8", but "08" and
            // "7" give "", which keeps the earlier picture.
            const auto nomCompte = [](const QString &n, std::initializer_list<int> valids) {
                const int v = n.toInt();
                for (int ok : valids)
                    if (v == ok && QString::number(v) == n)
                        return QStringLiteral("objects-") + n;
                return QString();
            };
            // A combined exercise names the count of its first apparatus, and the second always
            // gets the picture for 2.
            if (s.second != 0) {
                p.aparell2 = s.second;
                p.compte = nomCompte(s.objects, {3, 6, 8});
                p.compte2 = QStringLiteral("objects-2");
                d.segonAparellConjunt = QStringLiteral("2");
            } else {
                p.compte = nomCompte(s.objects, {5, 8, 10});
            }
            d.objectesConjunt = s.objects;
        }
    }

    // The rank on the apparatus, once the exercise has a final mark.
    const int col = fila.aparell >= 1 && fila.aparell <= 5 ? fila.aparell : 6;
    const QVariant rang = db.scalar(QStringLiteral("Select Ran%1 from gim where Dorsal = ?")
                                        .arg(common::apparatusSuffix(col)),
                                    {fila.num});
    if (!rang.isNull() && !rang.toString().isEmpty() && !d.punts.text.isEmpty())
        d.rang = {true, QLatin1Char('(') + rang.toString() + QLatin1Char(')')};
    return d;
}

}  // namespace display
