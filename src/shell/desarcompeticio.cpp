// Creating a competition file from the template or as a copy of another competition.
#include "shell/desarcompeticio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

#include "common/apparatus.h"
#include "common/databasefile.h"
#include "common/messages.h"
#include "common/paths.h"
#include "common/settings.h"
#include "common/workingfolder.h"
#include "shell/openfile.h"
#include "shell/organisationprofile.h"
#include "store/database.h"
#include "store/recordset.h"
#include "store/upgrade.h"

namespace shell {

namespace {

QString preferencia(const char *key)
{
    return common::Settings::read(QStringLiteral("Preferencies"), QLatin1String(key));
}

// The working folders of creations: ".torvel-creation-XXXXXX" beside the target, each holding the
// file under construction under the target's name.
const QString PrefixCreacio = QStringLiteral(".torvel-creation-");

void esborrarFitxer(const QString &path)
{
    common::removeDatabaseFile(path);
}

ErrorCreacio classificar(int numero)
{
    switch (numero) {
    case store::jet::FileNotFound:
    case store::jet::InvalidPath:
        return ErrorCreacio::NoTrobat;
    case store::jet::MissingTable:
    case store::jet::MissingItem:
    case store::jet::NoCurrentRecord:
    case store::jet::UnrecognizedFormat:
    case store::jet::Damaged:
        return ErrorCreacio::NoTorvel;
    case store::jet::Locked:
    case store::jet::CouldNotUpdateLocked:
    case store::jet::CannotOpen:
    case store::jet::ReadOnly:
        return ErrorCreacio::Bloquejat;
    default:
        return ErrorCreacio::Altre;
    }
}

// An integer quota as the settings hold it; nothing when the text is empty or not a whole number.
std::optional<int> quota(const QString &text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

// The Dades row of a file made from the template.
void escriureDadesPlantilla(store::Database &db, const PeticioCreacio &p, const QString &identitat)
{
    const OpcionsNovaCompeticio &o = p.opcions;
    store::Recordset rs = db.openRecordset(QStringLiteral("Dades"), {}, store::RecordsetType::Table);
    rs.moveFirst();
    rs.edit();
    const QVariant logo = logoOrganitzacio(
        p.general.isEmpty() ? common::Paths::programFile(QStringLiteral("General.mdb")) : p.general, p.connectGeneral);
    if (logo.isValid())
        rs.setValue(QStringLiteral("1LogoNom"), logo);
    rs.setValue(QStringLiteral("Titol"), p.titol.toUpper());
    rs.setValue(QStringLiteral("Lloc"), p.lloc);
    rs.setValue(QStringLiteral("Data"), p.data);
    rs.setValue(QStringLiteral("NotaMaximaD"), static_cast<double>(o.notaMaximaD));
    rs.setValue(QStringLiteral("NotaMaximaE"), static_cast<double>(o.notaMaximaE));
    rs.setValue(QStringLiteral("NotaEDeduccio"), o.notaEDeduccio);
    rs.setValue(QStringLiteral("RanquinCat"), o.ranquinCat);
    rs.setValue(QStringLiteral("Desempat"), o.desempat);
    // The team and best-marks choices go into the file too, so that it opens again as created.
    rs.setValue(QStringLiteral("NumGm"), o.numGm);
    rs.setValue(QStringLiteral("NumPar"), o.numPar);
    rs.setValue(QStringLiteral("NumNt"), o.numNt);
    rs.setValue(QStringLiteral("SelNotesEquips"), o.selNotesEquips);
    rs.setValue(QStringLiteral("NumNotesEquips"), o.numNotesEquips);
    rs.setValue(QStringLiteral("SelNotesIndividual"), o.selNotesIndividual);
    rs.setValue(QStringLiteral("NumNotesIndividual"), o.numNotesIndividual);
    // The quotas of the previous competition, where there are any.
    const struct {
        const char *column;
        const QString *value;
    } quotes[] = {{"QInd", &p.quotes.qInd}, {"QIndMax", &p.quotes.qIndMax}, {"QIndRes", &p.quotes.qIndRes},
                  {"QApa", &p.quotes.qApa}, {"QApaMax", &p.quotes.qApaMax}, {"QApaRes", &p.quotes.qApaRes},
                  {"QEquip", &p.quotes.qEquip}, {"QConjun", &p.quotes.qConjun}};
    for (const auto &q : quotes)
        if (const std::optional<int> v = quota(*q.value))
            rs.setValue(QLatin1String(q.column), *v);
    if (!p.quotes.opFed.isEmpty())
        rs.setValue(QStringLiteral("QAgrupar"), common::Settings::leadingNumber(p.quotes.opFed) == 1);
    rs.setValue(QStringLiteral("Id_Compe"), identitat);
    rs.update();
}

void escriureJutges(store::Database &db, const OpcionsNovaCompeticio &o, int idioma)
{
    for (const FilaJutge &j : jutgesNovaCompeticio(o, idioma))
        db.execute(QStringLiteral("insert into Jutges (Nom, NumJut, Aparell, NumAparell, TipusCom) values (?, ?, ?, ?, ?)"),
                   {j.nom, j.numJut, j.aparell, j.numAparell, j.tipusCom});
}

// The Dades row of a copy: its own title, place, dates and identity. The source's key at the
// federation's web service stays with the source.
void escriureDadesCopia(store::Database &db, const PeticioCreacio &p, const QString &identitat)
{
    store::Recordset rs = db.openRecordset(QStringLiteral("Dades"), {}, store::RecordsetType::Table);
    rs.moveFirst();
    rs.edit();
    rs.setValue(QStringLiteral("Titol"), p.titol.toUpper());
    rs.setValue(QStringLiteral("Lloc"), p.lloc);
    rs.setValue(QStringLiteral("Data"), p.data);
    rs.setValue(QStringLiteral("Id_Compe"), identitat);
    if (rs.hasField(QStringLiteral("Clau")))
        rs.setValue(QStringLiteral("Clau"), QVariant());
    rs.update();
}

}  // namespace

std::function<void(PasCreacio, const QString &)> &pasCreacioHook()
{
    static std::function<void(PasCreacio, const QString &)> hook;
    return hook;
}

void escombrarCreacionsAturades(const QString &carpeta)
{
    if (carpeta.isEmpty() || !QFileInfo(carpeta).isDir())
        return;
    // (What earlier versions built beside the target under a name of its own, unmarked, stays: by
    // its name and content alone it cannot be told from a user's file.)
    common::sweepWorkingFolders(carpeta, PrefixCreacio);
}

QuotesDesades quotesDesades()
{
    QuotesDesades q;
    q.qInd = preferencia("CbQInd");
    q.qIndMax = preferencia("CbQIndMax");
    q.qIndRes = preferencia("CbQIndRes");
    q.qApa = preferencia("CbQApa");
    q.qApaMax = preferencia("CbQApaMax");
    q.qApaRes = preferencia("CbQApaRes");
    q.qEquip = preferencia("CbQFed");
    q.qConjun = preferencia("CbQCon");
    q.opFed = preferencia("OpFed");
    return q;
}

QVector<FilaJutge> jutgesNovaCompeticio(const OpcionsNovaCompeticio &o, int idioma)
{
    QVector<FilaJutge> out;
    if (o.jutgesD <= 0)
        return out;
    QVector<int> panels;
    for (int a = 1; a <= 6; ++a)
        if (o.aparells[a - 1])
            panels << a;
    if (panels.isEmpty())
        panels << 0;
    const QString jutgessa = text(144, idioma);
    int n = 0;
    for (int a : panels) {
        const QString aparell = a == 0 ? text(10, idioma) : text(common::apparatusMessage(a), idioma);
        for (int k = 1; k <= o.jutgesD; ++k)
            out.append({jutgessa + QLatin1Char(' ') + QString::number(++n), QStringLiteral("D-") + QString::number(k),
                        aparell, a, 1});
        for (int k = 1; k <= o.jutgesE; ++k)
            out.append({jutgessa + QLatin1Char(' ') + QString::number(++n), QStringLiteral("E-") + QString::number(k),
                        aparell, a, 3});
    }
    return out;
}

ValorsPlantilla llegirValorsPlantilla(const QString &plantilla, const QString &connect)
{
    ValorsPlantilla v;
    try {
        store::Database db = store::Database::open(plantilla, connect);
        const QList<QVariantList> rows = db.rows(
            QStringLiteral("select NumGm, NumPar, NumNt, NumNotesEquips, SelNotesEquips from Dades order by rowid limit 1"));
        if (rows.isEmpty())
            return v;
        const QVariantList &r = rows.first();
        v.numGm = r[0].toInt();
        v.numPar = r[1].toInt();
        v.numNt = r[2].toInt();
        v.numNotesEquips = static_cast<int>(common::Settings::leadingNumber(r[3].toString()));
        v.selNotesEquips = r[4].toInt() != 0;
        // Values out of the lists' ranges (marks counted <= competing <= team size <= 10).
        v.numGm = qBound(1, v.numGm, 10);
        v.numPar = qBound(1, v.numPar, v.numGm);
        v.numNt = qBound(1, v.numNt, v.numPar);
        v.llegida = true;
    } catch (const std::exception &) {
        v = ValorsPlantilla();
    }
    return v;
}

ResultatCreacio crearFitxerCompeticio(const PeticioCreacio &p)
{
    ResultatCreacio r;
    r.copia = !p.origen.isEmpty();
    if (p.desti.trimmed().isEmpty()) {
        r.error = ErrorCreacio::DestiBuit;
        return r;
    }
    const QString desti = QFileInfo(p.desti).absoluteFilePath();
    r.path = desti;
    if (esNomReservat(desti)) {
        r.error = ErrorCreacio::NomReservat;
        return r;
    }
    if (QFileInfo::exists(desti)) {
        r.error = ErrorCreacio::DestiExisteix;
        return r;
    }
    // A file at the target's journal name that the engine did not write would be taken by the new
    // file as its journal: nothing is built while it is there.
    const auto diariAlie = [&r](const QString &fitxer) {
        const QString alie = store::diariAlie(fitxer);
        if (alie.isEmpty())
            return false;
        r.error = ErrorCreacio::DiariAlie;
        r.numero = store::jet::CannotOpen;
        r.fitxerAmbDiariAlie = fitxer;
        r.diariAlie = alie;
        return true;
    };
    if (diariAlie(desti))
        return r;
    const QString origen = r.copia ? p.origen
                                   : (p.plantilla.isEmpty() ? common::Paths::programFile(QStringLiteral("Gim~¬.mdb"))
                                                            : p.plantilla);
    if (!QFileInfo(origen).isFile() || !QFileInfo(desti).absoluteDir().exists()) {
        r.error = ErrorCreacio::NoTrobat;
        r.numero = store::jet::FileNotFound;
        return r;
    }

    // The file is built in a working folder of its own beside the target, held while it is built;
    // what stopped creations left in the target's folder goes first.
    escombrarCreacionsAturades(QFileInfo(desti).absolutePath());
    const common::WorkingFolder carpeta(QFileInfo(desti).absolutePath(), PrefixCreacio);
    if (!carpeta.valid()) {
        r.error = ErrorCreacio::Bloquejat;
        r.numero = store::jet::CannotOpen;
        r.descripcio = store::jetDescription(store::jet::CannotOpen, desti);
        return r;
    }
    const QString temporal = carpeta.filePath(QFileInfo(desti).fileName());
    const QString identitat = p.identitat.isEmpty() ? store::identitatCompeticio(p.identificadorInstallacio) : p.identitat;
    try {
        // A consistent copy of the source, also when other computers are writing to it.
        {
            store::Database source = store::Database::open(origen, p.connect);
            source.compactInto(temporal);
        }
        if (pasCreacioHook())
            pasCreacioHook()(PasCreacio::Copiat, temporal);
        if (!r.copia) {
            // The schema upgrade runs before anything is written into the new file.
            store::ActualitzarVersioCompeticio(temporal, p.connect, p.identificadorInstallacio);
            store::Database db = store::Database::open(temporal, p.connect);
            store::Transaction tx(db);
            escriureDadesPlantilla(db, p, identitat);
            escriureJutges(db, p.opcions, p.idioma);
            if (pasCreacioHook())
                pasCreacioHook()(PasCreacio::Escrivint, temporal);
            tx.commit();
        } else {
            {
                store::Database db = store::Database::open(temporal, p.connect);
                const QString cap = p.textCap.isEmpty() ? text(8, p.idioma) : p.textCap;
                r.copiaFinal = aprimarCopia(db, p.copia, cap, p.esborrarResultatsFinal).copiaFinal;
            }
            store::ActualitzarVersioCompeticio(temporal, p.connect, p.identificadorInstallacio);
            store::Database db = store::Database::open(temporal, p.connect);
            escriureDadesCopia(db, p, identitat);
        }
        // Complete: the file takes its name (never over a file that appeared meanwhile).
        if (QFileInfo::exists(desti)) {
            esborrarFitxer(temporal);
            r.error = ErrorCreacio::DestiExisteix;
            return r;
        }
        // A journal that a writer of an earlier file of this name, since removed, left beside the
        // name goes first: SQLite would play it back into the new file.
        if (store::settleJournal(desti) != common::ReplaceFailure::None)
            throw store::jetError(store::jet::CannotOpen, desti);
        if (!QFile::rename(temporal, desti))
            throw store::jetError(store::jet::CannotOpen, desti);
    } catch (const store::StoreError &e) {
        esborrarFitxer(temporal);
        r.numero = e.number();
        r.descripcio = e.description();
        r.objecte = e.objecte();
        r.error = classificar(e.number());
        // One put beside the target meanwhile, or lying beside the source, is told as what it is;
        // so is one the first look lets through that the store's file layer refused as the engine
        // was about to play it back or take it in (the error names it).
        if (e.number() == store::jet::CannotOpen && !diariAlie(desti) && !diariAlie(origen)) {
            const QString nom = QFileInfo(e.objecte()).absoluteFilePath();
            for (const QString &fitxer : {desti, origen})
                for (const QString &c : common::databaseCompanions(fitxer))
                    if (!e.objecte().isEmpty() && r.error != ErrorCreacio::DiariAlie && QFileInfo(c).absoluteFilePath() == nom) {
                        r.error = ErrorCreacio::DiariAlie;
                        r.fitxerAmbDiariAlie = fitxer;
                        r.diariAlie = e.objecte();
                    }
        }
    } catch (const std::exception &e) {
        esborrarFitxer(temporal);
        r.descripcio = QString::fromLocal8Bit(e.what());
        r.error = ErrorCreacio::Altre;
    }
    return r;
}

}  // namespace shell
