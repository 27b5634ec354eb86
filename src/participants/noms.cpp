#include "participants/noms.h"

#include "common/messages.h"
#include "store/database.h"

namespace participants::noms {

namespace {

constexpr int MaxCandidats = 101;

const char *const Separadors[] = {",", ";", "-", "_", "(", ")", ":"};

int blancs(const QString &text)
{
    return int(text.count(QLatin1Char(' ')));
}

// Leading parts of text that end just before one of its blanks, shortest first; by the registry's
// rule a run of blanks is one cut, by the import's every blank is.
QStringList parts_inicials(const QString &text, ReglaCognoms regla = ReglaCognoms::Registre)
{
    const bool cadaBlanc = regla == ReglaCognoms::Importacio;
    QStringList r;
    for (int i = 0; i < text.size() && r.size() < MaxCandidats; ++i)
        if (text.at(i) == QLatin1Char(' ') && (cadaBlanc || (i > 0 && text.at(i - 1) != QLatin1Char(' '))))
            r << text.left(i);
    return r;
}

// Trailing parts of text that start just after one of its blanks, longest first (the same cuts).
QStringList parts_finals(const QString &text, ReglaCognoms regla = ReglaCognoms::Registre)
{
    const bool cadaBlanc = regla == ReglaCognoms::Importacio;
    QStringList r;
    for (int i = 0; i < text.size() && r.size() < MaxCandidats; ++i)
        if (text.at(i) == QLatin1Char(' ')
            && (cadaBlanc || (i + 1 < text.size() && text.at(i + 1) != QLatin1Char(' '))))
            r << text.mid(i + 1);
    return r;
}

struct Constructor {
    const Persona &p;
    const Triador &triar;
    ReglaCognoms regla;
    QString cognoms;  // the surname field (trimmed by the registry's rule)
    QString resta;    // what is left of the surnames after a choice
    Resultat r;

    bool registre() const { return regla == ReglaCognoms::Registre; }

    // The registry's choice: among the candidates once each, a choice kept from before when it is
    // one of them, else the chooser's (the first candidate when it names none), kept for the row.
    QString triarEntre(bool primer, QStringList candidats, const QString &desat)
    {
        candidats.removeDuplicates();
        while (candidats.size() > MaxCandidats)
            candidats.removeLast();
        if (candidats.isEmpty())
            return QString();
        if (!desat.isEmpty() && candidats.contains(desat))
            return desat;
        QString triat = triar ? triar(primer, candidats) : QString();
        if (!candidats.contains(triat))
            triat = candidats.first();
        (primer ? r.nouPrimer : r.nouSegon) = triat;
        return triat;
    }

    // The import's choice: the chooser's answer as it is (the first candidate without a chooser).
    QString triarImportat(bool primer, const QStringList &candidats) const
    {
        return triar ? triar(primer, candidats) : candidats.value(0);
    }

    QString primerCognom()
    {
        QStringList candidats;
        if (resta.isEmpty()) {
            const int n = blancs(cognoms);
            if (n == 0)
                return cognoms;
            if (n == 1)
                return cognoms.section(QLatin1Char(' '), 0, 0).trimmed();
            candidats = parts_inicials(cognoms, regla);
        } else {
            // By the import's rule what is left after a choice is taken whole.
            if (!registre() || blancs(resta) < 2)
                return resta;
            // The leading parts of what is left, itself included: it may be the whole surname.
            candidats = parts_inicials(resta);
            candidats << resta;
        }
        if (!registre()) {
            const QString triat = triarImportat(true, candidats);
            resta = cognoms.mid(triat.size()).trimmed();
            return triat;
        }
        const QString triat = triarEntre(true, candidats, p.buscarCognom);
        const int at = cognoms.indexOf(triat);
        resta = at < 0 ? QString() : cognoms.mid(at + triat.size()).trimmed();
        return triat;
    }

    QString segonCognom()
    {
        QStringList candidats;
        if (resta.isEmpty()) {
            const int n = blancs(cognoms);
            if (n == 0)
                return cognoms;
            if (n == 1)
                return cognoms.mid(cognoms.indexOf(QLatin1Char(' ')) + 1).trimmed();
            candidats = parts_finals(cognoms, regla);
        } else {
            if (!registre() || !resta.contains(QLatin1Char(' ')))
                return resta;
            // What is left, then its trailing parts, longest first.
            candidats << resta;
            candidats << parts_finals(resta);
        }
        if (!registre()) {
            const QString triat = triarImportat(false, candidats);
            resta = cognoms.left(cognoms.size() - triat.size()).trimmed();
            return triat;
        }
        const QString triat = triarEntre(false, candidats, p.buscarCognom2);
        const int at = cognoms.lastIndexOf(triat);
        resta = at < 0 ? QString() : cognoms.left(at).trimmed();
        return triat;
    }

    void afegirCognom(QString &nom, const QString &cognom)
    {
        if (!nom.isEmpty())
            nom += QLatin1Char(' ');
        nom += cognom;
    }
};

}  // namespace

int codiToken(const QString &format)
{
    bool ok = false;
    const int n = format.left(2).trimmed().toInt(&ok);
    return ok ? n : 0;
}

QString textToken(int codi, int idioma)
{
    const QString prefix = QStringLiteral("%1 - ").arg(codi, 2);
    if (codi >= 1 && codi <= 11)
        return prefix + common::MissatgeOBuit(560 + codi, idioma);
    if (codi >= 12 && codi <= 18)
        return prefix + QLatin1String(Separadors[codi - 12]);
    return QString();
}

QStringList textosTokens(int idioma)
{
    QStringList r;
    for (int c = 1; c <= 18; ++c)
        r << textToken(c, idioma);
    return r;
}

QStringList llegirRecepta(store::Database &general)
{
    QStringList r;
    store::Query q = general.query(QStringLiteral("select Format from FormatCognoms order by IdAuto"));
    while (q.next())
        r << q.text(0);
    return r;
}

QList<Token> llegirTokens(store::Database &general)
{
    QList<Token> r;
    store::Query q = general.query(QStringLiteral("select IdAuto, Format from FormatCognoms order by IdAuto"));
    while (q.next())
        r << Token{q.value(0).toLongLong(), q.text(1)};
    return r;
}

void desarToken(store::Database &general, qint64 id, const QString &format)
{
    if (id > 0)
        general.execute(QStringLiteral("update FormatCognoms set Format = ? where IdAuto = ?"), {format, id});
    else
        general.execute(QStringLiteral("insert into FormatCognoms (Format) values (?)"), {format});
}

void esborrarToken(store::Database &general, qint64 id)
{
    general.execute(QStringLiteral("delete from FormatCognoms where IdAuto = ?"), {id});
}

void esborrarRecepta(store::Database &general)
{
    general.execute(QStringLiteral("Delete from FormatCognoms"));
}

QString capitalitzar(const QString &text)
{
    QString r = text;
    for (int i = 0; i < r.size(); ++i) {
        const bool inici = i == 0 || r.at(i - 1) == QLatin1Char(' ');
        r[i] = inici ? r.at(i).toUpper() : r.at(i).toLower();
    }
    return r;
}

Resultat construir(const QStringList &recepta, const Persona &p, const Triador &triar, ReglaCognoms regla)
{
    Constructor c{p, triar, regla, regla == ReglaCognoms::Registre ? p.cognoms.trimmed() : p.cognoms, QString(),
                  Resultat()};
    if (recepta.isEmpty() || codiToken(recepta.first()) == 1) {
        c.r.nom = p.nomLlista;
        return c.r;
    }
    QString nom;
    bool segonPermes = true;
    for (const QString &token : recepta) {
        const int codi = codiToken(token);
        switch (codi) {
        case 1: nom += p.nomLlista; break;
        case 2: nom += capitalitzar(p.nom); break;
        case 3: nom += p.nom.toLower(); break;
        case 4: nom += p.nom.toUpper(); break;
        case 5:
        case 6:
        case 7: {
            QString cognom = c.primerCognom();
            if (codi == 6)
                cognom = cognom.toLower();
            else if (codi == 7)
                cognom = cognom.toUpper();
            c.afegirCognom(nom, cognom);
            // A first surname as long as the whole surname field leaves no second one.
            if (codi == 7 && nom.size() == c.cognoms.size())
                segonPermes = false;
            break;
        }
        case 8:
        case 9:
        case 10: {
            if (!segonPermes)
                break;
            QString cognom = c.segonCognom();
            if (codi == 9)
                cognom = cognom.toLower();
            else if (codi == 10)
                cognom = cognom.toUpper();
            c.afegirCognom(nom, cognom);
            break;
        }
        // By the import's rule a blank or a separator waits for a part of the name before it.
        case 11:
            if (c.registre() || !nom.isEmpty())
                nom += QLatin1Char(' ');
            break;
        default:
            if (c.registre() || !nom.isEmpty())
                nom = nom.trimmed() + token.mid(5);
            break;
        }
    }
    c.r.nom = nom;
    return c.r;
}

QString nomRegistre(store::Database &general, int tipus, qint64 rowid, const QString &nomLlista,
                    const QStringList &recepta, const Triador &triar)
{
    // Table and display-name column of each list kind: fixed names only.
    QString taula;
    if (tipus == 0)
        taula = QStringLiteral("Gimnasta");
    else if (tipus == 3)
        taula = QStringLiteral("Jutges");
    else if (tipus == 6)
        taula = QStringLiteral("Entrenador");
    else
        return nomLlista;
    Persona p;
    p.nomLlista = nomLlista;
    qint64 id = 0;
    try {
        const QString camps = QStringLiteral("select rowid, Nom, Cognom1, BuscarCognom, BuscarCognom2 from [%1] ").arg(taula);
        const QList<QVariantList> files =
            rowid > 0 ? general.rows(camps + QStringLiteral("where rowid = ?"), {rowid})
                      : general.rows(camps + QStringLiteral("where [%1] = ? order by rowid limit 1").arg(taula), {nomLlista});
        if (files.isEmpty())
            return nomLlista;
        const QVariantList &f = files.first();
        id = f.value(0).toLongLong();
        p.nom = f.value(1).toString();
        p.cognoms = f.value(2).toString();
        p.buscarCognom = f.value(3).toString();
        p.buscarCognom2 = f.value(4).toString();
    } catch (const store::StoreError &) {
        return nomLlista;
    }
    const Resultat r = construir(recepta, p, triar);
    // The choices are kept at once, on the record read (its key is never given again) while it still
    // has the surnames they were made on (another computer may have changed them during the
    // question); a registry that cannot be written still gives the name.
    try {
        if (!r.nouPrimer.isEmpty())
            general.execute(QStringLiteral("update [%1] set BuscarCognom = ? where rowid = ? and coalesce(Cognom1, '') = ?").arg(taula),
                            {r.nouPrimer, id, p.cognoms});
        if (!r.nouSegon.isEmpty())
            general.execute(QStringLiteral("update [%1] set BuscarCognom2 = ? where rowid = ? and coalesce(Cognom1, '') = ?").arg(taula),
                            {r.nouSegon, id, p.cognoms});
    } catch (const store::StoreError &) {
    }
    return r.nom;
}

}  // namespace participants::noms
