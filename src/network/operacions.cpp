#include "network/operacions.h"

#include <QHash>
#include <QVariant>

#include "store/database.h"
#include "store/escripturaexacta.h"

namespace network {

namespace {

// One text field of a participant record: TAB, CR and LF would split the record's fields and "|"
// would end the record, so none of them is sent.
QString campNet(QString text)
{
    for (const char c : {'\t', '\r', '\n', '|'})
        text.remove(QLatin1Char(c));
    return text;
}

QString senseComesNiI(QString text)
{
    text.remove(QLatin1Char(','));
    text.remove(QLatin1Char('&'));
    return campNet(text);
}

int enterDe(const QVariant &v)
{
    return v.isNull() ? 0 : v.toInt();
}

}  // namespace

void CARREGARDADESAPERSERVICEWEB(cStringBuilder &buffer, const OpcionsExportacio &opcions, int dorsal,
                                 const QString &nom, int aparell, int ordrePas, const QString &categoria,
                                 const QString &club, int subdivisio)
{
    const int n = opcions.jutges.numD(aparell);
    const int m = opcions.jutges.numE(aparell);
    const QString nomAparell = aparell >= 1 && aparell <= 6 ? campNet(opcions.nomsAparells[aparell]) : QString();
    const QString sub = subdivisio != 0 ? QString::number(subdivisio) + QStringLiteral("ª ") + campNet(opcions.textSubdivisio)
                                        : QString();
    const QChar tab = QLatin1Char('\t');
    const QString abans = QString::number(dorsal) + tab + senseComesNiI(nom) + tab + campNet(opcions.idCompeticio) + tab +
                          QString::number(aparell) + tab + QString::number(ordrePas) + tab + campNet(categoria) + tab +
                          senseComesNiI(club) + tab + QLatin1Char('0') + tab;
    const QString despres = tab + nomAparell + tab + sub + tab + QLatin1Char('|');
    for (int k = 1; k <= n; ++k)
        buffer.Append(abans + QLatin1Char('D') + QString::number(k) + despres);
    for (int k = 1; k <= m; ++k)
        buffer.Append(abans + QLatin1Char('E') + QString::number(k) + despres);
    buffer.Append(abans + QLatin1Char('P') + despres);
}

bool ComprovarSiHiHaAparellDoblat(store::Database &db, int dorsal, int aparell, int ordrePas)
{
    const QList<QVariantList> files = db.rows(
        QStringLiteral("Select OrdrePas from Rot not indexed where Aparell = ? and Num = ? order by Ordrepas;"), {aparell, dorsal});
    return files.size() > 1 && enterDe(files.first().value(0)) != ordrePas;
}

namespace {

// Goes through the exercises still to judge in the order of passage and hands the records of each
// one that is sent to afegir (and, when given, to exercicis). progres gets the rows read of the rows
// selected; false stops. Returns the number of rows selected.
int recorrerParticipants(store::Database &db, const OpcionsExportacio &opcions, int subdivisio,
                         const std::function<void(const QString &registres)> &afegir,
                         const std::function<bool(int fetes, int total)> &progres,
                         QVector<scoring::ExerciciExportat> *exercicis = nullptr)
{
    // Read from the table itself: an index of the order or of the subdivisions that lost entries
    // since the file was opened would leave exercises out of the phones' list.
    QString condicio = QStringLiteral(" from Rot not indexed where Control = 0");
    QVariantList params;
    if (subdivisio != 0) {
        condicio += QStringLiteral(" and Subdivisio = ?");
        params << subdivisio;
    }
    // The count and the rows as one reading of the file: an exercise another computer adds or
    // takes away in between would otherwise shift the rows read against the count.
    store::Transaction lectura(db, false);
    const int total = db.scalar(QStringLiteral("Select count(*)") + condicio, params).toInt();
    if (total == 0)
        return 0;
    // Each bib's apparatus held more than once, with the first order of passage of it (as
    // ComprovarSiHiHaAparellDoblat tells one), read once from the table itself in the same reading.
    QHash<QPair<int, int>, QPair<int, int>> vegades;  // (bib, apparatus) -> (first order, rows)
    for (const QVariantList &r : db.rows(QStringLiteral("Select Num, Aparell, OrdrePas from Rot not indexed order by Num, Aparell, Ordrepas"))) {
        QPair<int, int> &v = vegades[{enterDe(r.value(0)), enterDe(r.value(1))}];
        if (v.second++ == 0)
            v.first = enterDe(r.value(2));
    }
    // The rows are read one at a time: only the request grows with the selection.
    // With each row, the key of the participant holding its bib: the phones' route names her.
    store::Query f = db.query(QStringLiteral("Select Num, Nom, Aparell, OrdrePas, Categoria, Club, Subdivisio, "
                                             "(Select g.IdGim from gim g where g.Dorsal = Rot.Num)") + condicio +
                                  QStringLiteral(" order by ordrepas;"),
                              params);
    cStringBuilder exercici;  // the records of one exercise
    int llegides = 0;
    while (f.next()) {
        ++llegides;
        if (progres && !progres(llegides, total))
            break;
        const int dorsal = enterDe(f.value(0));
        const int aparell = enterDe(f.value(2));
        const int ordrePas = enterDe(f.value(3));
        if (const QPair<int, int> v = vegades.value({dorsal, aparell}); v.second > 1 && v.first != ordrePas)
            continue;  // as ComprovarSiHiHaAparellDoblat
        exercici.Remove(0, exercici.Length());
        CARREGARDADESAPERSERVICEWEB(exercici, opcions, dorsal, f.text(1), aparell, ordrePas, f.text(4), f.text(5),
                                    enterDe(f.value(6)));
        afegir(exercici.ToString());
        if (exercicis)
            *exercicis << scoring::ExerciciExportat{dorsal, aparell, f.value(1), f.value(4),
                                                    f.value(7).isNull() ? 0 : f.value(7).toLongLong()};
    }
    lectura.commit();
    return total;
}

}  // namespace

int construirParticipants(store::Database &db, const OpcionsExportacio &opcions, int subdivisio,
                          cStringBuilder &buffer, const std::function<void(int percent)> &progress)
{
    buffer.Remove(0, buffer.Length());
    return recorrerParticipants(db, opcions, subdivisio, [&buffer](const QString &r) { buffer.Append(r); },
                                [&progress](int fetes, int total) {
                                    if (progress)
                                        progress(fetes * 100 / total);
                                    return true;
                                });
}

PeticioParticipants construirPeticioParticipants(store::Database &db, const OpcionsExportacio &opcions, int subdivisio,
                                                 const ServeiWebOpcions &servei,
                                                 const std::function<bool(int fetes, int total)> &progres)
{
    PeticioParticipants p;
    SobreSoap sobre(QStringLiteral("SetParticipantes"), espaiNomsServeiWeb(servei.servidor));
    sobre.parametre(QStringLiteral("compId"), opcions.idCompeticio);
    sobre.obrirParametre(QStringLiteral("Participantes"));
    p.files = recorrerParticipants(db, opcions, subdivisio, [&sobre](const QString &r) { sobre.afegir(r); },
                                   [&](int fetes, int total) {
                                       if (!progres || progres(fetes, total))
                                           return true;
                                       p.cancellat = true;
                                       return false;
                                   },
                                   &p.exercicis);
    sobre.tancarParametre(QStringLiteral("Participantes"));
    if (!p.cancellat)
        p.cos = sobre.acabar();
    return p;
}

QString SetCompeticion(const ServeiWebOpcions &servei, const QString &idCompeticio, const QString &titol,
                       const QString &clau)
{
    return cridarServeiWeb(servei, QStringLiteral("SetCompeticion"),
                           {{QStringLiteral("compId"), idCompeticio},
                            {QStringLiteral("compNom"), titol},
                            {QStringLiteral("compEspec"), QStringLiteral("GR")},
                            {QStringLiteral("compPass"), clau}});
}

QString SetParticipantes(const ServeiWebOpcions &servei, const QString &idCompeticio, const QString &participants)
{
    return cridarServeiWeb(servei, QStringLiteral("SetParticipantes"),
                           {{QStringLiteral("compId"), idCompeticio}, {QStringLiteral("Participantes"), participants}});
}

QString SetParticipantes(const ServeiWebOpcions &servei, const PeticioParticipants &peticio)
{
    return cridarServeiWeb(servei, QStringLiteral("SetParticipantes"), peticio.cos);
}

QString GetNotas(const ServeiWebOpcions &servei, const QString &idCompeticio, bool incloureEnviades, bool *ambResposta,
                 bool *respostaDeNotes)
{
    return cridarOperacio(servei, QStringLiteral("GetNotas"),
                          {{QStringLiteral("compId"), idCompeticio},
                           {QStringLiteral("IncluirEnviadas"),
                            incloureEnviades ? QStringLiteral("true") : QStringLiteral("false")}},
                          ambResposta, respostaDeNotes);
}

QString KillSession(const ServeiWebOpcions &servei, const QString &idCompeticio, int aparell, const QString &funcio,
                    bool *ambResposta)
{
    return cridarServeiWeb(servei, QStringLiteral("KillSession"),
                           {{QStringLiteral("compId"), idCompeticio},
                            {QStringLiteral("compApar"), QString::number(aparell)},
                            {QStringLiteral("compFuncions"), funcio}},
                           ambResposta);
}

QString DeleteCompeticion(const ServeiWebOpcions &servei, const QString &idCompeticio, const QString &clau)
{
    return cridarServeiWeb(servei, QStringLiteral("DeleteCompeticion"),
                           {{QStringLiteral("compId"), idCompeticio}, {QStringLiteral("compPass"), clau}});
}

QList<int> subdivisionsPerJutjar(store::Database &db)
{
    store::Transaction lectura(db, false);
    QList<int> out;
    for (const QVariantList &r : db.rows(QStringLiteral("Select Subdivisio from %1 where Control = 0 group by Subdivisio order by Subdivisio")
                                             .arg(store::taulaSencera(db, QStringLiteral("Rot")))))
        out << r.value(0).toInt();
    lectura.commit();
    return out;
}

}  // namespace network
