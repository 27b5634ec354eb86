/*
 * Holds the options of a query and moves them between the one row of Dades and OpcionsConsulta,
 * together with helpers for what surrounds them: the kind of a file, its competitions, the
 * reference D marks of each category and the logo. llegirDadesConsulta and escriureOpcions are the
 * two halves of that exchange, and a column changed in one has to be changed in the other. Reading
 * is lenient and keeps the caller's values where a column is missing, while writing needs an
 * existing row. The column name arrays are shared with the calculation in millors.cpp, which uses
 * the same apparatus index.
 */
#include "queries/opcions.h"

#include <functional>

#include "common/settings.h"
#include "store/database.h"
#include "store/recordset.h"
#include "store/storeerror.h"

namespace queries {

// The same index means the same apparatus in all eight arrays, and in the column order of the
// SELECT lists that are read by position. A new order must be applied to all of them together.
const char *const ColumnesAparell[6] = {"Corda", "Aro", "Pilota", "Masses", "Cinta", "Mans"};
const char *const ColumnesRang[6] = {"RanCor", "RanAro", "RanPil", "RanMas", "RanCin", "RanMan"};
const char *const ColumnesPunts[6] = {"PuntCor", "PuntAro", "PuntPil", "PuntMas", "PuntCin", "PuntMan"};
const char *const ColumnesD[6] = {"DCorda", "DAro", "DPilota", "DMasses", "DCinta", "DMans"};
const char *const ColumnesPer[6] = {"PerCorda", "PerAro", "PerPilota", "PerMasses", "PerCinta", "PerMans"};
const char *const ColumnesNum[6] = {"NumCor", "NumAro", "NumPil", "NumMas", "NumCin", "NumMan"};
const char *const ColumnesSiNoNota[6] = {"SiNoNotaCor", "SiNoNotaAro", "SiNoNotaPil",
                                         "SiNoNotaMas", "SiNoNotaCin", "SiNoNotaMan"};
const char *const ColumnesSiNoPunts[6] = {"SiNoPuntsCor", "SiNoPuntsAro", "SiNoPuntsPil",
                                          "SiNoPuntsMas", "SiNoPuntsCin", "SiNoPuntsMan"};

int OpcionsConsulta::numResultats() const
{
    return int(common::Settings::leadingNumber(txNum));
}

// Without a number of results the selection goes by whole results, even when opNotes is 1 or 3.
bool OpcionsConsulta::seleccioPerAparell() const
{
    // Option 0 is enabled whenever a number of results is given.
    return !txNum.isEmpty() && (opNotes == 1 || opNotes == 3);
}

// Text that already has a percent sign is kept unless its number is 0. Otherwise at most three
// characters are kept: "85" gives "85%", "1000" gives "100%", and "0%" is reduced to "0" and gets
// its sign back.
QString normalitzarPercentatge(const QString &text)
{
    QString t = text;
    if (common::Settings::leadingNumber(t) == 0)
        t = QStringLiteral("0");
    if (!t.contains(QLatin1Char('%')))
        t = t.left(3) + QLatin1Char('%');
    return t;
}

// Only the first row of Dades is looked at. With no row the model is empty, matches none of the
// codes and ends in the last return.
ModelFitxer llegirModel(store::Database &db)
{
    const QList<QVariantList> r = db.rows(QStringLiteral("SELECT Model, Titol FROM Dades"));
    ModelFitxer m;
    const QString model = r.isEmpty() ? QString() : r.first().value(0).toString();
    const QString titol = r.isEmpty() ? QString() : r.first().value(1).toString();
    // Models that are refused, each with the number of the message returned in missatgeTipus.
    static const struct {
        const char *model;
        int missatge;
    } Rebutjats[] = {{"AFEM", 838}, {"AMAS", 54}, {"ATRA", 56}, {"CFEM", 57}, {"CMAS", 37}, {"CTRA", 39}};
    if (model == QLatin1String("ARIT")) {
        m.titol = titol;
        return m;
    }
    if (model == QLatin1String("CRIT")) {
        m.tipus = TipusFitxer::Consulta;
        m.titol = titol;
        return m;
    }
    for (const auto &r : Rebutjats)
        if (model == QLatin1String(r.model)) {
            m.tipus = TipusFitxer::Rebutjat;
            m.missatgeTipus = r.missatge;
            return m;
        }
    return m;  // another kind: a competition without a title
}

QVector<CompeticioDesada> llegirCompeticions(store::Database &db)
{
    QVector<CompeticioDesada> out;
    for (const QVariantList &r : db.rows(QStringLiteral("SELECT Competicio, Path, Id_Compe FROM Competicio"))) {
        CompeticioDesada c;
        c.titol = r.value(0).toString();
        c.path = r.value(1).toString();
        c.idCompe = r.value(2).toInt();
        // Asked once for each competition: a single excluded row in Notes is enough to set the
        // mark.
        c.teExcloses = db.scalar(QStringLiteral("SELECT count(*) FROM Notes WHERE Id_Compe = ? AND Exclou = true"),
                                 {c.idCompe}).toInt() > 0;
        out << c;
    }
    return out;
}

namespace {

// A Yes/No column read as a Boolean: the stored -1 (or any value other than 0) is true.
bool siNo(const QVariant &v)
{
    return !v.isNull() && v.toInt() != 0;
}

}  // namespace

// o is both input and output: the caller fills in the defaults, and only columns that can be read
// replace them. With no row in Dades it comes back untouched.
DadesConsulta llegirDadesConsulta(store::Database &db, OpcionsConsulta &o)
{
    DadesConsulta d;
    store::Recordset rs = db.openRecordset(QStringLiteral("Dades"), {}, store::RecordsetType::Snapshot);
    if (rs.eof())
        return d;
    // Each column is read on its own: one that is missing leaves its option as it was.
    auto llegir = [&rs](const char *columna, const std::function<void(const QVariant &)> &aplicar) {
        // Only store errors are absorbed, each for its own column, so the columns after it are
        // still read.
        try {
            aplicar(rs.value(QString::fromLatin1(columna)));
        } catch (const store::StoreError &) {
        }
    };
    llegir("Titol", [&](const QVariant &v) { d.titol = v.toString().toUpper(); });
    // Compared with 1 and not passed through siNo, because escriureOpcions stores this option as
    // the number 1 or 0; a stored -1 reads as false.
    llegir("SiNoPunts", [&](const QVariant &v) { o.punts = v.toInt() == 1; });
    llegir("SiPuntsCate", [&](const QVariant &v) { o.puntsCate = siNo(v); });
    llegir("SiPuntsApa", [&](const QVariant &v) { o.puntsApa = siNo(v); });
    llegir("ChExclou", [&](const QVariant &v) { o.exclou = siNo(v); });
    llegir("ChValor", [&](const QVariant &v) { o.valor = siNo(v); });
    llegir("Duplicar", [&](const QVariant &v) { o.duplicar = siNo(v); });
    llegir("MarcarExcloses", [&](const QVariant &v) { o.marcar = siNo(v); });
    llegir("PerPercent", [&](const QVariant &v) { o.percent = siNo(v); });
    llegir("PerMillor", [&](const QVariant &v) { o.perMillor = siNo(v); });
    llegir("Criteri", [&](const QVariant &v) { d.criteri = v.toString(); });
    llegir("OpNotes", [&](const QVariant &v) {
        // A Null keeps the caller's option; other values are forced into 0 to 3, so a stored 7
        // becomes 3.
        if (!v.isNull())
            o.opNotes = qBound(0, v.toInt(), 3);
    });
    llegir("TxNum", [&](const QVariant &v) {
        if (!v.isNull())
            o.txNum = v.toString();
    });
    llegir("SiEquip", [&](const QVariant &v) { o.equipsClub = siNo(v); });
    // The table holds a plain number and the option a text: 85 is read as "85%", and
    // escriureOpcions takes the leading number out again.
    auto percent = [](const QVariant &v) { return QString::number(v.toDouble()) + QLatin1Char('%'); };
    llegir("PerMin", [&](const QVariant &v) {
        if (!v.isNull())
            o.perMin = percent(v);
    });
    llegir("PerMax", [&](const QVariant &v) {
        if (!v.isNull())
            o.perMax = percent(v);
    });
    llegir("Desempat", [&](const QVariant &v) { o.desempat = siNo(v); });
    return d;
}

void escriureOpcions(store::Database &db, const OpcionsConsulta &o, const QString &titol, const QVariant &logo)
{
    store::Recordset rs = db.openRecordset(QStringLiteral("Dades"));
    // The values go into the existing first row and none is added, so an empty Dades is an error
    // here.
    if (rs.eof())
        throw store::StoreError(3021, QStringLiteral("Dades"), QStringLiteral("Dades"));
    rs.edit();
    rs.setValue(QStringLiteral("1LogoNom"), logo);
    rs.setValue(QStringLiteral("SiNoPunts"), o.punts ? 1 : 0);
    rs.setValue(QStringLiteral("SiPuntsCate"), o.puntsCate);
    rs.setValue(QStringLiteral("SiPuntsApa"), o.puntsApa);
    // A value outside 0 to 3 leaves the stored one as it was, and so does an empty minimum or
    // maximum percentage below.
    if (o.opNotes >= 0 && o.opNotes <= 3)
        rs.setValue(QStringLiteral("OpNotes"), o.opNotes);
    rs.setValue(QStringLiteral("TxNum"), o.txNum);
    rs.setValue(QStringLiteral("ChExclou"), o.exclou);
    rs.setValue(QStringLiteral("ChValor"), o.valor);
    rs.setValue(QStringLiteral("Duplicar"), o.duplicar);
    rs.setValue(QStringLiteral("MarcarExcloses"), o.marcar);
    rs.setValue(QStringLiteral("SiEquip"), o.equipsClub);
    rs.setValue(QStringLiteral("PerPercent"), o.percent);
    rs.setValue(QStringLiteral("PerMillor"), o.perMillor);
    rs.setValue(QStringLiteral("Desempat"), o.desempat);
    if (!o.perMin.isEmpty())
        rs.setValue(QStringLiteral("PerMin"), common::Settings::leadingNumber(o.perMin));
    if (!o.perMax.isEmpty())
        rs.setValue(QStringLiteral("PerMax"), common::Settings::leadingNumber(o.perMax));
    rs.setValue(QStringLiteral("Titol"), titol);
    // The values set since edit() go to the table together in this call.
    rs.update();
}

ReferenciaD llegirReferencia(store::Database &general, const QString &categoria)
{
    ReferenciaD r;
    const QList<QVariantList> files = general.rows(
        QStringLiteral("SELECT DCorda, DAro, DPilota, DMasses, DCinta, DMans FROM Categoria WHERE Categoria = ?"),
        {categoria});
    if (files.isEmpty())
        return r;
    // trobada tells a category that is missing from one that exists with empty marks; a Null mark
    // becomes an empty text.
    r.trobada = true;
    for (int a = 0; a < 6; ++a)
        r.valors[a] = files.first().value(a).toString();
    return r;
}

QVector<CategoriaReferencia> llistarReferencies(store::Database &general, const QString &textCap)
{
    QVector<CategoriaReferencia> out;
    // textCap is a parameter so that the entry with that name stays out of the list. Column 0 is
    // the name, 1 to 6 the marks and 7 the id that posarReferencia expects.
    for (const QVariantList &r : general.rows(QStringLiteral(
             "SELECT Categoria, DCorda, DAro, DPilota, DMasses, DCinta, DMans, IdAuto FROM Categoria "
             "WHERE Grup = false AND Rit = true AND Categoria <> ? ORDER BY Categoria"),
             {textCap})) {
        CategoriaReferencia c;
        c.categoria = r.value(0).toString();
        for (int a = 0; a < 6; ++a)
            c.valors[a] = r.value(1 + a).toString();
        c.id = r.value(7).toLongLong();
        out << c;
    }
    return out;
}

bool posarReferencia(store::Database &general, qint64 id, int aparell, const QString &valor)
{
    // The range is checked first because the index picks the column name from ColumnesD. A column
    // name cannot be a bound parameter, so it is put into the SQL text, while the value and the id
    // are bound.
    if (aparell < 0 || aparell > 5)
        return false;
    return general.execute(QStringLiteral("UPDATE Categoria SET [%1] = ? WHERE IdAuto = ?").arg(QLatin1String(ColumnesD[aparell])),
                           {valor.isEmpty() ? QVariant() : QVariant(valor), id})
           > 0;
}

QString normalitzarReferencia(const QString &text)
{
    QString t = text;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    // Tidies a D mark as typed. "7,5" becomes "7.5"; two characters such as "7." give an empty
    // text, and so do three without a single point in the middle, such as "750". One character, or
    // four and more, pass with only the comma replaced.
    if (t.size() == 2)
        return QString();
    if (t.size() == 3 && !(t.at(1) == QLatin1Char('.') && t.at(0) != QLatin1Char('.') && t.at(2) != QLatin1Char('.')))
        return QString();
    return t;
}

QVariant logoOrganitzacio(store::Database &general)
{
    const QList<QVariantList> r = general.rows(QStringLiteral("SELECT Fotos FROM [El Meu Equip]"));
    // Without a row the logo is a Null value, which escriureOpcions can be given like any other;
    // with several rows the first one counts.
    return r.isEmpty() ? QVariant() : r.first().value(0);
}

}  // namespace queries
