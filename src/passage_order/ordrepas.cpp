#include "passage_order/ordrepas.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <numeric>

#include "store/groupapparatus.h"
#include "passage_order/subdivisions.h"
#include "scoring/correccions.h"
#include "scoring/identitat.h"
#include "store/database.h"
#include "store/escripturaexacta.h"

namespace passage_order {

namespace {

// The columns of an exercise that hold its marks: the judges' marks, the penalties, the time and
// the totals made from them. Any of them stored (by a scorer's desk or a judge's phone) is a result.
const char *const ColumnesNota[] = {
    "D1", "D2", "D3", "D4", "A1", "A2", "A3", "A4", "E1", "E2", "E3", "E4", "E5", "E6",
    "PANAL", "PANALL", "PANALT", "PANALO", "TEMPS", "TOTALD", "TOTALD1", "TOTALD2", "TOTALA", "TOTALE",
    "TOTALEXE", "EXEELE", "EXPEXE", "TOTAL"};
// The columns of an exercise's place in the register and its acceptance.
const char *const ColumnesRegistre[] = {"NumCon", "NoPuntuar", "Control"};
// The marks and the register columns: a row written in the place of an exercise with results
// keeps them.
constexpr int NumColumnesResultat =
    int(sizeof(ColumnesNota) / sizeof(ColumnesNota[0]) + sizeof(ColumnesRegistre) / sizeof(ColumnesRegistre[0]));

// The gim columns that erasing the results empties, in this order.
const char *const ColumnesGimResultat[] = {
    "Masses", "Salt2", "Cinta", "Mans", "Corda", "Aro", "Pilota", "Total", "ClasMillor", "EquipCor", "EquipAro",
    "EquipPil", "EquipCin", "EquipMas", "EquipMan", "EquipTot", "EquipTotal", "Desempat", "RanEquip"};

QString llistaColumnesResultat()
{
    QStringList cols;
    for (const char *c : ColumnesNota)
        cols << QLatin1String(c);
    for (const char *c : ColumnesRegistre)
        cols << QLatin1String(c);
    return cols.join(QStringLiteral(", "));
}

AparellsCategoria llegirAparells(store::Database &db, const QString &taula, const QString &categoria, bool conjunt)
{
    QStringList cols;
    for (int x = 1; x <= 6; ++x)
        cols << (conjunt ? store::desColumn(x) : store::desIndividualColumn(x));
    const QList<QVariantList> rows =
        db.rows(QStringLiteral("select %1 from %2 where Categoria = ?").arg(cols.join(QStringLiteral(", ")), taula),
                {categoria});
    if (rows.isEmpty())
        return std::nullopt;
    std::array<bool, 6> fa{};
    for (int x = 0; x < 6; ++x) {
        const QVariant v = rows.first().value(x);
        fa[x] = !v.isNull() && !v.toString().isEmpty();
    }
    return fa;
}

// Each bib of the participants' list with the participant who holds it, as one text: her key
// (which tells apart participants who agree in every field) with the name, category, club and
// group the grid's rows carry.
QHash<int, QString> llegirTitulars(store::Database &db)
{
    QHash<int, QString> titulars;
    store::Query q = db.query(QStringLiteral("select Dorsal, IdGim, Cognoms, Categoria, Club, Grup from gim where Dorsal is not null"));
    while (q.next()) {
        QString titular = q.text(1);
        for (int c = 2; c <= 5; ++c)
            titular += QChar(0x1f) + q.text(c);
        titulars.insert(q.value(0).toInt(), titular);
    }
    return titulars;
}

// The exercises of the order of passage (bib and apparatus of each row), in one order.
QVector<QPair<int, int>> llegirExercicis(store::Database &db)
{
    QVector<QPair<int, int>> exercicis;
    store::Query q = db.query(QStringLiteral("select Num, Aparell from Rot order by Num, Aparell"));
    while (q.next())
        exercicis.append({q.value(0).toInt(), q.value(1).toInt()});
    return exercicis;
}

// Whether every bib the grid writes and every bib of the order of passage it replaces stands for
// the participant it stood for when the grid was loaded (or still for nobody).
bool mateixosTitulars(store::Database &db, const ModelOrdrePas &model)
{
    const QHash<int, QString> &abans = *model.titulars();
    const QHash<int, QString> ara = llegirTitulars(db);
    QSet<int> dorsals;
    for (const FilaOrdre &f : model.files())
        if (f.esCompetidor())
            dorsals.insert(f.numValor());
    store::Query q = db.query(QStringLiteral("select distinct Num from Rot where Num is not null"));
    while (q.next())
        dorsals.insert(q.value(0).toInt());
    for (int d : std::as_const(dorsals))
        if (abans.value(d) != ara.value(d))
            return false;
    return true;
}

QVariant textONull(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

}  // namespace

const QString &CondicioAmbResultat()
{
    static const QString condicio = [] {
        // A box left empty is Null or an empty text (as some files and the phones' refused marks
        // leave it): neither is a mark. Every term is true or false, never Null, so that the
        // condition can be negated.
        QStringList termes;
        for (const char *c : ColumnesNota)
            termes << QStringLiteral("([%1] is not null and len(trim([%1])) > 0)").arg(QLatin1String(c));
        termes << QStringLiteral("(NoPuntuar is not null and NoPuntuar <> 0)")
               << QStringLiteral("(Control is not null and Control = 1)");
        return QLatin1Char('(') + termes.join(QStringLiteral(" or ")) + QLatin1Char(')');
    }();
    return condicio;
}

AparellsCategoria aparellsCategoria(store::Database &db, const QString &fitxerGeneral, const QString &categoria,
                                    bool conjunt)
{
    AparellsCategoria fa = llegirAparells(db, QStringLiteral("AparellsConjunts"), categoria, conjunt);
    if (fa || fitxerGeneral.isEmpty())
        return fa;
    store::Database general = store::Database::open(fitxerGeneral);
    return llegirAparells(general, QStringLiteral("Categoria"), categoria, conjunt);
}

void CarregarOrdrePas(store::Database &db, ModelOrdrePas &model)
{
    QVector<FilaOrdre> files;
    // The rows and the participants their bibs stand for, read as one state of the file.
    store::Transaction lectura(db, false);
    const QHash<int, QString> titulars = llegirTitulars(db);
    const QVector<QPair<int, int>> exercicis = llegirExercicis(db);
    {
        // Read from the table itself unless its indexes were found whole: a row an index lost would
        // be missing from the grid, and the save would take its exercise away.
        store::Query q = db.query(QStringLiteral(
            "select OrdrePas, Num, Nom, Club, Categoria, Grup, Aparell, Rotacio, Conjunt, Subdivisio from %1 "
            "order by Subdivisio, OrdrePas, rowid").arg(store::taulaSencera(db, QStringLiteral("Rot"))));
        int llistada = 0;
        while (q.next()) {
            const int sub = q.value(9).toInt();
            if (sub != llistada) {
                if (sub != 0) {
                    FilaOrdre capcalera;
                    capcalera.nom = textCapcalera(sub, model.idioma());
                    files.append(capcalera);
                }
                llistada = sub;
            }
            const int aparell = q.value(6).toInt();
            if (aparell < 1 || aparell > 6)
                continue;
            FilaOrdre f;
            f.ordrePas = q.text(0);
            f.num = q.text(1);
            f.nom = q.text(2);
            f.club = q.text(3);
            f.categoria = q.text(4);
            f.grup = q.text(5);
            f.aparell = aparell;
            f.rotacio = q.text(7);
            f.conjunt = q.value(8).toInt() == 0 ? QStringLiteral("0") : QStringLiteral("1");
            files.append(f);
        }
    }
    lectura.commit();
    model.setFiles(files);
    model.setTitulars(titulars, exercicis);
}

SubdivisionsRot OmplirSubdivisions(store::Database &db)
{
    SubdivisionsRot r;
    QSet<int> usades;
    bool buida = true;
    // Read from the table itself unless its indexes were found whole: a subdivision an index lost
    // would be offered as free.
    store::Transaction lectura(db, false);
    {
        store::Query q =
            db.query(QStringLiteral("select Subdivisio from %1 group by Subdivisio").arg(store::taulaSencera(db, QStringLiteral("Rot"))));
        while (q.next()) {
            buida = false;
            usades.insert(q.value(0).toInt());
        }
    }
    lectura.commit();
    for (int n = 1; n <= MaxSubdivisions; ++n) {
        if (!buida && usades.contains(n))
            ++r.numSubdivisions;
        else
            r.lliures.append(n);
    }
    return r;
}

int llegirCombiApa(store::Database &db)
{
    const QVariant v = db.scalar(QStringLiteral("select CombiApa from Dades order by rowid"));
    if (v.isNull() || v.toInt() == 0)
        return 0;
    return v.toInt() == 2 ? 2 : 4;
}

void gravarCombiApa(store::Database &db, int combinacio)
{
    db.execute(QStringLiteral("update Dades set CombiApa = ? where rowid = (select min(rowid) from Dades)"),
               {combinacio});
}

Afegiment afegirCompetidor(store::Database &db, ModelOrdrePas &model, const QString &txNum,
                           const OpcionsOrganitzador &opcions)
{
    Afegiment r;
    if (txNum.isEmpty())
        return r;
    r.resultat = ResultatAfegir::NoExisteix;
    bool ok = false;
    const int dorsal = txNum.trimmed().toInt(&ok);
    if (!ok)
        return r;
    const QList<QVariantList> rows = db.rows(
        QStringLiteral("select Dorsal, Cognoms, Club, Categoria, Grup, Conjunt from gim where Dorsal = ?"), {dorsal});
    if (rows.isEmpty())
        return r;
    const QVariantList &g = rows.first();
    r.cognoms = g.value(1).toString();
    const QString categoria = g.value(3).toString();
    const bool conjunt = g.value(5).toInt() != 0;
    r.categoria = categoria;
    r.conjunt = conjunt;

    r.resultat = ResultatAfegir::SenseAparells;
    AparellsCategoria aparells;
    try {
        aparells = aparellsCategoria(db, opcions.fitxerGeneral, categoria, conjunt);
    } catch (const store::StoreError &) {
        return r;
    }
    const bool primera = model.comptarNum(dorsal) == 0;
    r.aparell = BuscarGimnasta(model.files(), model.filaActual(), txNum, categoria, opcions.combinacio, aparells,
                               &model.claus(), primera);
    if (r.aparell == 0)
        return r;

    FilaOrdre f;
    f.num = QString::number(dorsal);
    f.nom = r.cognoms;
    f.club = g.value(2).toString();
    f.categoria = categoria;
    f.grup = g.value(4).toString();
    f.aparell = r.aparell;
    f.conjunt = conjunt ? QStringLiteral("1") : QStringLiteral("0");
    r.fila = model.inserirFila();
    // The competitor's first row is its rotation 1; otherwise its rows are numbered again.
    if (primera)
        f.rotacio = QStringLiteral("1");
    model.setFila(r.fila, f);
    if (!primera)
        model.CambiarRotacio(dorsal);
    r.resultat = ResultatAfegir::Afegit;
    return r;
}

int comptarAmbResultats(store::Database &db)
{
    return db.scalar(QStringLiteral("select count(distinct Num) from Rot where %1").arg(CondicioAmbResultat())).toInt();
}

void EsborrarResultats(store::Database &db)
{
    for (const char *col : ColumnesGimResultat)
        db.execute(QStringLiteral("update gim set %1 = Null").arg(QLatin1String(col)));
}

ResultatGravar GravarOrdrePas(store::Database &db, const ModelOrdrePas &model, bool esborrarResultats,
                              const std::function<void(store::Database &db, qint64 clau)> &exercicisNous)
{
    ResultatGravar r;
    store::Transaction tx(db);
    if (model.titulars() && !mateixosTitulars(db, model)) {
        r.participantsCanviats = true;
        return r;
    }
    if (model.exercicis() && *model.exercicis() != llegirExercicis(db)) {
        r.ordreCanviat = true;
        return r;
    }
    QSet<QPair<int, int>> abans;
    if (exercicisNous)
        for (const QPair<int, int> &e : llegirExercicis(db))
            abans.insert(e);
    if (esborrarResultats) {
        db.execute(QStringLiteral("delete from Rot"));
        EsborrarResultats(db);
        scoring::oblidarTotesLesCorreccions(db);
    } else {
        // An exercise that holds no mark is written again empty: it loses nothing.
        db.execute(QStringLiteral("delete from Rot where not %1").arg(CondicioAmbResultat()));
    }

    // The exercises with results that stay, by bib and apparatus (the first found first). Rot is
    // read, here and for the numbering below, from the table itself unless its indexes were found
    // whole: a row an index lost would keep its old number beside the new ones.
    struct AmbResultats {
        qint64 rowid = 0;
        QVariantList valors;
        bool pres = false;
    };
    QVector<AmbResultats> ambResultats;
    QHash<QPair<int, int>, QVector<int>> perClau;
    {
        store::Query q = db.query(QStringLiteral("select rowid, Num, Aparell, %1 from %2 order by OrdrePas, rowid")
                                      .arg(llistaColumnesResultat(), store::taulaSencera(db, QStringLiteral("Rot"))));
        while (q.next()) {
            AmbResultats a;
            a.rowid = q.value(0).toLongLong();
            for (int i = 0; i < NumColumnesResultat; ++i)
                a.valors << q.value(3 + i);
            perClau[{q.value(1).toInt(), q.value(2).toInt()}].append(ambResultats.size());
            ambResultats.append(a);
        }
    }

    const QString base = QStringLiteral("Subdivisio, Rotacio, Aparell, OrdrePas, Num, Nom, Club, Categoria, Grup, Conjunt");
    const QString inserirSense =
        QStringLiteral("insert into Rot (%1, Control) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)").arg(base);
    QString marques = QStringLiteral("?");
    for (int i = 1; i < NumColumnesResultat; ++i)
        marques += QStringLiteral(", ?");
    const QString inserirAmb = QStringLiteral("insert into Rot (%1, %2) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, %3)")
                                   .arg(base, llistaColumnesResultat(), marques);

    // The passage follows the subdivisions: a subdivision's rows are numbered after those of every
    // lower one, in grid order within it, wherever the grid shows its header.
    const QVector<int> subdivisions = model.subdivisions();
    QVector<int> ordre(model.rowCount());
    std::iota(ordre.begin(), ordre.end(), 0);
    std::stable_sort(ordre.begin(), ordre.end(),
                     [&subdivisions](int a, int b) { return subdivisions.at(a) < subdivisions.at(b); });
    QSet<QPair<int, int>> escrites;
    int comptador = 0;
    for (const int row : std::as_const(ordre)) {
        const FilaOrdre &f = model.fila(row);
        if (!f.esCompetidor() || f.aparell < 1 || f.aparell > 6)
            continue;
        const QPair<int, int> clau{f.numValor(), f.aparell};
        // Rot keeps one row per bib and apparatus: a later grid row of the same exercise is left
        // out (the consistency check would delete it the same way).
        if (escrites.contains(clau)) {
            ++r.duplicatsOmesos;
            continue;
        }
        escrites.insert(clau);
        QVariantList v{subdivisions.at(row),
                       f.rotacio.isEmpty() ? QVariant() : QVariant(f.rotacioValor()),
                       f.aparell,
                       ++comptador,
                       clau.first,
                       textONull(f.nom),
                       textONull(f.club),
                       textONull(f.categoria),
                       textONull(f.grup),
                       QVariant(f.conjunt != QLatin1String("0") && !f.conjunt.isEmpty())};
        const auto it = perClau.find(clau);
        if (it != perClau.end() && !it->isEmpty()) {
            AmbResultats &a = ambResultats[it->takeFirst()];
            db.execute(QStringLiteral("delete from Rot where rowid = ?"), {a.rowid});
            a.pres = true;
            v << a.valors;
            db.execute(inserirAmb, v);
            ++r.ambMarques;
        } else {
            db.execute(inserirSense, v);
        }
        ++r.escrites;
    }

    // Exercises with results that left the grid keep their subdivision and rotation, after the
    // grid's rows of their subdivision.
    bool fora = false;
    for (const AmbResultats &a : ambResultats) {
        if (a.pres)
            continue;
        db.execute(QStringLiteral("update Rot set OrdrePas = ? where rowid = ?"), {++comptador, a.rowid});
        ++r.renumerades;
        fora = true;
    }
    if (fora) {
        // Row ids read in this transaction, which holds the file.
        const QList<QVariantList> files =
            db.rows(QStringLiteral("select rowid, OrdrePas from %1 order by Subdivisio, OrdrePas, rowid")
                        .arg(store::taulaSencera(db, QStringLiteral("Rot"))));
        int n = 0;
        for (const QVariantList &f : files)
            if (f.value(1).toInt() != ++n || f.value(1).isNull())
                db.execute(QStringLiteral("update Rot set OrdrePas = ? where rowid = ?"), {n, f.value(0)});
    }
    // The scorers' record goes with the exercises the order of passage no longer holds; an
    // exercise written again keeps it (a box a scorer emptied stays empty at the next fetch of the
    // phones' marks).
    if (!esborrarResultats)
        scoring::oblidarCorreccionsSenseExercici(db);
    // The participants given an exercise they had not: what was owed them there is owed again.
    if (exercicisNous) {
        QSet<qint64> claus;
        for (const QPair<int, int> &e : std::as_const(escrites))
            if (!abans.contains(e))
                if (const qint64 clau = scoring::clauDelDorsal(db, e.first); clau != 0)
                    claus.insert(clau);
        QList<qint64> ordenades(claus.begin(), claus.end());
        std::sort(ordenades.begin(), ordenades.end());
        for (const qint64 clau : std::as_const(ordenades))
            exercicisNous(db, clau);
    }
    tx.commit();
    return r;
}

}  // namespace passage_order
