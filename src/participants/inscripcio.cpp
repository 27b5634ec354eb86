/*
 * Enters people picked from the registry into a competition file as gymnasts, a group, judges or
 * coaches, and words the outcome. inscriure chooses the path by type, and each path checks for
 * duplicates and inserts inside a transaction. Individuals, judges and coaches get one transaction
 * per person, so a failure costs that person alone, while a group and its members stand or fall
 * together. The gymnast paths share the bib and passage counters and a cache of registry
 * categories, both living for one call. Outcomes gather in a Resultat, which resum turns into
 * text; refus is a separate check of the options that inscriure does not run itself.
 */
#include "participants/inscripcio.h"

#include <QHash>
#include <optional>

#include "common/causaerror.h"
#include "common/messages.h"
#include "registry/edats.h"
#include "scoring/identitat.h"
#include "store/database.h"
#include "store/escripturaexacta.h"

namespace participants::inscripcio {

namespace {

// The position is the apparatus number minus one: index 2, "Pil", is Aparell 3 in Rot and column
// ApaPil in Conjunts. The flag columns of ColumnesCategoria follow the same order, so reordering
// one means reordering all.
const char *const Sufixos[6] = {"Cor", "Aro", "Pil", "Mas", "Cin", "Man"};
// Positions count: 0 is the category, 1-6 the group flags, 7-12 the individual flags, 13-18 the
// totals. aparellsDe reads by these offsets and afegirAparellsCategoria inserts the row with 19
// placeholders, so a column added or moved here must be followed there.
const char *const ColumnesCategoria =
    "Categoria, DesCor, DesAro, DesPil, DesMas, DesCin, DesMan, DesCorI, DesAroI, DesPilI, DesMasI, DesCinI, DesManI, "
    "TotCor, TotAro, TotPil, TotMas, TotCin, TotMan";

// Text that is empty or only blanks is stored as NULL, and anything else is stored trimmed, so a
// column never holds an empty string through this path.
QVariant nullSiBuitInscripcio(const QString &text)
{
    const QString t = text.trimmed();
    return t.isEmpty() ? QVariant() : QVariant(t);
}

QString msg(int codi, int idioma)
{
    return common::MissatgeOBuit(codi, idioma);
}

// The registry's row of a category (the 19 columns in the order of ColumnesCategoria), read once
// per category and press.
class CategoriesRegistre {
public:
    explicit CategoriesRegistre(store::Database &general) : m_general(general) {}

    std::optional<QVariantList> fila(const QString &categoria)
    {
        // The cache ignores case and outer blanks: " Junior" and "junior" share one entry, filled
        // by whichever spelling was asked first.
        const QString clau = categoria.trimmed().toLower();
        if (auto it = m_files.constFind(clau); it != m_files.constEnd())
            return *it;
        // Stays nullopt for a blank category, for one the registry lacks and for a failed read
        // alike; callers cannot tell these apart.
        std::optional<QVariantList> r;
        if (!categoria.trimmed().isEmpty()) {
            try {
                const QList<QVariantList> files = m_general.rows(
                    QStringLiteral("select %1 from Categoria where Categoria = ?").arg(QLatin1String(ColumnesCategoria)),
                    {categoria.trimmed()});
                if (!files.isEmpty())
                    r = files.first();
            } catch (const store::StoreError &) {
            }
        }
        // Misses are cached too, so a category that was not found or could not be read is not
        // asked for again during the same press.
        m_files.insert(clau, r);
        return r;
    }

private:
    store::Database &m_general;
    QHash<QString, std::optional<QVariantList>> m_files;
};

// The apparatus a participant performs: from the category's individual (columns 7-12) or group
// (columns 1-6) flags, or the apparatus chosen by hand. nullopt when the category is not in the
// registry.
std::optional<std::array<bool, 6>> aparellsDe(const Opcions &o, CategoriesRegistre &cats, const QString &categoria,
                                              bool conjunt)
{
    // Without an order of passage the answer is six times false, not nullopt: no exercises are
    // written and the category is not reported as missing from the registry.
    if (!o.ordrePas)
        return std::array<bool, 6>{};
    if (!o.aparellsCategoria)
        return o.aparells;
    const std::optional<QVariantList> f = cats.fila(categoria);
    if (!f)
        return std::nullopt;
    std::array<bool, 6> r{};
    // A flag counts as set when its text is not empty, whatever the text is. For k = 2 a group
    // reads column 3 (DesPil) and an individual column 9 (DesPilI).
    for (int k = 0; k < 6; ++k)
        r[k] = !f->value((conjunt ? 1 : 7) + k).toString().isEmpty();
    return r;
}

// The chooser is optional and may ask the user, so callers run this before opening their
// transaction. An empty answer, or one longer than 60 characters, is dropped whole in favour of
// the person's own name cut to 60; the long answer itself is not shortened.
QString nomDe(const Persona &p, const Nomenador &nomenar)
{
    const QString n = nomenar ? nomenar(p) : QString();
    if (n.isEmpty() || n.size() > 60)
        return p.nom.left(60);
    return n;
}

// The next number of a column: one above the counter kept in memory and above every number the
// file holds now (another computer may have added rows since the press began).
qint64 seguent(store::Database &db, const QString &sql, qint64 comptador)
{
    // Must run inside the write transaction for the number to be still free when it is used. With
    // the counter at 12 and 15 in the file the result is 16; with the counter at 20 it is 21; an
    // empty table gives NULL, read as 0, so the counter decides.
    const QVariant v = db.scalar(sql);
    const qint64 fitxer = v.isNull() ? 0 : v.toLongLong();
    return qMax(comptador, fitxer) + 1;
}

// The reads a write makes to place a newcomer name gim and Rot read from the tables themselves
// unless their indexes were found whole: an index that lost an entry would hide a participant
// already in, or the highest bib or place of passage, and the newcomer would take it again.
QString gimSencera(store::Database &db)
{
    return store::taulaSencera(db, QStringLiteral("gim"));
}
QString rotSencera(store::Database &db)
{
    return store::taulaSencera(db, QStringLiteral("Rot"));
}

// The highest bib taken: carried by a participant or under a row of the order of passage (a row
// left without its participant must not pass to a newcomer).
QString maxDorsalOcupat(store::Database &db)
{
    // The outer max ignores NULL, so one empty table does not hide the other's highest number;
    // only when neither has any is the result NULL, which seguent takes as 0.
    return QStringLiteral("select max(d) from (select max(Dorsal) as d from %1 union all select max(Num) from %2)")
        .arg(gimSencera(db), rotSencera(db));
}
QString maxOrdrePas(store::Database &db)
{
    return QStringLiteral("select max(OrdrePas) from %1").arg(rotSencera(db));
}

// The last numbers given out. Starting from 9 and 0, an empty competition hands out bib 10 and
// place 1 first. They are moved forward only after a commit, so a failed write uses up no numbers.
struct Comptadors {
    qint64 dorsal = 9;
    qint64 ordre = 0;
};

// Writes one exercise in the order of passage. aparell is 1 to 6, num is the bib that ties the row
// to its participant, and the caller's transaction covers it, so the exercise cannot remain
// without the participant's row.
void inserirRot(store::Database &db, int rotacio, const QString &nom, const QString &categoria, const QString &club,
                const QString &institucio, qint64 num, int aparell, qint64 ordre, bool conjunt)
{
    db.execute(QStringLiteral("insert into Rot (Rotacio, Nom, Categoria, Club, Institucio, Num, Aparell, OrdrePas, Conjunt, "
                              "Subdivisio) values (?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"),
               {rotacio, nullSiBuitInscripcio(nom), nullSiBuitInscripcio(categoria), nullSiBuitInscripcio(club), nullSiBuitInscripcio(institucio), num, aparell,
                ordre, conjunt});
}

// The category's apparatus, copied from the registry when the competition has none yet: the
// rankings and their printouts read which apparatus a category performs from this row.
void afegirAparellsCategoria(store::Database &db, CategoriesRegistre &cats, const QString &categoria)
{
    // An existing row is left untouched, so apparatus already held by the competition win over the
    // registry's.
    if (categoria.isEmpty() ||
        db.scalar(QStringLiteral("select count(*) from AparellsConjunts where Categoria = ?"), {categoria}).toLongLong() > 0)
        return;
    // When the apparatus came from the category this is answered from the cache; with apparatus
    // chosen by hand, or no order of passage, it may be the first registry read for the category.
    // If the registry has no row, nothing is inserted and the participant is still stored.
    if (const std::optional<QVariantList> f = cats.fila(categoria)) {
        QVariantList valors = *f;
        // The registry's own spelling is replaced by the one written in the participant's row, so
        // that both tables hold the same text for lookups by equality.
        valors[0] = categoria;
        db.execute(QStringLiteral("insert into AparellsConjunts (%1) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                  "?, ?, ?, ?)")
                       .arg(QLatin1String(ColumnesCategoria)),
                   valors);
    }
}

void afegirCategoriaSenseRegistre(Resultat &r, const QString &categoria)
{
    // Many gymnasts may share the missing category; it is listed once so that resum prints one
    // line for it.
    if (!r.categoriesSenseRegistre.contains(categoria))
        r.categoriesSenseRegistre << categoria;
}

// Enters the gymnasts one by one, each with her participant row, her category's apparatus and her
// exercises in a single transaction. The loop goes on after a failure, which is noted under her
// name.
void individuals(store::Database &db, CategoriesRegistre &cats, const QList<Persona> &seleccio, const Opcions &o,
                 const Nomenador &nomenar, Comptadors &c, Resultat &r)
{
    for (const Persona &p : seleccio) {
        const QString nom = nomDe(p, nomenar);
        const QString categoria = (o.segonaCategoria ? p.categoria2 : p.categoria).trimmed();
        // A club given in the options overrides the person's own for the Club column, while the
        // institution keeps her own club in either case.
        const QString club = !o.club.trimmed().isEmpty() ? o.club.trimmed() : p.club.trimmed();
        const QString institucio = p.club.trimmed();
        const std::optional<std::array<bool, 6>> aparells = aparellsDe(o, cats, categoria, false);
        try {
            // Whether she is in the competition already is read inside the write that enters her:
            // another computer entering her meanwhile is seen, and she is not entered twice.
            store::Transaction tx(db);
            // A licence, when she has one, is the sole test: a namesake already entered does not
            // stop her. Without a licence the name decides. Someone selected twice is found on the
            // second pass, because her first row is already committed, and is counted as present.
            const QVariant present =
                p.licencia != 0 ? db.scalar(QStringLiteral("select count(*) from %1 where Licencia = ?").arg(gimSencera(db)), {p.licencia})
                                : db.scalar(QStringLiteral("select count(*) from %1 where Cognoms = ?").arg(gimSencera(db)), {nom});
            if (present.toLongLong() > 0) {
                ++r.presents;
                // Nothing has been written yet, so the transaction ends here without a commit.
                continue;
            }
            // She is entered all the same, only without exercises, and resum reports the category.
            if (!aparells)
                afegirCategoriaSenseRegistre(r, categoria);
            const qint64 dorsal = seguent(db, maxDorsalOcupat(db), c.dorsal);
            const QDate naixement = registry::llegirData(p.dataneix);
            db.execute(QStringLiteral("insert into gim (Cognoms, Licencia, Dataneix, Categoria, Club, Institucio, Fed, Dorsal, "
                                      "NoEquip) values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       {nom, p.licencia != 0 ? QVariant(p.licencia) : QVariant(),
                        naixement.isValid() ? QVariant(naixement) : QVariant(), nullSiBuitInscripcio(categoria), nullSiBuitInscripcio(club),
                        nullSiBuitInscripcio(institucio), nullSiBuitInscripcio(p.fed), dorsal, o.noEquip});
            afegirAparellsCategoria(db, cats, categoria);
            // Works on a copy, so that an error halfway through the exercises leaves the shared
            // counter where it was.
            qint64 ordre = c.ordre;
            int rotacio = 0;
            if (aparells) {
                for (int k = 0; k < 6; ++k) {
                    // Rotations number only the apparatus performed, without gaps. With k = 1 and
                    // k = 3 set and an empty Rot, the rows are rotation 1, apparatus 2, place 1
                    // and rotation 2, apparatus 4, place 2.
                    if (!(*aparells)[k])
                        continue;
                    ordre = seguent(db, maxOrdrePas(db), ordre);
                    inserirRot(db, ++rotacio, nom, categoria, club, institucio, dorsal, k + 1, ordre, false);
                }
            }
            tx.commit();
            // Reached only when the commit did not throw; the counters and the tallies therefore
            // describe rows that are really in the file.
            c.dorsal = dorsal;
            c.ordre = ordre;
            ++r.inscrits;
            if (rotacio > 0)
                r.exercicisCreats = true;
            // A stored individual turns 2 into 0, just as a stored group turns 1 into 0 in grup;
            // other values pass through unchanged.
            if (r.tipusParticipants == 2)
                r.tipusParticipants = 0;
        } catch (const store::StoreError &e) {
            r.fallades << nom + QStringLiteral(": ") + common::causaErrorBaseDades(e, o.idioma);
        }
    }
}

// Enters the whole selection as one group. Group row, exercises and members share one transaction,
// so an error at any member undoes the group as well.
void grup(store::Database &db, CategoriesRegistre &cats, const QList<Persona> &seleccio, const Opcions &o,
          const Nomenador &nomenar, Comptadors &c, Resultat &r)
{
    // The group is named after the club in the options. The name is cut to 60 characters, but the
    // Club column and the exercises receive the club uncut.
    const QString nom = o.club.left(60);
    const QString categoria = o.categoriaConjunt.trimmed();
    try {
        // An early look, so that the user is not asked for members' names when the group is
        // already in. It does not replace the check inside the transaction, since another computer
        // may enter the group while the chooser is open.
        if (db.scalar(QStringLiteral("select count(*) from gim where Cognoms = ?"), {nom}).toLongLong() > 0) {
            r.conjuntPresent = true;
            return;
        }
    } catch (const store::StoreError &e) {
        r.fallades << nom + QStringLiteral(": ") + common::causaErrorBaseDades(e, o.idioma);
        return;
    }
    // Every member's name is settled before the file is locked: the chooser may ask. Whether the
    // group is in already is read again inside the write.
    QStringList noms;
    for (const Persona &p : seleccio)
        noms << nomDe(p, nomenar);
    // The group's institution and federation come from the last person selected. With an empty
    // selection a default Persona stands in, and the group is stored without members.
    const Persona darrera = seleccio.isEmpty() ? Persona() : seleccio.last();
    const std::optional<std::array<bool, 6>> aparells = aparellsDe(o, cats, categoria, true);
    try {
        store::Transaction tx(db);
        if (db.scalar(QStringLiteral("select count(*) from %1 where Cognoms = ?").arg(gimSencera(db)), {nom}).toLongLong() > 0) {
            r.conjuntPresent = true;
            return;
        }
        if (!aparells)
            afegirCategoriaSenseRegistre(r, categoria);
        const qint64 dorsal = seguent(db, maxDorsalOcupat(db), c.dorsal);
        // A group row carries no licence or date of birth; Conjunt set to true marks it as a
        // group.
        db.execute(QStringLiteral("insert into gim (Cognoms, Categoria, Club, Institucio, Fed, Dorsal, Conjunt) "
                                  "values (?, ?, ?, ?, ?, ?, ?)"),
                   {nom, nullSiBuitInscripcio(categoria), nullSiBuitInscripcio(o.club), nullSiBuitInscripcio(darrera.club), nullSiBuitInscripcio(darrera.fed),
                    dorsal, true});
        afegirAparellsCategoria(db, cats, categoria);
        // Marks the apparatus whose exercise is written in this call; these become the Apa flags
        // of the members below.
        std::array<bool, 6> membre{};
        qint64 ordre = c.ordre;
        bool exercicis = false;
        if (aparells) {
            int rotacio = 0;
            for (int k = 0; k < 6; ++k) {
                if (!(*aparells)[k])
                    continue;
                // The rotation advances before the check for an existing row, so the later
                // exercises keep their position even when one is skipped. If the second of three
                // apparatus is already there, the new rows carry rotations 1 and 3.
                ++rotacio;
                exercicis = true;
                if (db.scalar(QStringLiteral("select count(*) from %1 where Nom = ? and Aparell = ?").arg(rotSencera(db)), {nom, k + 1})
                        .toLongLong() > 0)
                    continue;
                membre[k] = true;
                ordre = seguent(db, maxOrdrePas(db), ordre);
                inserirRot(db, rotacio, nom, categoria, o.club, darrera.club, dorsal, k + 1, ordre, true);
            }
        }
        // The members: one row each, under the group's name and with its key, with the apparatus of
        // its exercises; rows under the name with another key (or none) are another group's.
        const qint64 clau = scoring::clauDelDorsal(db, dorsal);
        // Runs after the group's insert because the rows need the key the file gave it. noms was
        // filled in the same order as seleccio, so index i means the same person in both.
        for (int i = 0; i < seleccio.size(); ++i) {
            const Persona &p = seleccio.at(i);
            // Conjunts is searched with the licence as text, the same form the insert below
            // stores. The search is limited to this group's key, so a person may also belong to
            // another group.
            const QList<QVariantList> trobat =
                p.licencia != 0
                    ? db.rows(QStringLiteral("select rowid from Conjunts where IdGim = ? and Licencia = ?"),
                              {clau, QString::number(p.licencia)})
                    : db.rows(QStringLiteral("select rowid from Conjunts where IdGim = ? and Nom = ?"), {clau, noms.at(i)});
            // This catches a person selected twice: the second pass finds the row just inserted
            // and updates it instead of adding another.
            if (!trobat.isEmpty()) {
                // Flags are only switched on, never off, so apparatus already marked on the row
                // survive.
                for (int k = 0; k < 6; ++k)
                    if (membre[k])
                        db.execute(QStringLiteral("update Conjunts set Apa%1 = true where rowid = ?").arg(QLatin1String(Sufixos[k])),
                                   {trobat.first().value(0)});
                continue;
            }
            QVariantList valors{nom, nullSiBuitInscripcio(noms.at(i)), p.licencia != 0 ? QVariant(QString::number(p.licencia)) : QVariant(),
                                nullSiBuitInscripcio(p.categoria)};
            // The six flags must be appended in the order of the Apa columns in the insert, with
            // the key last, to match its eleven placeholders.
            for (int k = 0; k < 6; ++k)
                valors << membre[k];
            valors << clau;
            db.execute(QStringLiteral("insert into Conjunts (Conjunt, Nom, Licencia, Categoria, ApaCor, ApaAro, ApaPil, ApaMas, "
                                      "ApaCin, ApaMan, IdGim) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       valors);
        }
        tx.commit();
        c.dorsal = dorsal;
        c.ordre = ordre;
        r.conjuntInscrit = true;
        ++r.inscrits;
        r.exercicisCreats = r.exercicisCreats || exercicis;
        if (r.tipusParticipants == 1)
            r.tipusParticipants = 0;
    } catch (const store::StoreError &e) {
        r.fallades << nom + QStringLiteral(": ") + common::causaErrorBaseDades(e, o.idioma);
    }
}

// Judges are recognised by name alone, so two judges with the same name cannot both be entered
// this way. The Club column receives the person's federacio, not her club.
void jutges(store::Database &db, const QList<Persona> &seleccio, const Nomenador &nomenar, const Opcions &o, Resultat &r)
{
    for (const Persona &p : seleccio) {
        const QString nom = nomDe(p, nomenar);
        try {
            store::Transaction tx(db);
            if (db.scalar(QStringLiteral("select count(*) from Jutges where Nom = ?"), {nom}).toLongLong() > 0) {
                ++r.presents;
                continue;
            }
            db.execute(QStringLiteral("insert into Jutges (Nom, Club, Fed) values (?, ?, ?)"),
                       {nom, nullSiBuitInscripcio(p.federacio), nullSiBuitInscripcio(p.fed)});
            tx.commit();
            ++r.inscrits;
        } catch (const store::StoreError &e) {
            r.fallades << nom + QStringLiteral(": ") + common::causaErrorBaseDades(e, o.idioma);
        }
    }
}

// Coaches are recognised by name even when they have a licence; the licence is only stored.
void entrenadors(store::Database &db, store::Database &general, const QList<Persona> &seleccio, const Nomenador &nomenar,
                 const Opcions &o, Resultat &r)
{
    for (const Persona &p : seleccio) {
        const QString nom = nomDe(p, nomenar);
        QString federacio;
        try {
            // The federation's full name is looked up by its abbreviation before the competition
            // is locked. The lowest rowid wins if several share the abbreviation. An unknown
            // abbreviation or a failed read leaves the name empty, stored as NULL, and the coach
            // is still entered.
            if (!p.fed.trimmed().isEmpty())
                federacio = general.scalar(QStringLiteral("select Federacio from Federacio where abre = ? order by rowid"),
                                           {p.fed.trimmed()})
                                .toString()
                                .trimmed();
        } catch (const store::StoreError &) {
        }
        try {
            store::Transaction tx(db);
            if (db.scalar(QStringLiteral("select count(*) from Entrenador where Entrenador = ?"), {nom}).toLongLong() > 0) {
                ++r.presents;
                continue;
            }
            db.execute(QStringLiteral("insert into Entrenador (Licencia, Entrenador, Equip, Fed, Federacio) values (?, ?, ?, ?, ?)"),
                       {p.licencia != 0 ? QVariant(p.licencia) : QVariant(), nom, nullSiBuitInscripcio(p.club), nullSiBuitInscripcio(p.fed),
                        nullSiBuitInscripcio(federacio)});
            tx.commit();
            ++r.inscrits;
        } catch (const store::StoreError &e) {
            r.fallades << nom + QStringLiteral(": ") + common::causaErrorBaseDades(e, o.idioma);
        }
    }
}

}  // namespace

// Returns 0 when the options can be carried out, otherwise the number for the first obstacle
// found, in the order tested. Only gymnasts are examined. Apparatus chosen by hand need at least
// one ticked, whether or not an order of passage is wanted.
int refus(const Opcions &o)
{
    if (o.tipus != Gimnastes)
        return 0;
    const bool capAparell = std::none_of(o.aparells.begin(), o.aparells.end(), [](bool b) { return b; });
    if (!o.aparellsCategoria && capAparell)
        return 278;
    if (!o.conjunt) {
        // For individuals the club is required only while clubHabilitat is set; without a club in
        // the options, each keeps her own.
        if (o.clubHabilitat && o.club.isEmpty())
            return 117;
        return 0;
    }
    // A group cannot do without it, because the club becomes the group's name in grup.
    if (o.club.isEmpty())
        return 980;
    if (o.categoriaConjunt.isEmpty())
        return 115;
    return 0;
}

// Errors of the competition file during the writes do not leave this call as StoreError; they come
// back as texts in fallades, so the caller has to look at the result. tipusParticipants comes back
// in the result, possibly changed to 0.
Resultat inscriure(store::Database &competicio, store::Database &general, const QList<Persona> &seleccio,
                   const Opcions &o, const Nomenador &nomenar, int tipusParticipants)
{
    Resultat r;
    r.tipusParticipants = tipusParticipants;
    if (o.tipus == Jutges) {
        jutges(competicio, seleccio, nomenar, o, r);
        return r;
    }
    if (o.tipus == Entrenadors) {
        entrenadors(competicio, general, seleccio, nomenar, o, r);
        return r;
    }
    if (o.tipus != Gimnastes)
        return r;
    Comptadors c;
    // These reads only give the counters a start: an empty table keeps 9 or 0, while a highest bib
    // of 3 makes the next one 4. A failure here can be ignored because seguent reads the highest
    // numbers again inside each write.
    try {
        const QVariant dorsal = competicio.scalar(QStringLiteral("select max(Dorsal) from gim"));
        const QVariant ordre = competicio.scalar(QStringLiteral("select max(OrdrePas) from Rot"));
        c.dorsal = dorsal.isNull() ? 9 : dorsal.toLongLong();
        c.ordre = ordre.isNull() ? 0 : ordre.toLongLong();
    } catch (const store::StoreError &) {
    }
    // Created per call, so a category corrected in the registry is seen at the next press.
    CategoriesRegistre cats(general);
    if (o.conjunt)
        grup(competicio, cats, seleccio, o, nomenar, c, r);
    else
        individuals(competicio, cats, seleccio, o, nomenar, c, r);
    return r;
}

// The singular is used for exactly one; zero takes the plural. Any type other than judges and
// coaches is worded as gymnasts.
QString nomTipus(int tipus, int idioma, qint64 quants)
{
    const bool un = quants == 1;
    switch (tipus) {
    case Jutges: return msg(un ? 144 : 194, idioma);
    case Entrenadors: return msg(un ? 145 : 270, idioma);
    default: return msg(un ? 143 : 130, idioma);
    }
}

// Builds the message from the result alone, without touching the files. A group gets a sentence
// about itself, and the other cases get counts; failures and unknown categories follow for both.
Missatge resum(const Resultat &r, const Opcions &o, int idioma)
{
    Missatge m;
    m.titol = msg(103, idioma) + QLatin1Char(' ') + msg(551, idioma) + QLatin1Char(' ') + msg(63, idioma);
    QString text;
    auto afegir = [&text](const QString &linia) {
        // Starts a new line only when the text does not already end in one, so no blank line
        // appears after the count, which ends in a line feed.
        if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n')))
            text += QLatin1Char('\n');
        text += linia;
    };
    if (o.tipus == Gimnastes && o.conjunt) {
        // When the group failed, neither branch applies and the text begins with the failure
        // itself.
        if (r.conjuntPresent)
            afegir(msg(555, idioma) + QLatin1Char(' ') + msg(980, idioma).toLower() + QLatin1Char(' ') + o.club
                   + QLatin1Char(' ') + msg(556, idioma));
        else if (r.conjuntInscrit)
            afegir(msg(554, idioma) + QLatin1Char(' ') + msg(980, idioma) + QLatin1Char(' ') + o.club + QLatin1Char('.'));
    } else {
        // The count written, a tab and a line feed, and the count of those already present.
        text = msg(554, idioma) + QLatin1Char(' ') + QString::number(r.inscrits) + QLatin1Char(' ')
               + nomTipus(o.tipus, idioma, r.inscrits).toLower() + QLatin1Char('.') + QStringLiteral("\t\n");
        // The count of those entered is printed even when it is 0, but this sentence is left out
        // when nobody was already present.
        if (r.presents > 0)
            text += msg(555, idioma) + QLatin1Char(' ') + QString::number(r.presents) + QLatin1Char(' ')
                    + nomTipus(o.tipus, idioma, r.presents).toLower() + QLatin1Char(' ') + msg(556, idioma);
    }
    // What could not be done is said, never passed over.
    for (const QString &f : r.fallades)
        afegir(msg(555, idioma) + QLatin1Char(' ') + f);
    // A gymnast without a category also lands in this list, since a blank one is never found;
    // message 8 is then shown in place of the empty name.
    for (const QString &cat : r.categoriesSenseRegistre)
        afegir(msg(115, idioma) + QLatin1Char(' ') + (cat.isEmpty() ? msg(8, idioma) : cat) + QStringLiteral(": ")
               + msg(1100, idioma));
    m.text = text;
    return m;
}

}  // namespace participants::inscripcio
