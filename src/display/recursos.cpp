/*
 * Reads and writes the rows of table Recursos and interprets the link texts kept in them. Full
 * rows are selected through Columnes and turned into a Recurs by recursDeFila, so the column order
 * of the one must match the indexes of the other. The link texts make a round trip:
 * textEnllasVista composes what llegirEnllas later takes apart, and both depend on the length of
 * Marca. Empty optional texts are stored as NULL and come back as empty strings.
 */
#include "recursos.h"

#include <QFileInfo>

#include "common/messages.h"
#include "common/paths.h"
#include "store/database.h"

namespace display {

namespace {

const QString Marca = QString::fromLatin1(MarcaRecurs);

// Message codes of the view titles, indexed by view number minus 1: view 4 takes code 836.
constexpr int TitolsVistes[8] = {16, 17, 15, 836, 837, 12, 13, 14};

Recurs recursDeFila(const QVariantList &f)
{
    Recurs r;
    r.nom = f.value(0).toString();
    r.tecla = f.value(1).toString();
    r.recurs = f.value(2).toString();
    r.direccio = f.value(3).toString();
    r.enllas = f.value(4).toString();
    r.completa = f.value(5).toInt() != 0;
    return r;
}

const QString Columnes = QStringLiteral("Select Nom, Tecla, Recurs, Direccio, Enllas, Completa from Recursos ");

QVariant nulSiBuit(const QString &s)
{
    return s.isEmpty() ? QVariant() : QVariant(s);
}

}  // namespace

bool Recurs::esCategoria() const
{
    return nom.startsWith(Marca);
}

QString Recurs::categoria() const
{
    // The marker has 8 characters and a separator follows, so "{torvel} Junior" gives "Junior".
    // The marker itself is not checked here; esCategoria has to be asked first.
    return nom.mid(9);
}

Enllas llegirEnllas(const QString &text)
{
    Enllas e;
    if (text.isEmpty())
        return e;
    if (text.startsWith(Marca)) {
        e.tipus = Enllas::Tipus::Res;
        const QString n = text.mid(9, 2);
        // "{torvel} 03.Title" gives n = "03" and so view 3, while "{torvel} 09." and "{torvel}
        // Junior" stay Res. The title after the two digits is not read, so a link saved in one
        // language works in another.
        if (n.size() == 2 && n[0] == QLatin1Char('0') && n[1] >= QLatin1Char('1') && n[1] <= QLatin1Char('8')) {
            e.tipus = Enllas::Tipus::Vista;
            e.vista = n[1].unicode() - '0';
        }
        return e;
    }
    e.tipus = Enllas::Tipus::Recurs;
    e.nom = text;
    return e;
}

QString senseAccelerador(const QString &text)
{
    QString t = text;
    const int i = int(t.indexOf(QLatin1Char('&')));
    // Further ampersands stay: "&One & Two" becomes "One & Two".
    if (i >= 0)
        t.remove(i, 1);
    return t;
}

QString textEnllasVista(int vista, int idioma)
{
    if (vista < 1 || vista > 8)
        return QString();
    return Marca + QStringLiteral(" 0%1.").arg(vista) +
           senseAccelerador(common::MissatgeOBuit(TitolsVistes[vista - 1], idioma));
}

std::optional<Recurs> recursPerTecla(store::Database &rscreen, QChar tecla)
{
    // Several resources may share a key; the order by nom makes the choice among them repeatable.
    const QList<QVariantList> files =
        rscreen.rows(Columnes + QStringLiteral("Where Tecla = ? order by tecla,nom"), {QString(tecla)});
    if (files.isEmpty())
        return std::nullopt;
    return recursDeFila(files.first());
}

std::optional<Recurs> recursPerNom(store::Database &rscreen, const QString &nom)
{
    const QList<QVariantList> files = rscreen.rows(Columnes + QStringLiteral("Where Nom = ? order by nom"), {nom});
    if (files.isEmpty())
        return std::nullopt;
    return recursDeFila(files.first());
}

QVector<Recurs> llistaRecursos(store::Database &rscreen)
{
    QVector<Recurs> r;
    for (const QVariantList &f : rscreen.rows(Columnes + QStringLiteral("order by tecla,nom")))
        r << recursDeFila(f);
    return r;
}

QStringList nomsImatges(store::Database &rscreen)
{
    QStringList r;
    for (const QVariantList &f : rscreen.rows(QStringLiteral("Select Nom from Recursos where Recurs = 'Imatge'")))
        r << f.value(0).toString();
    return r;
}

QString fitxerRecurs(const QString &direccio)
{
    // A blank path is turned away before it is resolved. Blank, missing, unreadable and directory
    // paths all give the same empty result, so a caller has one case to test.
    if (direccio.trimmed().isEmpty())
        return QString();
    const QString cami = common::Paths::resolveStored(direccio);
    const QFileInfo info(cami);
    if (!info.isFile() || !info.isReadable())
        return QString();
    return info.absoluteFilePath();
}

bool existeixRecurs(store::Database &rscreen, const QString &nom)
{
    return rscreen.scalar(QStringLiteral("Select count(*) from Recursos where Nom = ?"), {nom}).toInt() > 0;
}

// When a flag is false the column is still written: Direccio as NULL, Completa as false. In
// modificarRecurs the same flags leave the column as it was.
void afegirRecurs(store::Database &rscreen, const Recurs &r, bool ambFitxer, bool ambCompleta)
{
    rscreen.execute(QStringLiteral("Insert into Recursos (Nom, Tecla, Recurs, Direccio, Enllas, Completa) "
                                   "values (?, ?, ?, ?, ?, ?)"),
                    {r.nom, r.tecla, r.recurs, ambFitxer ? nulSiBuit(r.direccio) : QVariant(), nulSiBuit(r.enllas),
                     ambCompleta && r.completa});
}

// The values are bound by position, so each optional column must add its placeholder and its value
// in the same step, and the name for the where clause must come last. Neither Nom nor Recurs is
// changed, so this cannot rename a resource or alter its kind.
void modificarRecurs(store::Database &rscreen, const Recurs &r, bool ambFitxer, bool ambCompleta)
{
    QString sql = QStringLiteral("Update Recursos set Tecla = ?, Enllas = ?");
    QVariantList valors{r.tecla, nulSiBuit(r.enllas)};
    if (ambFitxer) {
        sql += QStringLiteral(", Direccio = ?");
        valors << nulSiBuit(r.direccio);
    }
    if (ambCompleta) {
        sql += QStringLiteral(", Completa = ?");
        valors << r.completa;
    }
    sql += QStringLiteral(" where Nom = ?");
    valors << r.nom;
    rscreen.execute(sql, valors);
}

void esborrarRecurs(store::Database &rscreen, const QString &nom)
{
    rscreen.execute(QStringLiteral("Delete from Recursos where Nom = ?"), {nom});
}

QStringList categoriesCompeticio(store::Database &competicio)
{
    QStringList r;
    // The comparison with '' also drops NULL categories, and the grouping leaves one row per
    // category.
    for (const QVariantList &f : competicio.rows(QStringLiteral(
             "Select Categoria from gim where categoria <> '' group by categoria order by categoria")))
        r << f.value(0).toString();
    return r;
}

QString filtreImatges(int idioma)
{
    return common::MissatgeOBuit(883, idioma) + QStringLiteral("|*.jpg;*.jpeg;*.gif;*.bmp;*.ico");
}

QString filtreVideos(int idioma)
{
    return common::MissatgeOBuit(884, idioma) + QStringLiteral("|*.wmv;*.mpa;*.mpe;*.mpg;*.mpeg;*.avi;*.wmm;*.mp3;*.mov");
}

}  // namespace display
