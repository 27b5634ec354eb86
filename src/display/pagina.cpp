/*
 * Builds a ranking page in memory: it selects the rows, orders them, cuts them for the podium and
 * turns marks and places into display text. construirPagina splits the work in two: individual
 * views let the database sort the rows, while the team view computes its scores in memory, merges
 * members into one row per club and sorts by itself. Both then build a list of mark and rank pairs
 * parallel to the rows, which filesPodi uses for the cut and posarLlocs for places and colours.
 * The two lists must keep the same order and length throughout.
 */
#include "pagina.h"

#include <QHash>
#include <QVariant>
#include <algorithm>

#include "common/apparatus.h"
#include "common/messages.h"
#include "display/llocs.h"
#include "ranking/seleccio.h"
#include "store/database.h"
#include "teams/classificacioequips.h"
#include "teams/modelequips.h"
#include "teams/passadafinestres.h"
#include "store/jetfunctions.h"

namespace display {

namespace {

// The numeric value of a stored mark or team value (a comma or a point as decimal separator).
double valorNota(const QString &v)
{
    // Only the leading number is read, so trailing text does no harm: \"1.-\" is read as \"1.\"
    // and gives 1. Text with no number, or with two separators, gives 0.
    QString t = v.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    int fi = 0;
    while (fi < t.size() && (t[fi].isDigit() || t[fi] == QLatin1Char('.') ||
                             (fi == 0 && (t[fi] == QLatin1Char('-') || t[fi] == QLatin1Char('+')))))
        ++fi;
    return t.left(fi).toDouble();
}

// The colour follows the place text, not the rank: \" 2.-\" gives 2, while \" 4.-\" and an empty
// text give 0. Rows of a tie left without text on a normal page are therefore not coloured.
int colorDelLloc(const QString &lloc)
{
    const int n = int(valorNota(lloc));
    return n >= 1 && n <= 3 ? n : 0;
}

// The rank as the page orders it: as text while the marks have changed since the last ranking,
// by its number otherwise (Null first either way).
struct ClauRang {
    bool nul = true;
    QString text;
    double numero = 0;
};

ClauRang clauRang(const QVariant &v)
{
    ClauRang c;
    // Null is kept apart because its text and number would look the same as those of an empty
    // rank.
    c.nul = v.isNull();
    c.text = v.toString();
    c.numero = valorNota(c.text);
    return c;
}

int compararRang(const ClauRang &a, const ClauRang &b, bool comText)
{
    if (a.nul != b.nul)
        return a.nul ? -1 : 1;
    if (a.nul)
        return 0;
    if (comText)
        return store::jetCompare(a.text, b.text);
    return a.numero < b.numero ? -1 : a.numero > b.numero ? 1 : 0;
}

// The rows of the podium page: the rows of places 1 to 3, and the rows that follow tied with the
// last of them in every ordering key, as the database's TOP keeps them.
template<typename Igual>
int filesPodi(const QVector<FilaLloc> &llocs, bool desempat, int total, Igual igual)
{
    // tallPodi knows only marks and ranks, so its cut can fall among rows that are equal in the
    // remaining ordering keys too; the loop below takes those in.
    const int n = tallPodi(llocs, desempat);
    if (n <= 0)
        return 0;
    // The comparison is with the last row of the cut, by index. With a cut of 3, if rows 3 and 4
    // (from 0) equal row 2 and row 5 differs, the result is 5. Rows must already be sorted, as the
    // scan stops at the first difference.
    int fi = n;
    while (fi < total && igual(n - 1, fi))
        ++fi;
    return fi;
}

void posarLlocs(Pagina &p, const QVector<FilaLloc> &llocs, bool desempat, bool podi)
{
    const QStringList textos = textosRang(llocs, desempat, podi);
    for (int i = 0; i < p.files.size(); ++i) {
        // value() gives an empty text if the list is shorter than the page.
        p.files[i].lloc = textos.value(i);
        p.files[i].color = colorDelLloc(p.files[i].lloc);
    }
}

// The rows come from participants, so a club turns up once for each member that passes the team
// test. Its first such member supplies the mark and the rank; later ones can only fill in a
// missing federation.
Pagina paginaEquips(store::Database &db, const OpcionsPagina &o, const common::FiltreSeleccio &base)
{
    const QString totes = common::MissatgeOr(9, o.idioma, QStringLiteral("(Totes)"));
    // The entry for every category becomes no category at all. It is recognised by its text in the
    // language of the options, so both must come from the same language.
    const std::optional<QString> categoria =
        o.categoria == totes ? std::nullopt : std::optional<QString>(o.categoria);
    teams::ModelEquips model;
    // The teams' values and their clubs are read in one transaction: a bib another computer gives to
    // someone else meanwhile never joins one participant's values to another's club.
    QVector<qint64> ids;
    QVector<QPair<QString, QString>> clubFed;
    {
        store::Transaction lectura(db, false);
        teams::passadaMarcadorEnMemoria(db, o.equips, categoria, base, model);

        // The club and federation as the file spells them, in the model's row order (rowid).
        for (const QVariantList &r : db.rows(QStringLiteral("Select rowid, Club, Fed from gim not indexed where ") + base.sql()
                                                 + QStringLiteral(" order by rowid"),
                                             base.values())) {
            ids << r.value(0).toLongLong();
            clubFed.push_back({r.value(1).toString(), r.value(2).toString()});
        }
        lectura.commit();
    }
    // Cursor into ids and clubFed. Both this list and the model run in rising rowid, so it only
    // moves forward and the two are joined in one pass.
    int k = 0;

    struct Equip {
        QString club, fed;
        QVariant nota, rang;
        ClauRang clau;
        QString textNota;  // nota's text, compared by the sort
    };
    QVector<Equip> equips;
    QHash<QString, int> vist;
    for (const teams::FilaEquip &f : std::as_const(model.files)) {
        if (!teams::filaRanquingEquips(model, f, o.equips.consulta))
            continue;
        while (k < ids.size() && ids[k] < f.rowid)
            ++k;
        // A model row whose rowid is not in the list gets an empty club and federation instead of
        // its neighbour's.
        const QPair<QString, QString> cf = k < ids.size() && ids[k] == f.rowid ? clubFed[k] : QPair<QString, QString>();
        // One row per club, whatever federation codes its members carry (a member inscribed without
        // one has none): the row's federation, which names its flag, is the first one a member has.
        const QString clau = store::jetClau(cf.first);
        // The hash stores positions, not pointers, because the vector may move its elements as it
        // grows.
        if (const auto it = vist.constFind(clau); it != vist.cend()) {
            Equip &e = equips[*it];
            if (e.fed.trimmed().isEmpty())
                e.fed = cf.second;
            continue;
        }
        const QVariant nota = model.text(f.valor[teams::ClasMillor]);
        const teams::Valor vr = f.valor[teams::RanEquip];
        // A missing rank must become a null QVariant, not a text, for clauRang to see it as null
        // and sort it first.
        const QVariant rang = vr == teams::Nul ? QVariant() : QVariant(model.text(vr));
        vist.insert(clau, int(equips.size()));
        equips.push_back({cf.first, cf.second, nota, rang, clauRang(rang), nota.toString()});
    }
    const bool comText = o.resultatsCanviats;
    // Falling mark, then rising rank, then club name. The mark is compared as text, and its sign
    // is turned to put the higher one first. The podium cut uses this same function, so sorting
    // and cutting agree on what a tie is.
    const auto compara = [comText](const Equip &a, const Equip &b) {
        const int n = store::jetCompare(a.textNota, b.textNota);
        if (n != 0)
            return -n;
        const int r = compararRang(a.clau, b.clau, comText);
        if (r != 0)
            return r;
        return store::jetCompare(a.club, b.club);
    };
    std::stable_sort(equips.begin(), equips.end(),
                     [&](const Equip &a, const Equip &b) { return compara(a, b) < 0; });

    // Filled only after the sort, so that index i means the same club in both lists.
    QVector<FilaLloc> llocs;
    for (const Equip &e : std::as_const(equips))
        llocs << FilaLloc{e.nota, e.rang};
    int n = int(equips.size());
    if (o.podi && n > 0) {
        // The lambda reads the whole sorted vector, so the resizing has to wait until the count is
        // known.
        n = filesPodi(llocs, o.desempat, n, [&](int a, int b) { return compara(equips[a], equips[b]) == 0; });
        equips.resize(n);
        llocs.resize(n);
    }
    Pagina p;
    p.vista = VistaEquips;
    for (const Equip &e : std::as_const(equips)) {
        FilaPagina f;
        f.nom = e.club;
        f.club = e.club;
        f.bandera = e.fed;
        f.equip = e.fed;
        f.nota = textNotaLlistat(e.nota.toString());
        p.files << f;
    }
    posarLlocs(p, llocs, o.desempat, o.podi);
    return p;
}

// Both queries return the same eight columns in the same positions, which the reading loop relies
// on: 5 is the mark, 6 the total and 7 the rank. Without an apparatus the mark is the total
// itself, so that column is selected twice.
Pagina paginaIndividual(store::Database &db, const OpcionsPagina &o, const common::FiltreSeleccio &f)
{
    const QString c = o.mostrarFed ? QStringLiteral("fed") : QStringLiteral("club");
    const QString a = columnaNotaVista(o.vista);
    const QString r = columnaRangVista(o.vista);
    // The rank is ordered as text or by its number under the same flag that compararRang takes, so
    // that the database and the podium cut treat ranks alike.
    const QString rang = o.resultatsCanviats ? r : QStringLiteral("val(%1)").arg(r);
    QString sql;
    // Column names cannot be bound as parameters, so they are put into the text; the values of the
    // filter are bound when the query runs.
    if (esVistaAparell(o.vista))
        sql = QStringLiteral("select dorsal,cognoms,%1,club,categoria,%2,total,%3 from gim not indexed where %4 order by %2 desc,%5, "
                             "total desc,cognoms")
                  .arg(c, a, r, f.sql(), rang);
    else
        sql = QStringLiteral("select dorsal,cognoms,%1,club,categoria,Total,total,RanTot from gim not indexed where %2 order by "
                             "total desc,%3,cognoms")
                  .arg(c, f.sql(), o.resultatsCanviats ? QStringLiteral("RanTot") : QStringLiteral("val(RanTot)"));
    struct Fila {
        FilaPagina f;
        QVariant nota, total, rang;
        ClauRang clau;
    };
    QVector<Fila> files;
    store::Query q = db.query(sql, f.values());
    while (q.next()) {
        Fila x;
        x.f.dorsal = q.value(0).toInt();
        x.f.nom = q.text(1);
        x.f.equip = q.text(2);
        x.f.bandera = x.f.equip;
        x.f.club = q.text(3);
        x.f.categoria = q.text(4);
        x.nota = q.value(5);
        x.total = q.value(6);
        x.rang = q.value(7);
        x.clau = clauRang(x.rang);
        x.f.nota = textNotaLlistat(x.nota.toString());
        files.push_back(std::move(x));
    }
    QVector<FilaLloc> llocs;
    llocs.reserve(files.size());
    for (const Fila &x : std::as_const(files))
        llocs << FilaLloc{x.nota, x.rang};
    int n = int(files.size());
    if (o.podi && n > 0) {
        const bool comText = o.resultatsCanviats;
        const bool aparell = esVistaAparell(o.vista);
        // Repeats the keys of the order by clause above: mark, rank, total for an apparatus, and
        // name. A change to the ordering of either query has to be made here too, or the podium
        // would cut ties in a different way.
        n = filesPodi(llocs, o.desempat, n, [&](int i, int j) {
            const Fila &x = files[i], &y = files[j];
            return store::jetCompare(x.nota.toString(), y.nota.toString()) == 0 &&
                   compararRang(x.clau, y.clau, comText) == 0 &&
                   (!aparell || store::jetCompare(x.total.toString(), y.total.toString()) == 0) &&
                   store::jetCompare(x.f.nom, y.f.nom) == 0;
        });
        files.resize(n);
        llocs.resize(n);
    }
    Pagina p;
    p.vista = o.vista;
    p.files.reserve(files.size());
    // The texts are moved out, which leaves the local rows spent; the marks and ranks still needed
    // are already in llocs.
    for (Fila &x : files)
        p.files << std::move(x.f);
    posarLlocs(p, llocs, o.desempat, o.podi);
    return p;
}

}  // namespace

QString columnaNotaVista(int vista)
{
    if (vista == VistaEquips)
        return QStringLiteral("ClasMillor");
    // Views 3 to 8 map to apparatus 1 to 6, hence the - 2; a number outside the known views falls
    // back to the total.
    if (esVistaAparell(vista))
        return common::apparatusColumn(vista - 2);
    return QStringLiteral("Total");
}

QString columnaRangVista(int vista)
{
    if (vista == VistaEquips)
        return QStringLiteral("RanEquip");
    if (esVistaAparell(vista))
        return QStringLiteral("Ran") + common::apparatusSuffix(vista - 2);
    return QStringLiteral("RanTot");
}

QString textNotaLlistat(const QString &v)
{
    // Tested first, so \"00.000\", an empty text and a text without a number all become \"0\".
    if (valorNota(v) == 0)
        return QStringLiteral("0");
    // The fourth character is taken to be the separator and is written as a point, whatever it
    // was: \"012,500\" gives \"12\" + \".\" + \"500\". With no leading zero, \"112.500\" keeps its
    // three digits.
    if (v.size() == 7) {
        const QString resta = v.mid(4);
        if (v.startsWith(QLatin1String("00")))
            return v.mid(2, 1) + QLatin1Char('.') + resta;
        if (v.startsWith(QLatin1Char('0')))
            return v.mid(1, 2) + QLatin1Char('.') + resta;
        if (v.startsWith(QLatin1String(" 0")))
            return v.mid(2, 1) + QLatin1Char('.') + resta;
        return v.left(3) + QLatin1Char('.') + resta;
    }
    // Only the first character is dropped, be it a zero or a space before one: \" 0.700\" gives
    // \"0.700\". The separator is kept as stored.
    if (v.size() == 6 && v.trimmed().startsWith(QLatin1Char('0')))
        return v.mid(1);
    return v;
}

// Rows without a mark for the view are left out here by the null test on its column. Groups are
// turned off for teams whatever the option says.
common::FiltreSeleccio seleccioPagina(const OpcionsPagina &o)
{
    common::CondicioSeleccio condicio;
    if (o.vista == VistaEquips)
        condicio = teams::condicioEquips(o.equips.consulta);
    else
        condicio.sql = QStringLiteral("Isnull(%1) = false").arg(columnaNotaVista(o.vista));
    const bool conjunts = o.vista == VistaEquips ? false : o.conjunts;
    return ranking::construirSeleccio(o.categoria, o.membresGrup, common::MissatgeOr(10, o.idioma, QStringLiteral("(Tots)")),
                                      conjunts, condicio, o.idioma);
}

Pagina construirPagina(store::Database &db, const OpcionsPagina &o)
{
    if (o.vista == VistaEquips) {
        // The team condition is tested on the scores computed in memory, not on the stored ones.
        const common::FiltreSeleccio base = ranking::construirSeleccio(
            o.categoria, o.membresGrup, common::MissatgeOr(10, o.idioma, QStringLiteral("(Tots)")), false, {}, o.idioma);
        return paginaEquips(db, o, base);
    }
    return paginaIndividual(db, o, seleccioPagina(o));
}

}  // namespace display
