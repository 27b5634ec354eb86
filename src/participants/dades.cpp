#include "participants/dades.h"

#include <QDate>
#include <QDateTime>

#include "common/textnet.h"
#include "competition_window/llista.h"
#include "participants/placament.h"
#include "scoring/identitat.h"
#include "store/canvis.h"
#include "store/database.h"
#include "store/escripturaexacta.h"
#include "store/storeerror.h"
#include "store/jetfunctions.h"

namespace participants {

namespace {

QVariant nullSiBuit(const QString &s)
{
    return s.trimmed().isEmpty() ? QVariant() : QVariant(s.trimmed());
}

QString text(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

QVariant data(const QVariant &v)
{
    if (v.isNull())
        return {};
    QDate d = v.toDate();
    if (!d.isValid())
        d = v.toDateTime().date();
    return d.isValid() ? QVariant(d) : QVariant();
}

// A LIKE pattern (the database's wildcards: * ? # [) for a typed beginning: the typed characters
// stand for themselves (escaped with "\\"), followed by any run.
QString patro(const QString &inici)
{
    QString p;
    for (const QChar c : inici) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('#') ||
            c == QLatin1Char('['))
            p += QLatin1Char('\\');
        p += c;
    }
    return p + QLatin1Char('*');
}

}  // namespace

Participant llegir(store::Database &db, qint64 dorsal)
{
    Participant p;
    const QList<QVariantList> r = db.rows(
        QStringLiteral("select Dorsal, Cognoms, Categoria, Club, Institucio, Fed, Dataneix, Licencia, NoEquip, Conjunt, Total, "
                       "IdGim from gim where Dorsal = ?"),
        {dorsal});
    if (r.isEmpty())
        return p;
    const QVariantList &f = r.first();
    p.dorsal = f.value(0).toLongLong();
    p.nom = text(f.value(1));
    p.categoria = text(f.value(2));
    p.club = text(f.value(3));
    p.institucio = text(f.value(4));
    p.fed = text(f.value(5));
    p.dataneix = data(f.value(6));
    p.licencia = f.value(7).toLongLong();
    p.noEquip = f.value(8).toInt() != 0;
    p.conjunt = f.value(9).toInt() != 0;
    p.total = text(f.value(10)).trimmed();
    p.clau = f.value(11).toLongLong();
    return p;
}

bool nomRepetit(store::Database &db, const QString &nom, qint64 exceptClau)
{
    return db.scalar(QStringLiteral("select count(*) from gim where Cognoms = ? and (IdGim is null or IdGim <> ?)"), {nom, exceptClau})
               .toInt() > 0;
}

bool llicenciaRepetida(store::Database &db, qint64 licencia, qint64 exceptClau)
{
    return db.scalar(QStringLiteral("select count(*) from gim where Licencia = ? and (IdGim is null or IdGim <> ?)"),
                     {licencia, exceptClau})
               .toInt() > 0;
}

qint64 afegir(store::Database &db, const Participant &p, int desde, qint64 *clau)
{
    store::Transaction tx(db);
    // Another computer may have given her licence to someone since the form checked it.
    if (!p.conjunt && p.licencia != 0 && llicenciaRepetida(db, p.licencia, 0))
        return -1;
    const qint64 dorsal = competition_window::llista::dorsalLliure(db, desde);
    // The file gives her a key above every key given before (its counter never goes back): the one
    // row holding a key above them after the insert is hers, whatever bib she carries by then.
    const QString darreraClau = QStringLiteral(
        "select max(coalesce((select max(UltimaClauGim) from Dades), 0), coalesce((select max(IdGim) from gim), 0), "
        "coalesce((select max(IdGim) from Baixes), 0))");
    const qint64 abans = clau ? db.scalar(darreraClau).toLongLong() : 0;
    db.execute(QStringLiteral("insert into gim (Dorsal, Cognoms, Categoria, Club, Institucio, Fed, Dataneix, Licencia, NoEquip, "
                              "Conjunt) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {dorsal, p.nom.trimmed(), nullSiBuit(p.categoria), nullSiBuit(p.club), nullSiBuit(p.institucio),
                nullSiBuit(p.fed), p.conjunt ? QVariant() : data(p.dataneix),
                (p.conjunt || p.licencia == 0) ? QVariant() : QVariant(p.licencia), !p.conjunt && p.noEquip, p.conjunt});
    if (clau) {
        const QList<QVariantList> nova = db.rows(QStringLiteral("select IdGim from gim where IdGim > ?"), {abans});
        *clau = nova.size() == 1 ? nova.first().value(0).toLongLong() : 0;
    }
    tx.commit();
    return dorsal;
}

qint64 modificar(store::Database &db, const Participant &carregat, const Participant &ara)
{
    store::Transaction tx(db);
    // Her bib is read again, by her key, with the rows it writes: another computer may have given
    // hers to another participant (a namesake too), or moved hers, since the form read her.
    const std::optional<qint64> bib = scoring::dorsalDeLaClau(db, carregat.clau);
    if (!bib)
        return 0;
    const qint64 d = *bib;
    // Only what the form's user changed since it loaded her is written: each box against the value
    // it was filled with. A field another computer changed meanwhile and this form did not keeps
    // the other computer's value.
    const auto canviat = [](const QString &abans, const QString &ara) { return common::textNet(ara) != common::textNet(abans); };
    const QString nom = common::textNet(ara.nom);
    if (!carregat.conjunt && ara.licencia != carregat.licencia && ara.licencia != 0 &&
        llicenciaRepetida(db, ara.licencia, carregat.clau))
        return -1;
    if (canviat(carregat.nom, ara.nom)) {
        const QString nomAra = db.scalar(QStringLiteral("select Cognoms from gim where Dorsal = ?"), {d}).toString();
        db.execute(QStringLiteral("update gim set Cognoms = ? where Dorsal = ?"), {nom, d});
        store::executarSobreTotes(db, QStringLiteral("Rot"), QStringLiteral("Nom = ?"), {nom}, QStringLiteral("Num = ?"), {d});
        if (carregat.conjunt && !nomAra.isEmpty())
            competition_window::llista::seguirMembresDelGrup(db, d, nomAra, nom);
    }
    if (!carregat.conjunt) {
        if (data(ara.dataneix) != data(carregat.dataneix))
            db.execute(QStringLiteral("update gim set Dataneix = ? where Dorsal = ?"), {data(ara.dataneix), d});
        if (ara.licencia != carregat.licencia)
            db.execute(QStringLiteral("update gim set Licencia = ? where Dorsal = ?"),
                       {ara.licencia == 0 ? QVariant() : QVariant(ara.licencia), d});
        if (ara.noEquip != carregat.noEquip)
            db.execute(QStringLiteral("update gim set NoEquip = ? where Dorsal = ?"), {ara.noEquip, d});
    }
    struct Camp {
        const char *gim;
        QString abans, ara;
    };
    const Camp camps[4] = {{"Categoria", carregat.categoria, ara.categoria},
                           {"Club", carregat.club, ara.club},
                           {"Institucio", carregat.institucio, ara.institucio},
                           {"Fed", carregat.fed, ara.fed}};
    for (const Camp &c : camps) {
        if (!canviat(c.abans, c.ara))
            continue;
        const QString camp = QString::fromLatin1(c.gim);
        const QVariant valor = nullSiBuit(common::textNet(c.ara));
        db.execute(QStringLiteral("update gim set [%1] = ? where Dorsal = ?").arg(camp), {valor, d});
        if (camp != QLatin1String("Fed"))
            store::executarSobreTotes(db, QStringLiteral("Rot"), QStringLiteral("[%1] = ?").arg(camp), {valor}, QStringLiteral("Num = ?"),
                                      {d});
    }
    tx.commit();
    return d;
}

namespace {
// The member rows of the group whose key is `clau`: those with her key, and those without a key
// under `nom` (kept before groups had keys) when no other group bears the name.
const QString FilesDelGrup = QStringLiteral(
    "(IdGim = ? or (IdGim is null and Conjunt = ? and not exists (select 1 from gim where Conjunt <> 0 and "
    "Cognoms = ? and (IdGim is null or IdGim <> ?))))");
QVariantList filesDelGrup(qint64 clau, const QString &nom)
{
    return {clau, nom, nom, clau};
}
}

QList<Membre> llegirMembres(store::Database &db, qint64 clau, const QString &grup)
{
    QList<Membre> m;
    for (const QVariantList &r :
         db.rows(QStringLiteral("select Licencia, Nom, Categoria from Conjunts where %1 order by rowid").arg(FilesDelGrup), filesDelGrup(clau, grup)))
        m << Membre{text(r.value(0)), text(r.value(1)), text(r.value(2))};
    return m;
}

namespace {
// A member's cells as Conjunts stores them.
QVariantList cellesMembre(const Membre &m)
{
    return {nullSiBuit(m.licencia), m.nom.trimmed(), nullSiBuit(m.categoria)};
}
}  // namespace

bool gravarMembres(store::Database &db, qint64 clau, const QList<Membre> &carregats, const QList<Membre> &membres)
{
    store::Transaction tx(db);
    const QList<QVariantList> grup =
        db.rows(QStringLiteral("select Cognoms from gim where IdGim = ? and Conjunt <> 0"), {clau});
    if (clau == 0 || grup.isEmpty())
        return false;
    const QString nom = text(grup.first().value(0));
    // The group's rows as the file holds them now.
    struct Fila {
        qint64 rowid;
        QVariantList celles;
        bool presa = false;
    };
    QList<Fila> files;
    for (const QVariantList &r : db.rows(
             QStringLiteral("select rowid, Licencia, Nom, Categoria from Conjunts where %1 order by rowid").arg(FilesDelGrup),
             filesDelGrup(clau, nom)))
        files << Fila{r.value(0).toLongLong(), r.mid(1)};
    // The row that holds a member: the one with the same cells, else the one with the same licence
    // (the same name when it has none); each row answers for one member only.
    const auto trobar = [&files](const QVariantList &m) -> Fila * {
        for (Fila &f : files)
            if (!f.presa && store::mateixValor(f.celles.value(0), m.value(0)) &&
                store::mateixValor(f.celles.value(1), m.value(1)) && store::mateixValor(f.celles.value(2), m.value(2)))
                return &f;
        const QString llicencia = text(m.value(0)), nomMembre = text(m.value(1));
        for (Fila &f : files) {
            if (f.presa)
                continue;
            const bool mateix = !llicencia.isEmpty() ? text(f.celles.value(0)) == llicencia
                                                     : (text(f.celles.value(0)).isEmpty() &&
                                                        store::jetCompare(text(f.celles.value(1)), nomMembre) == 0);
            if (mateix)
                return &f;
        }
        return nullptr;
    };
    QList<QVariantList> abans;
    for (const Membre &m : carregats)
        abans << cellesMembre(m);
    QList<store::FilaGraella> ara;
    for (const Membre &m : membres)
        if (!m.nom.trimmed().isEmpty())
            ara << store::FilaGraella{m.origen, cellesMembre(m)};
    const QStringList columnes{QStringLiteral("Licencia"), QStringLiteral("Nom"), QStringLiteral("Categoria")};
    // Changed and added members first (a member taken out and typed again keeps its row), then the
    // removed ones.
    for (const store::CanviFila &c : store::canvisDeGraella(abans, ara)) {
        Fila *f = trobar(c.treta || c.origen >= 0 ? c.carregada : c.ara);
        if (c.treta) {
            if (f)
                db.execute(QStringLiteral("delete from Conjunts where rowid = ?"), {f->rowid});
            continue;
        }
        if (f) {
            f->presa = true;
            // A member added here that the file holds already takes the cells typed here.
            store::escriureCanvis(db, QStringLiteral("Conjunts"), QStringLiteral("rowid = ?"), {f->rowid},
                                  store::campsEditats(columnes, c.origen >= 0 ? c.carregada : f->celles, c.ara));
            continue;
        }
        db.execute(QStringLiteral("insert into Conjunts (Conjunt, Licencia, Nom, Categoria, ApaCor, ApaAro, ApaPil, ApaMas, ApaCin, "
                                  "ApaMan, IdGim) values (?, ?, ?, ?, false, false, false, false, false, false, ?)"),
                   QVariantList{nom} + c.ara + QVariantList{clau});
    }
    // Rows kept under her name from before groups had keys are hers from now on.
    db.execute(QStringLiteral("update Conjunts set IdGim = ? where IdGim is null and %1").arg(FilesDelGrup), QVariantList{clau} + filesDelGrup(clau, nom));
    tx.commit();
    return true;
}

FitxaRegistre buscarLlicencia(store::Database &general, qint64 licencia)
{
    FitxaRegistre f;
    const std::optional<competition_window::llista::FitxaRegistre> r = competition_window::llista::buscarLlicencia(general, licencia);
    if (!r)
        return f;
    f.trobada = true;
    f.nom = r->nom;
    f.categoria = r->categoria;
    f.club = r->club;
    f.fed = r->fed;
    f.dataneix = data(r->dataneix);
    return f;
}

int aparellsCategoria(store::Database &db, store::Database &general, const QString &categoria)
{
    const QString cat = categoria.trimmed();
    if (cat.isEmpty() || db.scalar(QStringLiteral("select count(*) from gim where Categoria = ?"), {cat}).toInt() > 0)
        return 0;
    static const char *const columnes =
        "Categoria, DesCor, DesAro, DesPil, DesMas, DesCin, DesMan, DesCorI, DesAroI, DesPilI, DesMasI, DesCinI, DesManI, "
        "TotCor, TotAro, TotPil, TotMas, TotCin, TotMan";
    const QList<QVariantList> r =
        general.rows(QStringLiteral("select %1 from Categoria where Categoria = ?").arg(QLatin1String(columnes)), {cat});
    if (r.isEmpty())
        return -1;
    // Read inside the write that adds them: the category's apparatus another computer added
    // meanwhile are not added again.
    store::Transaction tx(db);
    if (db.scalar(QStringLiteral("select count(*) from AparellsConjunts where Categoria = ?"), {cat}).toInt() > 0)
        return 0;
    db.execute(QStringLiteral("insert into AparellsConjunts (%1) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                   .arg(QLatin1String(columnes)),
               r.first());
    tx.commit();
    return 1;
}

QString completar(store::Database &db, store::Database *general, Llista llista, const QString &inici)
{
    if (inici.isEmpty())
        return QString();
    const QString p = patro(inici);
    QString registre, propia;
    switch (llista) {
    case Llista::Categoria:
        registre = QStringLiteral("select Categoria from Categoria where Selec = true and Grup <> -1 and Rit = true and "
                                  "Categoria like ? escape '\\' order by rowid limit 1");
        propia = QStringLiteral("select Categoria from gim where Categoria like ? escape '\\' order by Categoria limit 1");
        break;
    case Llista::Club:
        registre = QStringLiteral("select Club from Club where selec = true and Rit = true and Club like ? escape '\\' "
                                  "order by rowid limit 1");
        propia = QStringLiteral("select Club from gim where Club like ? escape '\\' order by Club limit 1");
        break;
    case Llista::Federacio:
        registre = QStringLiteral("select abre from Federacio where abre like ? escape '\\' order by rowid limit 1");
        propia = QStringLiteral("select Fed from gim where Fed like ? escape '\\' order by Fed limit 1");
        break;
    }
    try {
        if (general) {
            const QVariant v = general->scalar(registre, {p});
            if (!v.isNull() && !v.toString().isEmpty())
                return v.toString();
        }
    } catch (const store::StoreError &) {
    }
    const QVariant v = db.scalar(propia, {p});
    return v.isNull() ? QString() : v.toString();
}

}  // namespace participants
