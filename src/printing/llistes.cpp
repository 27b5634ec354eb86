/*
 * Builds the competition lists and the registry lists. Each builder reads its records first,
 * returns 0 before any page is begun when there are none, and otherwise passes them one by one to
 * a CosInforme: preparar must succeed, iniciarSeccio comes once, then fila per record. The plain
 * lists share imprimir and dibuixarFiles; the judges' and registry lists drive CosInforme
 * themselves to add their own cell rules. Column orders come from ordreLlista as fixed text, since
 * an ORDER BY column cannot be bound as a parameter.
 */
#include "printing/llistes.h"

#include <QDateTime>
#include <QImage>
#include <QRegularExpression>

#include "common/messages.h"
#include "printing/builders.h"
#include "printing/motor.h"

namespace printing {

namespace {

using common::MissatgeOBuit;

QString fedDe(const Registre &r)
{
    const QVariant fed = r.value(QStringLiteral("fed"));
    return fed.isNull() || !fed.isValid() ? QString() : fed.toString().trimmed();
}

// A database flag counts as true for any number but 0, so -1 and 1 both do; null and text that is
// no number are false.
bool cert(const QVariant &v)
{
    return v.isValid() && !v.isNull() && v.toDouble() != 0;
}

using ValorFila = std::function<bool(const Registre &, const QString &, QString *)>;

// Draws the records through the common steps (values unchanged, flags from Fed), the page frame
// even when there are none; false when the format has no settings row.
bool dibuixarFiles(Motor &motor, const QList<Registre> &records, const ValorFila &valor)
{
    CosInforme cos(motor);
    if (!cos.preparar())
        return false;
    cos.iniciarSeccio();
    for (const Registre &r : records)
        cos.fila(
            r, [&](const QString &code, QString *value) { return valor && valor(r, code, value); },
            [&] { return fedDe(r); }, false);
    return true;
}

// Prints every record through the common steps; the number printed (0: nothing).
int imprimir(Motor &motor, const QList<Registre> &records, const ValorFila &valor = {})
{
    if (records.isEmpty())
        return 0;
    return dibuixarFiles(motor, records, valor) ? int(records.size()) : 0;
}

// The participants' and withdrawals' own codes.
bool valorParticipant(Motor &motor, const Registre &r, const QString &code, QString *value)
{
    if (code == QLatin1String("$Any")) {
        *value = anyDe(r.value(QStringLiteral("dataneix")));
        return true;
    }
    if (code == QLatin1String("$NoEquip")) {
        if (cert(r.value(QStringLiteral("noequip"))))
            *value = MissatgeOBuit(737, motor.dialeg().idioma);
        return true;
    }
    return false;
}

// Serves both lists: kind 5 reads gim, kind 21 reads Baixes. The dialog's selected rows apply to
// participants only; withdrawals print every record the condition lets through.
int participantsOBaixes(Motor &motor, bool baixes)
{
    Dialeg &d = motor.dialeg();
    const CondicioLlistat &c = motor.estat().condicio;
    const QString order = ordreLlista(baixes ? 21 : 5, d.CbOrdreCom);
    // From the table itself unless its indexes were found whole: a participant a category index
    // lost would be missing from her category's list.
    QList<Registre> records = llegirRegistresSencers(
        motor.dades(), baixes ? QStringLiteral("Baixes") : QStringLiteral("gim"),
        [&](const QString &taula) {
            return QStringLiteral("select * from %1 where %2 order by %3").arg(taula, c.sql(), order.isEmpty() ? QStringLiteral("cognoms, club") : order);
        },
        c.params());
    if (records.isEmpty())
        return 0;
    const bool seleccio = !baixes && d.seleccio;
    // With a selection this counts the rows selected in the dialog, not the records they match;
    // otherwise the records read, which in a pass per group are those of the group.
    d.nBaixes = QString::number(seleccio ? d.seleccionats.size() : records.size());
    const ValorFila valor = [&](const Registre &r, const QString &code, QString *value) {
        return valorParticipant(motor, r, code, value);
    };
    if (seleccio) {
        // A row prints when it matches a selected row: by licence, or by name when it has none.
        QList<Registre> triats;
        for (const Registre &r : records) {
            const QString licencia = textDe(r.value(QStringLiteral("licencia"))).trimmed();
            const QString nom = textDe(r.value(QStringLiteral("cognoms")));
            // A licence of "0" counts as none. Licences are compared trimmed, names exactly as
            // stored.
            const bool perNom = licencia.isEmpty() || licencia == QLatin1String("0");
            for (const QPair<QString, QString> &p : d.seleccionats) {
                if (perNom ? p.first == nom : p.second.trimmed() == licencia) {
                    triats << r;
                    // Stopping at the first match keeps a record from printing twice when two
                    // selected rows match it.
                    break;
                }
            }
        }
        if (!dibuixarFiles(motor, triats, valor))
            return 0;
        // The page frame is drawn even when no selected row matched, so 1 is returned then: 0
        // would say that no page was begun.
        return std::max<int>(1, triats.size());
    }
    return imprimir(motor, records, valor);
}

}  // namespace

// An unknown kind, or an index below 0 or past the end, gives "", for which the callers put in
// their own order. The position in each list is the dialog's order index; passadaLlistats relies
// on the positions for kinds 5 and 21 to choose the column it splits by.
QString ordreLlista(int kind, int index)
{
    // Fixed lists: the ORDER BY clause of every order of every list.
    static const QHash<int, QStringList> Orders = {
        {5, {"cognoms, club", "Dataneix, cognoms", "club, categoria, cognoms", "licencia, cognoms",
             "categoria, club, cognoms", "dorsal, cognoms", "grup, cognoms"}},
        {6, {"club", "Fed, club"}},
        {7, {"Entrenador, equip", "Equip, Entrenador", "licencia, Entrenador", "federacio, Entrenador"}},
        {8, {"Nom, Numaparell", "NumAparell, NumJut, Nom", "NumJut, NumAparell, Nom", "club, Nom"}},
        {21, {"cognoms, club", "club, categoria, cognoms", "categoria, club, cognoms", "dorsal, cognoms", "grup, cognoms"}},
    };
    return Orders.value(kind).value(index);
}

int IMPRIMIRCOMPEGIMNASTES(Motor &motor)
{
    return participantsOBaixes(motor, false);
}

int IMPRIMIRCOMPEBAIXES(Motor &motor)
{
    return participantsOBaixes(motor, true);
}

// One record per pair of club and fed, so a club whose gymnasts carry two different fed values
// prints twice. The records hold these two columns and no others.
int IMPRIMIRCOMPEEQUIPS(Motor &motor)
{
    const QString order = ordreLlista(6, motor.dialeg().CbOrdreCom);
    return imprimir(motor, llegirRegistres(motor.dades(), QStringLiteral("select club, fed from gim group by club, fed order by %1")
                                                              .arg(order.isEmpty() ? QStringLiteral("club") : order)));
}

int IMPRIMIRCOMPEENTRENADORS(Motor &motor)
{
    const QString order = ordreLlista(7, motor.dialeg().CbOrdreCom);
    return imprimir(motor, llegirRegistres(motor.dades(),
                                           QStringLiteral("select * from Entrenador where isnull(Entrenador)=false and "
                                                          "Entrenador<>'' order by %1")
                                               .arg(order.isEmpty() ? QStringLiteral("Entrenador, equip") : order)));
}

// The group named by TextCap, or by message 8 when that is empty, is left out of the list. The
// name is free text and so is bound. If both are empty the test adds nothing to Grup<>''.
int IMPRIMIRCOMPEGRUPS(Motor &motor)
{
    QString cap = motor.dialeg().TextCap;
    if (cap.isEmpty())
        cap = MissatgeOBuit(8, motor.dialeg().idioma);
    return imprimir(motor, llegirRegistres(motor.dades(),
                                           QStringLiteral("select * from Grups where isnull(Grup)=false and Grup<>'' and "
                                                          "Grup <> ? order by Grup"),
                                           {cap}));
}

int IMPRIMIRCOMPEJUTGESSES(Motor &motor)
{
    const QString order = ordreLlista(8, motor.dialeg().CbOrdreCom);
    const QList<Registre> records = llegirRegistres(
        motor.dades(), QStringLiteral("select * from jutges where isnull(nom)=false and nom<>'' order by %1")
                           .arg(order.isEmpty() ? QStringLiteral("Nom, Numaparell") : order));
    if (records.isEmpty())
        return 0;
    CosInforme cos(motor);
    if (!cos.preparar())
        return 0;
    // A panel cell: "$", the apparatus digit, three characters of the function code, the column.
    cos.celaFixa = [](const QString &code) { return code.startsWith(QLatin1Char('$')) && code != QLatin1String("$Flags"); };
    cos.iniciarSeccio();
    bool panell = false;
    for (const Registre &r : records) {
        const auto valor = [&](const QString &code, QString *value) {
            if (!code.startsWith(QLatin1Char('$')))
                return false;
            const QString aparell = textDe(r.value(QStringLiteral("numaparell"))).trimmed();
            const QString funcio = textDe(r.value(QStringLiteral("numjut")));
            // In "$1ABCnom" the apparatus is "1", the function "ABC" and the column, from position
            // 5 on, "nom". The cell takes a value only from a record with numaparell 1 and numjut
            // ABC; a code of just five characters names no column.
            const QString column = code.mid(5);
            if (code.size() > 5 && aparell == code.mid(1, 1) && funcio == code.mid(2, 3) && Motor::campLlegible(column))
                *value = textDe(r.value(column.toLower()));
            return true;
        };
        // What fila returns for one record is passed on, negated, to the next, so the records must
        // go through in order.
        panell = cos.fila(r, valor, [&] { return fedDe(r); }, false, !panell);
    }
    return records.size();
}

}  // namespace printing

namespace printing {

// One builder for kinds 13 to 20. llistatGeneral, which is the opcio of tab 2, picks the column
// that holds the record's name, and the query arrives ready made in the dialog with its
// parameters.
int IMPRIMIRLLISTATGENERAL(Motor &motor)
{
    Dialeg &d = motor.dialeg();
    const QList<Registre> records = llegirRegistres(motor.dades(), d.registreSql, d.registreParams);
    if (records.isEmpty())
        return 0;
    static const char *const Names[] = {"gimnasta", "club", "categoria", "jutges", "federacio", "categoriajut",
                                        "entrenador", "categoriaentrena"};
    const int tipus = d.llistatGeneral;
    if (tipus < 0 || tipus > 7)
        return 0;
    const QString nameColumn = QLatin1String(Names[tipus]);
    // Lists 0, 1, 3 and 6 are matched on licence and name together, the others on name alone. For
    // the former the pairs of registreClaus hold the licence first and the name second, the
    // reverse of seleccionats in the participants list; for the others the name comes first.
    const bool perLlicencia = tipus == 0 || tipus == 1 || tipus == 3 || tipus == 6;
    CosInforme cos(motor);
    if (!cos.preparar())
        return 0;
    cos.iniciarSeccio();
    int printed = 0;
    for (const Registre &r : records) {
        if (d.registreSeleccio) {
            const QString name = textDe(r.value(nameColumn));
            const QString licence = textDe(r.value(QStringLiteral("licencia"))).trimmed();
            bool match = false;
            for (const QPair<QString, QString> &k : d.registreClaus)
                if (perLlicencia ? k.first.trimmed() == licence && k.second == name : k.first == name)
                    match = true;
            if (!match)
                continue;
        }
        // Set anew for each record because it holds r by reference. True means the cell is dealt
        // with here, even when there was nothing to draw, so a missing photo or flag is still
        // claimed.
        cos.especial = [&](const FormatItem &it, double x, double y) {
            const QString &code = it.NomCamp;
            Element &e = motor.estat().ElementActual;
            e.Linia = y;
            e.Columna = x;
            e.LiniaFinal = it.LiniaFinal;
            e.ColumnaFinal = it.ColumnaFinal;
            if (code == QLatin1String("$FOTOGRAFIA")) {
                const QVariant fotos = r.value(QStringLiteral("fotos"));
                if (fotos.isValid() && !fotos.isNull()) {
                    const QImage photo = QImage::fromData(fotos.toByteArray());
                    if (!photo.isNull())
                        motor.primitives().DIBUIXAPICTUREGUARDADA(e, photo, QStringLiteral("foto"));
                }
                return true;
            }
            if (code == QLatin1String("$Flags") || code == QLatin1String("$FlagsTer")) {
                const QString column = code == QLatin1String("$FlagsTer") ? QStringLiteral("ter")
                                       : tipus == 4                    ? QStringLiteral("abre")
                                                                       : QStringLiteral("fed");
                const QVariant v = r.value(column);
                if (v.isValid() && !v.isNull()) {
                    e.Valor = Primitives::BUSCARBANDERES(v.toString().trimmed());
                    if (!e.Valor.isEmpty())
                        motor.primitives().DIBUIXAPICTURE(e);
                }
                return true;
            }
            return false;
        };
        cos.fila(r, {}, {}, false);
        ++printed;
    }
    // A selection that matched nothing still gives 1, as the section was already begun.
    return std::max(printed, 1);
}

}  // namespace printing
