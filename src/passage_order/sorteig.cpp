/*
 * Draws the participants of gim at random into an order of passage and lays the result in the
 * grid. PlanificarSorteig reads sizes and groups and settles how many subdivisions there will be;
 * Sorteig takes that plan with the same options and turns it into a flat list of steps (open a
 * subdivision, add a bib); aplicarSorteig replays the steps on the model in order. Chance enters
 * through a FontAleatoria handed in by the caller, so a fixed seed repeats a draw over unchanged
 * data. The competition file is only read here: the grid reaches Rot when GravarOrdrePas saves it.
 */
#include "passage_order/sorteig.h"

#include <QDateTime>
#include <QHash>
#include <algorithm>
#include <QRandomGenerator64>
#include <memory>

#include "common/messages.h"
#include "passage_order/subdivisions.h"
#include "store/database.h"
#include "store/escripturaexacta.h"
#include "store/jetfunctions.h"

namespace passage_order {

namespace {

// A quotient rounded up to a whole number.
int ambExces(int dividend, int divisor)
{
    // A zero divisor is a real case: no groups, or no groups per subdivision, and the caller then
    // reads 0 as no subdivisions.
    if (divisor <= 0)
        return 0;
    // 50 over 4 gives (50 + 3) / 4 = 13, and 48 over 4 stays 12.
    return (dividend + divisor - 1) / divisor;
}

QString columnaDe(Agrupament a)
{
    return campAgrupament(a);
}

// The plural word of a grouping: teams, categories, groups.
int codiPlural(Agrupament a)
{
    switch (a) {
    case Agrupament::Categoria: return 99;
    case Agrupament::Grup: return 305;
    default: return 353;
    }
}

}  // namespace

// Gives whole numbers from 1 to n, both included. For n of 1 or less the answer is 1 and the
// generator does not advance.
FontAleatoria fontAleatoria(quint64 llavor)
{
    // Held by shared pointer because the returned function can be copied: the copies go on with
    // one sequence instead of each repeating it from the same point.
    auto generador = std::make_shared<QRandomGenerator64>(llavor);
    return [generador](int n) { return n <= 1 ? 1 : 1 + int(generador->bounded(quint64(n))); };
}

FontAleatoria fontDelRellotge()
{
    return fontAleatoria(quint64(QDateTime::currentMSecsSinceEpoch()));
}

// A random order of 1 ... n with each number once, made by drawing again whenever a number is out
// of range or already taken. With n = 3 and draws 2, 2, 3, 1 the result is 2, 3, 1. The source
// must sooner or later give every number of the range, or the loop does not end; with n = 0 it is
// not called at all.
QVector<int> passada(int n, const FontAleatoria &font)
{
    QVector<int> ordre;
    ordre.reserve(n);
    // One place more than n, so that the numbers drawn index it directly from 1.
    QVector<bool> tret(n + 1, false);
    while (ordre.size() < n) {
        const int k = font(n);
        if (k < 1 || k > n || tret[k])
            continue;
        tret[k] = true;
        ordre.append(k);
    }
    return ordre;
}

// The column name goes straight into the SQL text of the queries here, so it must stay one of
// these fixed names. The empty text for no grouping is what valorsAgrupament tests before it
// builds a query.
QString campAgrupament(Agrupament a)
{
    switch (a) {
    case Agrupament::Club: return QStringLiteral("Club");
    case Agrupament::Categoria: return QStringLiteral("categoria");
    case Agrupament::Grup: return QStringLiteral("grup");
    default: return QString();
    }
}

// Works out the draw's figures without drawing the participants: the groups in their order with
// their sizes, then subdivisions and their size corrected to what the file holds, then the
// summary. A random order of groups is already fixed here, so Sorteig must be given this same plan
// for the result to match what the summary announced.
PlaSorteig PlanificarSorteig(store::Database &db, const OpcionsSorteig &o, const FontAleatoria &font)
{
    PlaSorteig p;
    p.subdivisions = o.subdivisions;
    p.grupsPerSubdivisio = o.grupsPerSubdivisio;
    p.camp = columnaDe(o.agrupament);
    const bool agrupat = o.agrupament != Agrupament::Cap;
    const QString col = p.camp;
    store::Transaction tx(db, false);
    // The participants are counted and grouped from gim itself unless its indexes were found whole:
    // one an index lost would be left out of the draw, and of the order of passage saved from it.
    const QString gim = store::taulaSencera(db, QStringLiteral("gim"));
    // Used only with a grouping; without one the column name is empty and this text is never run.
    const QString mida = QStringLiteral("select count(*) from %1 where %2 = ?").arg(gim, col);

    if (agrupat) {
        // Each group's size, counted by the file in one pass (a value is looked up by itself when
        // it stands apart).
        const QList<QVariantList> valors =
            db.rows(QStringLiteral("select %1, count(*) from %2 where %1 <> '' group by %1").arg(col, gim));
        QHash<QString, int> mides;
        for (const QVariantList &v : valors)
            mides.insert(v.value(0).toString(), v.value(1).toInt());
        // The hash matches texts exactly while the file's "=" may take two spellings as one, so a
        // value of the given order that is spelled differently from the grouped rows is counted by
        // its own query.
        const auto midaDe = [&](const QString &valor) {
            const auto it = mides.constFind(valor);
            return it != mides.constEnd() ? *it : db.scalar(mida, {valor}).toInt();
        };
        if (o.ordre == OrdreGrups::Aleatori) {
            for (int k : passada(valors.size(), font)) {
                const QString valor = valors.at(k - 1).value(0).toString();
                p.ordreGrups << valor;
                p.mides << midaDe(valor);
            }
        } else if (o.ordre == OrdreGrups::Ascendent || o.ordre == OrdreGrups::Descendent) {
            store::Query q = db.query(QStringLiteral("select %1 from %2 order by %1 %3")
                                          .arg(col, gim, o.ordre == OrdreGrups::Ascendent ? QStringLiteral("asc")
                                                                                          : QStringLiteral("desc")));
            QString anterior;
            bool primer = true;
            // Texts the file takes as one (a club typed in another case) are one group, as the
            // draw's selection of its members by "= ?" has them.
            while (q.next()) {
                const QString valor = q.text(0);
                // The rows come sorted, so a group starts where the value differs from the row
                // before. Its size starts at 0 and the next condition counts this same row: Alba,
                // ALBA, Bosc gives Alba with 2 and Bosc with 1.
                if (!valor.isEmpty() && (primer || store::jetCompare(valor, anterior) != 0)) {
                    p.ordreGrups << valor;
                    p.mides << 0;
                }
                if (!valor.isEmpty() && !p.mides.isEmpty() && store::jetCompare(valor, p.ordreGrups.last()) == 0)
                    ++p.mides.last();
                anterior = valor;
                primer = false;
            }
        } else {
            // A given order with no values cancels the plan: it returns with anulat set and
            // without a summary.
            if (o.predefinit.isEmpty()) {
                p.anulat = true;
                return p;
            }
            for (const QString &valor : o.predefinit) {
                p.ordreGrups << valor;
                p.mides << midaDe(valor);
                // Only the groups listed count towards the total, which is why the count over the
                // whole of gim further down is skipped for a given order.
                p.totalGimnastes += p.mides.last();
            }
        }
        if (o.grupsSencers && !p.mides.isEmpty()) {
            p.midaMinima = *std::min_element(p.mides.begin(), p.mides.end());
            p.midaMaxima = *std::max_element(p.mides.begin(), p.mides.end());
        }
    }
    if (!(agrupat && o.ordre == OrdreGrups::Predefinit))
        p.totalGimnastes = db.scalar(QStringLiteral("select count(*) from %1").arg(gim)).toInt();

    const int numGrups = p.numGrups();
    // Subdivisions are filled by number of participants here, not by groups. 50 participants in 4
    // subdivisions give 13 each, and as 13 x 4 = 52 is not 50 the size is marked approximate. More
    // subdivisions than participants are cut to one per participant.
    if (!(agrupat && o.grupsSencers)) {
        int divisor = 1;
        if (p.subdivisions != 0) {
            if (p.subdivisions > p.totalGimnastes)
                p.subdivisions = p.totalGimnastes;
            // An empty competition leaves no subdivision to divide by.
            divisor = qMax(1, p.subdivisions);
        }
        p.gimnastesPerSubdivisio = ambExces(p.totalGimnastes, divisor);
        p.aproximat = p.gimnastesPerSubdivisio * divisor != p.totalGimnastes;
    } else {
        const int n = p.grupsPerSubdivisio;
        // Divided as double so that a remainder counts: 41 groups by 2 is 20.5, over the limit of
        // 20, where whole division would give 20 and let it through.
        if (n > 0 && double(numGrups) / n > MaxSubdivisions) {
            p.subdivisions = MaxSubdivisions;
            p.grupsPerSubdivisio = ambExces(numGrups, MaxSubdivisions);
        } else if (n > numGrups) {
            p.grupsPerSubdivisio = numGrups;
        }
        // The subdivisions are derived again from the groups in each, also after the limit was
        // applied: 45 groups by 2 become 3 per subdivision, and so 15 subdivisions, not 20. When
        // all the groups fit in one, the result is 0, which means no subdivisions.
        if (p.grupsPerSubdivisio != 1) {
            const int q = ambExces(numGrups, p.grupsPerSubdivisio);
            p.subdivisions = q <= 1 ? 0 : q;
        } else if (numGrups != 1) {
            p.subdivisions = numGrups;
        }
    }

    // The summary.
    const auto m = [&](int code) { return common::Missatge(code, o.idioma); };
    const QString blanc = QStringLiteral(" ");
    // Built from the plan's corrected figures rather than the options, so the user reads what the
    // draw will use.
    QString part1 = p.subdivisions != 0
                        ? m(379) + blanc + QString::number(p.subdivisions) + blanc + m(311).toLower()
                        : m(544) + blanc + m(319);
    const QString paraules = m(130).toLower() + QLatin1Char('/') + m(981).toLower();
    QString part2;
    if (agrupat && o.grupsSencers) {
        part2 = (p.subdivisions != 0 ? m(374) : m(373)) + blanc + QString::number(p.grupsPerSubdivisio) + blanc
                + m(codiPlural(o.agrupament)).toLower() + blanc + m(376) + blanc + QString::number(p.midaMinima);
        if (p.midaMaxima != p.midaMinima)
            part2 += blanc + m(377) + blanc + QString::number(p.midaMaxima);
        part2 += blanc + paraules;
    } else {
        part2 = m(370) + blanc + QString::number(p.gimnastesPerSubdivisio) + blanc + paraules;
        if (p.aproximat)
            part2 += blanc + m(371);
    }
    p.resum = part1 + QStringLiteral(". ") + part2 + QStringLiteral(", ") + m(380) + blanc
              + QString::number(p.totalGimnastes) + QLatin1Char('.');
    return p;
}

// Finds the groupings that cannot be offered because a participant with a surname has Null in that
// column, and gathers one warning for each. Rows without a surname do not count.
AvisosSorteig avisosSorteig(store::Database &db, int idioma)
{
    AvisosSorteig a;
    const Agrupament agrupaments[3] = {Agrupament::Club, Agrupament::Categoria, Agrupament::Grup};
    // Counted from gim itself unless its indexes were found whole: a grouping some participants
    // lack would be offered, and the draw by it would leave them out.
    store::Transaction lectura(db, false);
    const QString gim = store::taulaSencera(db, QStringLiteral("gim"));
    for (Agrupament ag : agrupaments) {
        const QString col = campAgrupament(ag);
        const int n = db.scalar(QStringLiteral("select count(*) from %1 where %2 is null and Cognoms is not null").arg(gim, col))
                          .toInt();
        if (n == 0)
            continue;
        // The enumerator's own value is the index, so the order of Agrupament and the readers of
        // this array must change together.
        a.desactivats[int(ag)] = true;
        a.text += common::Missatge(381, idioma) + QLatin1Char(' ') + common::Missatge(codiPlural(ag), idioma).toUpper()
                  + QStringLiteral(". ") + common::Missatge(373, idioma) + QLatin1Char(' ') + QString::number(n)
                  + QLatin1Char(' ') + common::Missatge(382, idioma);
        if (ag != Agrupament::Grup)
            a.text += QLatin1Char('\n');
    }
    lectura.commit();
    return a;
}

namespace {

// The bib as whole-number text, or an empty text when there is none; Sorteig adds no step for an
// empty one.
QString textDorsal(const QVariant &v)
{
    if (v.isNull() || v.toString().trimmed().isEmpty())
        return QString();
    return QString::number(static_cast<qint64>(store::jetVal(v.toString())));
}

}  // namespace

// Produces the steps only and touches no grid. The counter c runs over all the participants drawn,
// across groups, and b is the last position that belongs to the open subdivision.
QVector<PasSorteig> Sorteig(store::Database &db, const OpcionsSorteig &o, const PlaSorteig &pla,
                            const FontAleatoria &font)
{
    QVector<PasSorteig> passos;
    store::Transaction tx(db, false);
    const int subdivisions = pla.subdivisions;
    // With 50 participants and 4 subdivisions gps is 13, so when filling by number the headers
    // fall before positions 1, 14, 27 and 40.
    const int gps = subdivisions != 0 ? ambExces(pla.totalGimnastes, subdivisions) : 0;
    int b = gps;
    int c = 0;
    const auto capcalera = [&] { passos.append({PasSorteig::Capcalera, QString()}); };
    // The position was counted before this test, so a participant without a bib still takes up a
    // place in the subdivision.
    const auto afegir = [&](const QString &num) {
        if (!num.isEmpty())
            passos.append({PasSorteig::Afegir, num});
    };

    if (o.agrupament == Agrupament::Cap) {
        QStringList dorsals;
        store::Query q = db.query(QStringLiteral("select Dorsal from gim order by rowid"));
        while (q.next())
            dorsals << textDorsal(q.value(0));
        if (subdivisions > 0)
            capcalera();
        // The plan's total comes from an earlier read; the smaller number keeps every index drawn
        // inside the list just read.
        const int total = qMin<int>(pla.totalGimnastes, dorsals.size());
        for (int k : passada(total, font)) {
            ++c;
            if (subdivisions <= 1) {
                passos.append({PasSorteig::SenseSubdivisions, QString()});
            } else if (c == b + 1) {
                b += gps;
                capcalera();
            }
            afegir(dorsals.at(k - 1));
        }
        return passos;
    }

    // The fixed order by rowid matters: the draw picks positions, so the same seed gives the same
    // people only if the list comes in the same order.
    const QString membres =
        QStringLiteral("select Dorsal from %1 where %2 = ? order by rowid").arg(store::taulaSencera(db, QStringLiteral("gim")), pla.camp);
    int comptadorGrups = 1;
    bool obreEspai = true;
    for (const QString &valor : pla.ordreGrups) {
        QStringList dorsals;
        for (const QVariantList &r : db.rows(membres, {valor}))
            dorsals << textDorsal(r.value(0));
        const int mida = dorsals.size();
        bool primerDelGrup = true;
        for (int k : passada(mida, font)) {
            ++c;
            // Groups may be split: they only set the order, and the header falls wherever the
            // count is reached. With groups of 5 and 3 in 2 subdivisions gps is 4, so the fifth
            // member of the first group opens the second subdivision.
            if (!o.grupsSencers) {
                if (subdivisions <= 1) {
                    passos.append({PasSorteig::SenseSubdivisions, QString()});
                } else if (c == b + 1) {
                    b += gps;
                    capcalera();
                } else if (c == 1) {
                    capcalera();
                }
            } else if (subdivisions <= 1) {
                passos.append({PasSorteig::SenseSubdivisions, QString()});
            } else if (primerDelGrup && obreEspai) {
                // A group of several always opens its subdivision. A group of one does so only at
                // the very start or once c has passed b, so lone participants can share: with
                // sizes 1, 1 and 4, one group per subdivision, gps is 2, the second participant
                // stays under the first header and the group of four opens the next.
                if (mida > 1) {
                    capcalera();
                } else if (c == 1) {
                    capcalera();
                } else if (c > b) {
                    b += gps;
                    capcalera();
                }
            }
            primerDelGrup = false;
            afegir(dorsals.at(k - 1));
        }
        // Slots: every CbGrup groups the next group opens a subdivision.
        ++comptadorGrups;
        obreEspai = false;
        // With 2 groups per subdivision the counter goes to 2 after the first group, which opens
        // nothing, and to 3 after the second, which lets the third open one and starts again from
        // 1.
        if (comptadorGrups > pla.grupsPerSubdivisio) {
            obreEspai = true;
            comptadorGrups = 1;
        }
    }
    return passos;
}

// Replaces the grid's contents with the draw. The steps must run in order, because each competitor
// goes in after the current row and belongs to the last header above it.
void aplicarSorteig(store::Database &db, ModelOrdrePas &model, const QVector<PasSorteig> &passos,
                    const OpcionsOrganitzador &opcions)
{
    model.buidar();
    // One read transaction: the file is locked once, not once per competitor.
    store::Transaction tx(db, false);
    int numSubdivisions = 0;
    int seguent = 1;
    for (const PasSorteig &p : passos) {
        switch (p.tipus) {
        case PasSorteig::Capcalera:
            // Past the limit the header is dropped and the bibs that follow stay in the last
            // subdivision. The numbers given out never restart, even when numSubdivisions goes
            // back to 0.
            if (numSubdivisions < MaxSubdivisions && seguent <= MaxSubdivisions) {
                model.inserirCapcalera(seguent++);
                ++numSubdivisions;
            }
            break;
        case PasSorteig::SenseSubdivisions:
            numSubdivisions = 0;
            break;
        case PasSorteig::Afegir:
            // A bib that is unknown or has no apparatus left adds no row, and the draw goes on
            // with the next step.
            afegirCompetidor(db, model, p.num, opcions);
            break;
        }
    }
    tx.commit();
    // Leaves the first row current, as loading the grid does.
    model.setFilaActual(0);
}

// The values of a grouping in the file's order, from which an order of groups can be given to the
// draw. No grouping gives an empty list, and empty values are left out because they name no group.
QStringList valorsAgrupament(store::Database &db, Agrupament agrupament)
{
    QStringList out;
    const QString col = campAgrupament(agrupament);
    if (col.isEmpty())
        return out;
    // Every value, read from gim itself unless its indexes were found whole: a value left out of
    // the list would leave its participants out of a draw in the order given.
    store::Transaction lectura(db, false);
    {
        store::Query q =
            db.query(QStringLiteral("select %1 from %2 group by %1 order by %1").arg(col, store::taulaSencera(db, QStringLiteral("gim"))));
        while (q.next()) {
            const QString v = q.text(0);
            if (!v.isEmpty())
                out << v;
        }
    }
    lectura.commit();
    return out;
}

}  // namespace passage_order
