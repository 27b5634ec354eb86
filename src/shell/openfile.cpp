#include "shell/openfile.h"

#include <QFileInfo>

#include "common/messages.h"
#include "common/settings.h"
#include "store/database.h"
#include "store/recordset.h"
#include "store/storeerror.h"
#include "store/upgrade.h"

namespace shell {

QString text(int code, int idioma)
{
    try {
        return common::Missatge(code, idioma);
    } catch (const common::MissingText &) {
    }
    try {
        return common::Missatge(code, 1);
    } catch (const common::MissingText &) {
        return QString();
    }
}

bool esNomReservat(const QString &path)
{
    static const char *const Reserved[] = {"consulta.mdb", "format.mdb", "general.mdb", "Gim~¬.mdb", "temp.mdb"};
    const QString name = QFileInfo(path).fileName();
    for (const char *r : Reserved)
        if (name.compare(QString::fromUtf8(r), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

int codiModelRebutjat(const QString &model, CallerObrir caller)
{
    if (model == QLatin1String("CRIT"))
        return (caller == CallerObrir::AssistentCopia || caller == CallerObrir::Inscripcio) ? 38 : 0;
    static const struct {
        const char *model;
        int code;
    } Refused[] = {{"AFEM", 838}, {"AMAS", 54}, {"ATRA", 56}, {"CFEM", 57}, {"CMAS", 37}, {"CTRA", 39}};
    for (const auto &r : Refused)
        if (model == QLatin1String(r.model))
            return r.code;
    return 0;
}

namespace {

int integer(const QVariant &v)
{
    if (v.isNull())
        return 0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? static_cast<int>(d) : static_cast<int>(common::Settings::leadingNumber(v.toString()));
}

bool valorBoolea(const QVariant &v)
{
    if (v.isNull())
        return false;
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (ok)
        return d != 0;
    const QString t = v.toString().trimmed();
    return t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || t == QLatin1String("-1");
}

// A count kept as text in some files: the number the text begins with.
int count(const QVariant &v)
{
    return static_cast<int>(common::Settings::leadingNumber(v.toString()));
}

float single(const QVariant &v, float fallback)
{
    if (v.isNull() || v.toString().trimmed().isEmpty())
        return fallback;
    return static_cast<float>(v.toDouble());
}

}  // namespace

DadesFitxer llegirDades(const QString &path, const QString &connect)
{
    DadesFitxer d;
    d.path = path;
    d.connexio = std::make_shared<store::Database>(store::Database::open(path, connect));
    store::Database &db = *d.connexio;
    // A table of the user's named Dades but for case, without the column Model, is not the
    // file's Dades: the file lacks it (its schema row lost), as a file without it does.
    if (db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'Dades'")).toInt() == 0
        && db.hasTable(QStringLiteral("Dades")) && !db.hasColumn(QStringLiteral("Dades"), QStringLiteral("Model")))
        throw store::jetError(store::jet::MissingTable, QStringLiteral("Dades"));
    store::Recordset rs = db.openRecordset(QStringLiteral("Dades"), {}, store::RecordsetType::Table);
    rs.moveFirst();
    if (!rs.eof()) {
        d.model = rs.text(QStringLiteral("Model"));
        // A sister discipline's file is refused on its kind alone.
        if (codiModelRebutjat(d.model, CallerObrir::OrdreObrir) != 0)
            return d;
    }
    d.consulta = d.model.startsWith(QLatin1Char('C'));
    d.versioPrograma = d.consulta ? store::VersioConsulta : store::VersioCompeticio;
    // The check every reader of the file makes: a damaged file throws (the damage the engine
    // finds offers the repair); a file of a newer version is refused by the caller, which tells
    // its version or the columns this program does not know.
    try {
        d.versio = store::comprovarFitxer(db, d.consulta);
    } catch (const store::VersioPosterior &e) {
        d.versio = e.versio();
        d.columnesDesconegudes = e.columnes();
        return d;
    }
    d.titol = rs.text(QStringLiteral("Titol"));
    d.numGm = integer(rs.value(QStringLiteral("NumGm")));
    d.numNt = integer(rs.value(QStringLiteral("NumNt")));
    d.numPar = integer(rs.value(QStringLiteral("NumPar")));
    d.ranquinCat = valorBoolea(rs.value(QStringLiteral("RanquinCat")));
    if (d.consulta)
        d.siNoPunts = integer(rs.value(QStringLiteral("SiNoPunts")));

    // Options that older files lack take the values the schema upgrade gives them.
    const bool teEquips = d.consulta ? d.versio > 1 : d.versio > 9;
    if (teEquips) {
        d.selNotesEquips = valorBoolea(rs.value(QStringLiteral("SelNotesEquips")));
        d.numNotesEquips = count(rs.value(QStringLiteral("NumNotesEquips")));
    }
    const bool teIndividual = d.consulta ? d.versio > 1 : d.versio > 14;
    if (teIndividual) {
        d.selNotesIndividual = valorBoolea(rs.value(QStringLiteral("SelNotesIndividual")));
        d.numNotesIndividual = count(rs.value(QStringLiteral("NumNotesIndividual")));
    }
    const bool teDesempat = d.consulta ? d.versio > 1 : d.versio > 4;
    if (teDesempat)
        d.desempat = valorBoolea(rs.value(QStringLiteral("Desempat")));
    d.qualificacioDisponible = !d.consulta && d.versio > 5;
    if (d.qualificacioDisponible)
        d.qualificacio = valorBoolea(rs.value(QStringLiteral("Qualificacio")));
    if (!d.consulta && d.versio > 16) {
        d.notaMaximaD = single(rs.value(QStringLiteral("NotaMaximaD")), 10);
        d.notaMaximaE = single(rs.value(QStringLiteral("NotaMaximaE")), 10);
    }
    if (!d.consulta && d.versio > 18)
        d.notaEDeduccio = valorBoolea(rs.value(QStringLiteral("NotaEDeduccio")));
    return d;
}

}  // namespace shell
