/*
 * Replaces one value of one column throughout the table behind a person or club list.
 * campsSubstitucio describes the columns on offer; its CampSubstitucio records then steer the
 * rest: textCamp builds the caption from their codes, and llistes decides how substituir treats
 * empty values and whether an abbreviation follows. valorsEnUs and valorsPermesos supply the old
 * and new values to choose from. substituir counts the matching rows, puts its questions through
 * the Preguntador callback, and only then writes, inside one transaction.
 */
#include "registry/substitucio.h"

#include "common/messages.h"
#include "registry/llistats.h"
#include "registry/registre.h"
#include "registry/registry_detail.h"
#include "store/database.h"

namespace registry {

using namespace detail;

namespace {

// Any kind other than clubs, judges and coaches falls through to Gimnasta, so an unknown kind
// would read and write the gymnasts' table.
QString taula(int tipus)
{
    switch (tipus) {
    case Clubs: return QStringLiteral("Club");
    case Jutges: return QStringLiteral("Jutges");
    case Entrenadors: return QStringLiteral("Entrenador");
    default: return QStringLiteral("Gimnasta");
    }
}

// Records of this discipline only, except for the clubs.
QString condicioRit(int tipus)
{
    // The text opens with " and ", so it can only be appended to a where clause that already holds
    // a condition.
    return tipus == Clubs ? QString() : QStringLiteral(" and Rit=true");
}

}  // namespace

QVector<CampSubstitucio> campsSubstitucio(int tipus)
{
    // Typed fields, shared by the four kinds and placed after each kind's own list fields.
    const QVector<CampSubstitucio> adreca = {{QStringLiteral("Direccio"), false, 421},
                                             {QStringLiteral("Ciutat"), false, 422},
                                             {QStringLiteral("CodiPostal"), false, 423},
                                             {QStringLiteral("Provincia"), false, 424}};
    QVector<CampSubstitucio> c;
    switch (tipus) {
    case Gimnastes:
        c = {{QStringLiteral("Categoria"), true, 332, 93}, {QStringLiteral("Categoria2"), true, 333, 93},
             {QStringLiteral("Club"), true, 117}};
        break;
    case Clubs: c = {{QStringLiteral("Federacio"), true, 268}, {QStringLiteral("Territorial"), true, 430}}; break;
    case Jutges: c = {{QStringLiteral("Categoria"), true, 93}, {QStringLiteral("Federacio"), true, 268}}; break;
    case Entrenadors: c = {{QStringLiteral("Categoria"), true, 93}, {QStringLiteral("Club"), true, 117}}; break;
    // An unknown kind gets an empty list, without even the address fields.
    default: return c;
    }
    return c + adreca;
}

QString textCamp(const CampSubstitucio &c, int idioma)
{
    // A codi2 of 0 means a caption of one text; {332, 93} gives the text of 332, a blank and the
    // text of 93.
    return c.codi2 ? msgRegistre(c.codi1, idioma) + QLatin1Char(' ') + msgRegistre(c.codi2, idioma) : msgRegistre(c.codi1, idioma);
}

QStringList valorsEnUs(store::Database &db, int tipus, const QString &columna)
{
    const QString rit = tipus == Gimnastes ? QStringLiteral(" and Rit=true") : QString();
    // The <> '' test also drops nulls, since a comparison with null is not true, and the grouping
    // returns each value once.
    return primeraColumna(db, QStringLiteral("select %1 from %2 where %1 <> ''%3 group by %1 order by %1").arg(columna, taula(tipus), rit));
}

QStringList valorsPermesos(store::Database &db, int tipus, const QString &columna, const QString &textCap)
{
    // The prefix test takes in both Categoria and Categoria2.
    const bool categoria = columna.startsWith(QLatin1String("Categoria"), Qt::CaseInsensitive);
    if (tipus == Gimnastes && categoria)
        return primeraColumna(db, QStringLiteral("select Categoria from Categoria where Grup=false and Rit=true and Categoria <> ? order by Categoria"),
                      {textCap});
    if (columna.compare(QLatin1String("Club"), Qt::CaseInsensitive) == 0)
        return primeraColumna(db, QStringLiteral("select Club from Club where Selec=true and Club <> ? order by Club"), {textCap});
    if (tipus == Jutges && categoria)
        return primeraColumna(db, QStringLiteral("select CategoriaJut from CategoriaJut where Selec=true and CategoriaJut <> ? order by CategoriaJut"),
                      {textCap});
    if (tipus == Entrenadors && categoria)
        return primeraColumna(db, QStringLiteral("select CategoriaEntrena from CategoriaEntrena where Selec=true and CategoriaEntrena <> ? "
                                         "order by CategoriaEntrena"),
                      {textCap});
    // What is left by now is Federacio or Territorial, and both take their values from the
    // federation table.
    return primeraColumna(db, QStringLiteral("select Federacio from Federacio where Selec=true and Federacio <> ? order by Federacio"),
                  {textCap});
}

bool substituir(store::Database &db, int tipus, const CampSubstitucio &camp, const QString &antic, const QString &nou,
                int idioma, const Preguntador &preguntar)
{
    // The comparison is case-sensitive, so changing only the capitals counts as a change. An empty
    // old value is accepted for list fields only.
    if (nou == antic || (!camp.llistes && antic.isEmpty()))
        return false;
    const QString t = taula(tipus);
    const QString f = camp.columna;
    const QString eleccio = textCamp(camp, idioma);
    const QString titol = msgRegistre(103, idioma) + QLatin1Char(' ') + msgRegistre(539, idioma) + QLatin1Char(' ') + eleccio;
    // Uses the same condition as the final update, so the number shown in the question is that of
    // the rows to be rewritten.
    const qint64 n = db.scalar(QStringLiteral("select count(*) from %1 where %2 = ?%3").arg(t, f, condicioRit(tipus)), {antic})
                         .toLongLong();
    // Possible with a listed value: valorsEnUs reads judges and coaches without the Rit condition
    // that this count applies.
    if (n == 0) {
        Avis a;
        a.icona = Avis::Icona::Informacio;
        a.titol = titol;
        a.text = msgRegistre(544, idioma) + QLatin1Char(' ') + eleccio + QLatin1Char(' ') + msgRegistre(542, idioma) + QLatin1Char(' ')
                 + antic.toUpper() + QLatin1Char('.');
        preguntar(a);
        return false;
    }
    Avis a;
    a.icona = Avis::Icona::Pregunta;
    a.botons = Avis::Botons::SiNo;
    a.perDefecte = Resposta::No;
    a.titol = titol;
    a.text = msgRegistre(104, idioma) + QLatin1Char(' ') + QString::number(n) + QLatin1Char(' ') + eleccio + QLatin1Char(' ')
             + msgRegistre(542, idioma) + QLatin1Char(' ') + antic.toUpper() + QStringLiteral("\r\n") + msgRegistre(543, idioma)
             + QLatin1Char(' ') + eleccio + QLatin1Char('.');
    // Any answer other than Si leaves the data untouched.
    if (preguntar(a) != Resposta::Si)
        return false;
    if (!camp.llistes && nou.isEmpty()) {
        // The copy keeps the title, icon, buttons and the No default; only the text changes.
        Avis b = a;
        b.text = msgRegistre(camp.columna.compare(QLatin1String("CodiPostal"), Qt::CaseInsensitive) == 0 ? 505 : 391, idioma)
                 + QLatin1Char(' ') + eleccio + QLatin1Char(' ') + msgRegistre(545, idioma) + QStringLiteral("\r\n")
                 + msgRegistre(546, idioma) + common::finalPregunta(idioma);
        if (preguntar(b) != Resposta::Si)
            return false;
    }

    // Opened after the last question, so no transaction is held while the user decides.
    store::Transaction tx(db);
    if (camp.llistes) {
        // The abbreviation that goes with the new club or federation.
        const bool club = f.compare(QLatin1String("Club"), Qt::CaseInsensitive) == 0;
        const bool federacio = f.compare(QLatin1String("Federacio"), Qt::CaseInsensitive) == 0;
        const bool territorial = f.compare(QLatin1String("Territorial"), Qt::CaseInsensitive) == 0;
        QVariant sigla;
        if (club)
            sigla = db.scalar(QStringLiteral("select Fed from Club where Club = ?"), {nou});
        else if (federacio || territorial)
            sigla = db.scalar(QStringLiteral("select abre from Federacio where Federacio = ?"), {nou});
        // For a category no query has run, sigla is still invalid, and no abbreviation column is
        // touched.
        if (sigla.isValid()) {
            const QString columnaSigla = territorial ? QStringLiteral("Ter") : QStringLiteral("fed");
            // Must come before the main update: rows are found by their old value, which that
            // update overwrites. For Territorial the column is Ter, otherwise fed.
            db.execute(QStringLiteral("update %1 set %2 = ? where %3 = ?%4").arg(t, columnaSigla, f, condicioRit(tipus)),
                       {sigla, antic});
        }
    }
    // An emptied typed field is stored as null rather than as an empty text.
    db.execute(QStringLiteral("update %1 set %2 = ? where %2 = ?%3").arg(t, f, condicioRit(tipus)),
               {(!camp.llistes && nou.isEmpty()) ? QVariant() : QVariant(nou), antic});
    tx.commit();
    return true;
}

}  // namespace registry
