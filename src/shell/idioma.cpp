#include "shell/idioma.h"

#include <QFileInfo>
#include <exception>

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

// A table of the file the connection knows as `esquema` (its own file when empty).
QString taula(const QString &esquema, const char *name)
{
    return esquema.isEmpty() ? ident(name) : store::quoteName(esquema) + QLatin1Char('.') + ident(name);
}

bool hiHaFila(store::Database &db, const QString &esquema, const TaulaCap &t, const QString &nom)
{
    const QString sql = QStringLiteral("select count(*) from %1 where %2 = ?").arg(taula(esquema, t.taula), ident(t.columna));
    return db.scalar(sql, {nom}).toInt() > 0;
}

// Every none text of the languages in `de` becomes none(nou); a row that already holds none(nou)
// absorbs the others (they are deleted), so that a table keyed by its name never meets a
// duplicate. Runs in one transaction.
void renombrarCap(store::Database &db, const QString &esquema, const TaulaCap &t, int nou, const QList<int> &de,
                  bool afegirSiFalta)
{
    const QString cap = textCap(nou);
    store::Transaction tx(db);
    bool existeix = hiHaFila(db, esquema, t, cap);
    const QString update = QStringLiteral("Update %1 set %2 = ? where %2 = ?").arg(taula(esquema, t.taula), ident(t.columna));
    const QString esborra = QStringLiteral("Delete * from %1 where %2 = ?").arg(taula(esquema, t.taula), ident(t.columna));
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
                       .arg(taula(esquema, t.taula), quoted.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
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

void traduirGrups(store::Database &db, int nou, int de, bool afegirSiFalta, const QString &esquema)
{
    renombrarCap(db, esquema, TaulaGrups, nou, de == 0 ? altresIdiomes(nou) : QList<int>{de}, afegirSiFalta);
}

void traduirGrupsCompeticio(const QString &path, int idioma, const QString &connect)
{
    store::Database db = store::Database::open(path, connect);
    traduirGrups(db, idioma);
}

void traduirFormatCognoms(store::Database &general, int idioma, const QString &esquema)
{
    const QString t = taula(esquema, "FormatCognoms");
    store::Transaction tx(general);
    const QList<QVariantList> files = general.rows(QStringLiteral("select [IdAuto], [Format] from %1 order by [IdAuto]").arg(t));
    for (const QVariantList &f : files) {
        const QString text = f.value(1).toString();
        const double valor = common::Settings::leadingNumber(text.left(2));
        const int n = static_cast<int>(valor);
        if (n != valor || n < 1 || n > 11)
            continue;
        const QString prefix = QStringLiteral("%1 - ").arg(n, 2);
        general.execute(QStringLiteral("Update %1 set [Format] = ? where [IdAuto] = ?").arg(t),
                        {prefix + common::Missatge(CodisFormatCognoms[n - 1], idioma), f.value(0)});
    }
    tx.commit();
}

void traduirTaulesRegistre(store::Database &general, int idioma, const QString &esquema)
{
    for (const TaulaCap &t : TaulesRegistre)
        renombrarCap(general, esquema, t, idioma, altresIdiomes(idioma), true);
}

QStringList nomsConcurs(int idioma)
{
    const QString c = common::Missatge(478, idioma);
    const QString m = common::Missatge(597, idioma);
    return {c + QStringLiteral(" I"), c + QStringLiteral(" II"), c + QStringLiteral(" III"), c + QStringLiteral(" IV"),
            idioma == 3 ? m + QLatin1Char(' ') + c : c + QLatin1Char(' ') + m};
}

void traduirConcursos(store::Database &general, int idioma, const QString &esquema)
{
    const QStringList noms = nomsConcurs(idioma);
    const QString t = taula(esquema, "Concurs");
    store::Transaction tx(general);
    const QList<QVariantList> files = general.rows(QStringLiteral("select [IdAuto] from %1 order by [IdAuto]").arg(t));
    for (int i = 0; i < noms.size(); ++i) {
        if (i < files.size())
            general.execute(QStringLiteral("Update %1 set [Concurs] = ? where [IdAuto] = ?").arg(t),
                            {noms.at(i), files.at(i).value(0)});
        else
            general.execute(QStringLiteral("Insert into %1 ([Concurs]) values (?)").arg(t), {noms.at(i)});
    }
    tx.commit();
}

namespace {

// The names under which the switch's files are attached to its one connection.
const QString EsquemaPlantilla = QStringLiteral("plantilla");
const QString EsquemaCompeticio = QStringLiteral("competicio");
const QString EsquemaRegistre = QStringLiteral("registre");

const QString SeccioPreferencies = QStringLiteral("Preferencies");
// "Another program holds this file open ...": the switch refused.
constexpr int MissatgeFitxerEnWal = 1154;
// The switch under way ("<old> <new>"), kept until the setting follows the files.
const QString ClauCanvi = QStringLiteral("IdiomaCanvi");

}  // namespace

int idiomaDelRegistre(store::Database &general)
{
    int trobat = 0;
    for (int k = 1; k <= 4; ++k) {
        if (!hiHaFila(general, QString(), TaulesRegistre[0], textCap(k)))
            continue;
        if (trobat != 0)
            return 0;
        trobat = k;
    }
    return trobat;
}

void anunciarCanvi(int anterior, int nou)
{
    common::Settings::write(SeccioPreferencies, ClauCanvi, QStringLiteral("%1 %2").arg(anterior).arg(nou));
}

void acabarCanviInterromput(const std::function<int()> &idiomaDelsFitxers)
{
    const QStringList canvi = common::Settings::read(SeccioPreferencies, ClauCanvi).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (canvi.isEmpty())
        return;
    const int fitxers = idiomaDelsFitxers();
    if (fitxers >= 1 && fitxers <= 4 && canvi.contains(QString::number(fitxers)))
        common::Settings::write(SeccioPreferencies, QStringLiteral("Idioma"), QString::number(fitxers));
    common::Settings::write(SeccioPreferencies, ClauCanvi, QString());
}

Resultat canviarIdioma(const OpcionsIdioma &o, int anterior, int nou)
{
    Resultat r;
    if (nou < 1 || nou > 4) {
        r.ok = false;
        r.descripcio = QStringLiteral("language %1").arg(nou);
        return r;
    }
    const auto pas = [&o](const char *nom) {
        if (o.pas)
            o.pas(nom);
    };
    // The switch is one unit across its files: they are all attached to one connection and
    // rewritten in one transaction, whose commit writes them together; a failure, or a stop at any
    // moment (the next opening of any of them undoes a commit left half-made), leaves every file in
    // the old language. The print formats' file is the connection's own, so that their rules
    // reach its tables by their plain names; the others are named by their schema.
    const QString formats = common::Paths::programFile(QStringLiteral("format.mdb"));
    const QString general = common::Paths::programFile(QStringLiteral("General.mdb"));
    QString fitxer;
    // Until the setting follows the files, the settings say a switch is under way: a start after a
    // stop sets the language the files are in.
    anunciarCanvi(anterior, nou);
    const auto sensCanvi = [] { common::Settings::write(SeccioPreferencies, ClauCanvi, QString()); };
    // After a failure the files keep the old language, and so does the setting (written ahead of
    // the switch by a first start).
    const auto fallat = [&] {
        if (anterior >= 1 && anterior <= 4)
            common::Settings::write(SeccioPreferencies, QStringLiteral("Idioma"), QString::number(anterior));
        sensCanvi();
    };
    try {
        store::Database db;
        fitxer = o.modificarFormats ? formats : general;
        db = store::Database::open(fitxer, o.connect);
        // Every file commits with the others only in rollback-journal mode (attaching checks the
        // others the same way).
        db.requireRollbackJournal();
        QString esquemaRegistre;
        if (o.modificarFormats) {
            fitxer = general;
            db.attach(general, EsquemaRegistre);
            esquemaRegistre = EsquemaRegistre;
        }
        fitxer = common::Paths::programFile(QStringLiteral("Gim~¬.mdb"));
        db.attach(fitxer, EsquemaPlantilla);
        if (!o.competicio.isEmpty()) {
            fitxer = o.competicio;
            db.attach(o.competicio, EsquemaCompeticio);
        }
        store::Transaction tx(db);
        if (o.modificarFormats) {
            fitxer = formats;
            o.modificarFormats(db, anterior, nou);
            pas("formats");
        }
        // Only the old language's none group of the template is renamed; from no language at all, any.
        fitxer = common::Paths::programFile(QStringLiteral("Gim~¬.mdb"));
        traduirGrups(db, nou, anterior >= 1 && anterior <= 4 ? anterior : 0, false, EsquemaPlantilla);
        pas("plantilla");
        if (!o.competicio.isEmpty()) {
            fitxer = o.competicio;
            traduirGrups(db, nou, 0, true, EsquemaCompeticio);
            pas("competicio");
        }
        fitxer = general;
        traduirFormatCognoms(db, nou, esquemaRegistre);
        traduirTaulesRegistre(db, nou, esquemaRegistre);
        traduirConcursos(db, nou, esquemaRegistre);
        pas("registre");
        fitxer.clear();
        tx.commit();
    } catch (const store::StoreError &e) {
        r.ok = false;
        r.fitxer = fitxer;
        r.numero = e.number();
        r.descripcio = e.description();
        r.objecte = e.objecte();
        if (e.number() == store::jet::FileInUse)
            r.missatge = MissatgeFitxerEnWal;
        fallat();
        return r;
    } catch (const std::exception &e) {
        r.ok = false;
        r.fitxer = fitxer;
        r.descripcio = QString::fromLocal8Bit(e.what());
        fallat();
        return r;
    }
    // The setting follows the files.
    pas("fitxers");
    common::Settings::write(SeccioPreferencies, QStringLiteral("Idioma"), QString::number(nou));
    sensCanvi();
    return r;
}

}  // namespace shell::idioma
