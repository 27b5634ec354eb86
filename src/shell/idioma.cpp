#include "shell/idioma.h"

#include <QFileInfo>
#include <exception>
#include <memory>
#include <vector>

#include "common/messages.h"
#include "store/jetsql.h"
#include "common/paths.h"
#include "common/settings.h"
#include "store/database.h"

namespace shell::idioma {

QString textCap(int idioma)
{
    if (idioma < 1 || idioma > 4)
        return QString();
    return common::Missatge(8, idioma);
}

namespace {

// A table whose rows are named by one column and that keeps one none entry. The names come from
// this fixed list only.
struct TaulaCap {
    const char *taula;
    const char *columna;
    // Columns set to true on a new none row (up to the first null).
    const char *certs[7];
};

const TaulaCap TaulaGrups{"Grups", "Grup", {}};

const TaulaCap TaulesRegistre[] = {
    {"Categoria", "Categoria", {"Fem", "Mas", "Rit", "Air", "Tra"}},
    {"CategoriaEntrena", "CategoriaEntrena", {"Selec"}},
    {"CategoriaJut", "CategoriaJut", {"Selec"}},
    {"Club", "Club", {"Fem", "Mas", "Rit", "Air", "Tra", "Selec"}},
    {"Federacio", "Federacio", {"Selec"}},
};

QString ident(const char *name)
{
    return store::quoteName(QString::fromLatin1(name));
}

bool hiHaFila(store::Database &db, const TaulaCap &t, const QString &nom)
{
    const QString sql = QStringLiteral("select count(*) from %1 where %2 = ?").arg(ident(t.taula), ident(t.columna));
    return db.scalar(sql, {nom}).toInt() > 0;
}

// Every none text of the languages in `de` becomes none(nou); a row that already holds none(nou)
// absorbs the others (they are deleted), so that a table keyed by its name never meets a
// duplicate. Runs in one transaction.
void renombrarCap(store::Database &db, const TaulaCap &t, int nou, const QList<int> &de, bool afegirSiFalta)
{
    const QString cap = textCap(nou);
    store::Transaction tx(db);
    bool existeix = hiHaFila(db, t, cap);
    const QString update = QStringLiteral("Update %1 set %2 = ? where %2 = ?").arg(ident(t.taula), ident(t.columna));
    const QString esborra = QStringLiteral("Delete * from %1 where %2 = ?").arg(ident(t.taula), ident(t.columna));
    for (int k : de) {
        if (k == nou || k < 1 || k > 4)
            continue;
        const QString vell = textCap(k);
        if (existeix) {
            db.execute(esborra, {vell});
        } else if (db.execute(update, {cap, vell}) > 0) {
            existeix = true;
        }
    }
    if (!existeix && afegirSiFalta) {
        QStringList cols{QString::fromLatin1(t.columna)};
        QVariantList vals{cap};
        for (const char *c : t.certs) {
            if (!c)
                break;
            cols << QString::fromLatin1(c);
            vals << true;
        }
        QStringList marks;
        QStringList quoted;
        for (const QString &c : cols) {
            quoted << store::quoteName(c);
            marks << QStringLiteral("?");
        }
        db.execute(QStringLiteral("Insert into %1 (%2) values (%3)")
                       .arg(ident(t.taula), quoted.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                   vals);
    }
    tx.commit();
}

QList<int> altresIdiomes(int nou)
{
    QList<int> out;
    for (int k = 1; k <= 4; ++k)
        if (k != nou)
            out << k;
    return out;
}

const int CodisFormatCognoms[] = {561, 562, 563, 564, 565, 566, 567, 568, 569, 570, 571};

}  // namespace

void traduirGrups(store::Database &db, int nou, int de, bool afegirSiFalta)
{
    renombrarCap(db, TaulaGrups, nou, de == 0 ? altresIdiomes(nou) : QList<int>{de}, afegirSiFalta);
}

void traduirGrupsCompeticio(const QString &path, int idioma, const QString &connect)
{
    store::Database db = store::Database::open(path, connect);
    traduirGrups(db, idioma);
}

void traduirFormatCognoms(store::Database &general, int idioma)
{
    store::Transaction tx(general);
    const QList<QVariantList> files =
        general.rows(QStringLiteral("select [IdAuto], [Format] from [FormatCognoms] order by [IdAuto]"));
    for (const QVariantList &f : files) {
        const QString text = f.value(1).toString();
        const double valor = common::Settings::leadingNumber(text.left(2));
        const int n = static_cast<int>(valor);
        if (n != valor || n < 1 || n > 11)
            continue;
        const QString prefix = QStringLiteral("%1 - ").arg(n, 2);
        general.execute(QStringLiteral("Update [FormatCognoms] set [Format] = ? where [IdAuto] = ?"),
                        {prefix + common::Missatge(CodisFormatCognoms[n - 1], idioma), f.value(0)});
    }
    tx.commit();
}

void traduirTaulesRegistre(store::Database &general, int idioma)
{
    for (const TaulaCap &t : TaulesRegistre)
        renombrarCap(general, t, idioma, altresIdiomes(idioma), true);
}

QStringList nomsConcurs(int idioma)
{
    const QString c = common::Missatge(478, idioma);
    const QString m = common::Missatge(597, idioma);
    return {c + QStringLiteral(" I"), c + QStringLiteral(" II"), c + QStringLiteral(" III"), c + QStringLiteral(" IV"),
            idioma == 3 ? m + QLatin1Char(' ') + c : c + QLatin1Char(' ') + m};
}

void traduirConcursos(store::Database &general, int idioma)
{
    const QStringList noms = nomsConcurs(idioma);
    store::Transaction tx(general);
    const QList<QVariantList> files = general.rows(QStringLiteral("select [IdAuto] from [Concurs] order by [IdAuto]"));
    for (int i = 0; i < noms.size(); ++i) {
        if (i < files.size())
            general.execute(QStringLiteral("Update [Concurs] set [Concurs] = ? where [IdAuto] = ?"),
                            {noms.at(i), files.at(i).value(0)});
        else
            general.execute(QStringLiteral("Insert into [Concurs] ([Concurs]) values (?)"), {noms.at(i)});
    }
    tx.commit();
}

namespace {

// A file of the switch, open with its write transaction running until the whole switch is done.
struct FitxerObert {
    QString fitxer;
    store::Database db;
    std::unique_ptr<store::Transaction> tx;  // rolls back unless committed (before db closes)
};

}  // namespace

Resultat canviarIdioma(const OpcionsIdioma &o, int anterior, int nou)
{
    Resultat r;
    if (nou < 1 || nou > 4) {
        r.ok = false;
        r.descripcio = QStringLiteral("language %1").arg(nou);
        return r;
    }
    // The switch is one unit across its files: each is rewritten inside a transaction that stays
    // open, and all of them are committed only once every rewrite succeeded. A failure anywhere
    // rolls every file back, so no file is left in the new language while the others keep the old.
    std::vector<std::unique_ptr<FitxerObert>> oberts;
    QString fitxer;
    const auto obrir = [&](const QString &path, const QString &connect) -> store::Database & {
        fitxer = path;
        auto f = std::make_unique<FitxerObert>();
        f->fitxer = path;
        f->db = store::Database::open(path, connect);
        f->tx = std::make_unique<store::Transaction>(f->db);
        oberts.push_back(std::move(f));
        return oberts.back()->db;
    };
    try {
        if (o.modificarFormats)
            o.modificarFormats(obrir(common::Paths::programFile(QStringLiteral("format.mdb")), o.connect), anterior, nou);

        // Only the old language's none group of the template is renamed; from no language at all, any.
        traduirGrups(obrir(common::Paths::programFile(QStringLiteral("Gim~¬.mdb")), o.connect), nou,
                     anterior >= 1 && anterior <= 4 ? anterior : 0, false);

        if (!o.competicio.isEmpty())
            traduirGrups(obrir(o.competicio, o.connectCompeticio), nou);

        store::Database &general = obrir(common::Paths::programFile(QStringLiteral("General.mdb")), o.connect);
        traduirFormatCognoms(general, nou);
        traduirTaulesRegistre(general, nou);
        traduirConcursos(general, nou);

        for (const auto &f : oberts) {
            fitxer = f->fitxer;
            f->tx->commit();
        }
    } catch (const store::StoreError &e) {
        r.ok = false;
        r.fitxer = fitxer;
        r.numero = e.number();
        r.descripcio = e.description();
        return r;
    } catch (const std::exception &e) {
        r.ok = false;
        r.fitxer = fitxer;
        r.descripcio = QString::fromLocal8Bit(e.what());
        return r;
    }
    common::Settings::write(QStringLiteral("Preferencies"), QStringLiteral("Idioma"), QString::number(nou));
    return r;
}

}  // namespace shell::idioma
