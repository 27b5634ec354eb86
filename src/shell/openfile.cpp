#include "shell/openfile.h"

#include <QFileInfo>
#include <QSet>

#include "common/messages.h"
#include "common/paths.h"
#include "common/settings.h"
#include "store/database.h"
#include "store/recordset.h"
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

// The columns of db's tables that the same tables of the template lack, as "table.column".
QStringList columnesDesconegudes(store::Database &db, const QString &plantilla, const QString &connect)
{
    QStringList out;
    if (!QFileInfo::exists(plantilla))
        return out;
    store::Database model = store::Database::open(plantilla, connect);
    const QStringList propies = db.tableNames();
    for (const QString &taula : model.tableNames()) {
        bool present = false;
        for (const QString &t : propies)
            present = present || t.compare(taula, Qt::CaseInsensitive) == 0;
        if (!present)
            continue;
        QSet<QString> conegudes;
        for (const QString &c : model.columnNames(taula))
            conegudes.insert(c.toLower());
        for (const QString &c : db.columnNames(taula))
            if (!conegudes.contains(c.toLower()))
                out << taula + QLatin1Char('.') + c;
    }
    return out;
}

}  // namespace

DadesFitxer llegirDades(const QString &path, const QString &connect)
{
    DadesFitxer d;
    d.path = path;
    store::Database db = store::Database::open(path, connect);
    // The engine here reports a damaged page only when it reads it: the file's own check finds the
    // damage at once, so that the repair is offered before anything is read from it.
    {
        store::Query q = db.query(QStringLiteral("PRAGMA quick_check"));
        while (q.next())
            if (q.text(0).compare(QLatin1String("ok"), Qt::CaseInsensitive) != 0)
                throw store::StoreError(store::jet::Damaged, store::jetDescription(store::jet::Damaged, path));
    }
    store::Recordset rs = db.openRecordset(QStringLiteral("Dades"), {}, store::RecordsetType::Table);
    rs.moveFirst();
    if (rs.eof())
        throw store::StoreError(store::jet::NoCurrentRecord, store::jetDescription(store::jet::NoCurrentRecord));

    d.model = rs.text(QStringLiteral("Model"));
    // A sister discipline's file is refused on its kind alone.
    if (codiModelRebutjat(d.model, CallerObrir::OrdreObrir) != 0)
        return d;
    d.consulta = d.model.startsWith(QLatin1Char('C'));
    // A file older than the version column (or without a value in it) is at version 0; the upgrade
    // adds the column. A value that is no version refuses the file as damaged (VersioDanyada).
    const QVariant versio = rs.hasField(QStringLiteral("Versio")) ? rs.value(QStringLiteral("Versio")) : QVariant();
    d.versio = versio.isNull() ? 0 : store::versioEmmagatzemada(versio, path);
    d.versioPrograma = d.consulta ? store::VersioConsulta : store::VersioCompeticio;
    // The templates the build ships hold exactly this program's columns (the program folder's copy
    // may be older).
    d.columnesDesconegudes = columnesDesconegudes(
        db,
        common::Paths::shippedFolder() + (d.consulta ? QStringLiteral("/RG/Consulta.mdb") : QStringLiteral("/RG/Gim~¬.mdb")),
        connect);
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
