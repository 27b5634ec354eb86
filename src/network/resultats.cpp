/*
 * Publishes stored marks to the results service in batches of ten participants. The upload first
 * reads participants and their exercises from the database into memory, then turns them into JSON
 * records. A full batch is numbered, placed in the query of a URL and handed to the caller's post
 * function, whose answer decides whether the upload goes on. The running totals travel in one
 * ResumPujada, which the two text functions at the end turn into messages for the user.
 */
#include "network/resultats.h"

#include <QDebug>
#include <QHash>
#include <QNetworkRequest>
#include <QUrlQuery>
#include <QVariant>

#include "common/messages.h"
#include "store/database.h"

namespace network {

namespace {

QString json(const QString &text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('"');
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '"': out += QLatin1String("\\\""); break;
        case '\\': out += QLatin1String("\\\\"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\t': out += QLatin1String("\\t"); break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += QLatin1Char('"');
    return out;
}

// Indexed by the apparatus number, 1 to 6; entry 0 only fills the place so that no subtraction is
// needed. The names hold UTF-8, hence fromUtf8 where they are read.
const char *const NomsAparellsResultats[7] = {"", "Corda", "Cèrcol", "Pilota", "Maces", "Cinta", "Mans Lliures"};

}  // namespace

QUrl urlResultats(const OpcionsResultats &opcions, const QString &values)
{
    QString host = opcions.servidor.trimmed();
    const qsizetype esquema = host.indexOf(QLatin1String("://"));
    if (esquema >= 0)
        host = host.mid(esquema + 3);
    // Trailing slashes go, since the path added below starts with its own: "host//" becomes
    // "host".
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    QUrl url(QStringLiteral("https://") + host + QStringLiteral("/api/palmares"));
    QUrlQuery q;
    // Values are encoded before QUrlQuery gets them because it leaves "+" as it is and would let
    // "&" start another field. "a+b&c" travels as "a%2Bb%26c".
    auto afegir = [&q](const QString &nom, const QString &valor) {
        q.addQueryItem(nom, QString::fromLatin1(QUrl::toPercentEncoding(valor)));
    };
    afegir(QStringLiteral("user"), opcions.usuari);
    afegir(QStringLiteral("token"), opcions.token);
    afegir(QStringLiteral("values"), values);
    url.setQuery(q);
    return url;
}

RespostaResultats PostResultats(const QUrl &url, const LimitsPeticio &limits, int idioma)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    const RespostaPeticio p = enviarPeticio(request, QByteArray(), limits);
    RespostaResultats r;
    r.resposta = p.ambResposta;
    r.estat = p.estat;
    r.text = QString::fromUtf8(p.cos);
    // A 2xx reply with text passes through both branches untouched, and acceptada() then refuses
    // it because of that text. The log line is needed only for languages 1 to 4; with 0 the caller
    // already receives the program's own words.
    if (!p.ambResposta) {
        r.text = p.textError(idioma);
        if (idioma >= 1 && idioma <= 4)
            qWarning().noquote() << "results upload failed:" << p.textError();
    } else if (!p.correcta()) {
        r.text = QStringLiteral("HTTP ") + QString::number(p.estat) + (r.text.isEmpty() ? QString() : QStringLiteral(" - ") + r.text);
    }
    return r;
}

QString registreJson(const QString &inscripcio, const QString &llicencia, const QString &aparell,
                     const QString &ranquin, const QString &ordrePas, const QString &puntuacio)
{
    return QStringLiteral("{\"InscripcioId\":") + json(inscripcio) + QStringLiteral(",\"LlicenciaId\":") + json(llicencia) +
           QStringLiteral(",\"Aparell\":") + json(aparell) + QStringLiteral(",\"PalmaresRanquin\":") + json(ranquin) +
           QStringLiteral(",\"PalmaresOrdrePas\":") + json(ordrePas) + QStringLiteral(",\"PalmaresPuntuacio\":") +
           json(puntuacio) + QLatin1Char('}');
}

// Drops at most one blank and then at most one zero, in that order: " 09.500" gives "9.500", while
// "10.250" stays whole.
QString puntuacioResultats(const QString &nota)
{
    QString t = nota;
    if (t.startsWith(QLatin1Char(' ')))
        t = t.mid(1);
    if (t.startsWith(QLatin1Char('0')))
        t = t.mid(1);
    return t.trimmed();
}

ResumPujada pujarResultats(store::Database &db, const OpcionsResultats &opcions,
                           const std::function<RespostaResultats(const QUrl &)> &post,
                           const std::function<void(int percent)> &progress)
{
    ResumPujada r;
    // Checked before the database is read, so a refused host leaves every count at zero and
    // progress uncalled.
    if (senseXifrar(opcions.servidor)) {
        r.senseXifrar = true;
        return r;
    }
    if (progress)
        progress(0);
    // The participants and their exercises as one reading of the file: another computer's change
    // of bibs in between would attach one participant's exercises to another.
    store::Transaction lectura(db, false);
    // Read from the table itself: an index of the participants that lost entries since the file
    // was opened would leave them out of what is published.
    const QList<QVariantList> gim = db.rows(QStringLiteral(
        "Select Dorsal, Free1, Free2, Corda, Aro, Pilota, Masses, Cinta, Mans, Total, RanCor, RanAro, RanPil, RanMas, "
        "RanCin, RanMan, RanTot from gim not indexed where Total<>'' or total<>null order by categoria;"));
    // Every participant's exercises with a result, in the order of passage, read from the table
    // itself in one pass: an index of the order that lost some of them since the file was opened
    // would leave them out of what is published.
    QHash<int, QList<QPair<int, QVariant>>> exercicis;
    {
        // Rows arrive by order of passage and are appended, so each participant's list keeps that
        // order. The braces end the query object before the commit.
        store::Query q = db.query(QStringLiteral("Select Num, Aparell, OrdrePas from Rot not indexed where Total <> '' order by ordrepas;"));
        while (q.next())
            exercicis[q.value(0).toInt()].append({q.value(1).toInt(), q.value(2)});
    }
    // Both readings are now in memory, so the transaction does not stay open during the network
    // waits.
    lectura.commit();
    QStringList lot;
    int participantsLot = 0;
    int llegides = 0;
    // Sends the pending records as one object with keys counted from 1: {"1":{...},"2":{...}}. The
    // totals grow and the batch is emptied only after acceptance, so on refusal they still tell
    // what the service took; peticions counts the refused request too. An empty post yields a
    // default answer, which counts as a refusal.
    auto enviar = [&]() -> bool {
        QString values = QStringLiteral("{");
        for (int i = 0; i < lot.size(); ++i) {
            if (i)
                values += QLatin1Char(',');
            values += QLatin1Char('"') + QString::number(i + 1) + QStringLiteral("\":") + lot.at(i);
        }
        values += QLatin1Char('}');
        ++r.peticions;
        const RespostaResultats resposta = post ? post(urlResultats(opcions, values)) : RespostaResultats{};
        if (!resposta.acceptada()) {
            r.error = true;
            r.textError = resposta.text;
            return false;
        }
        r.participants += participantsLot;
        r.registres += int(lot.size());
        lot.clear();
        participantsLot = 0;
        return true;
    };
    for (const QVariantList &g : gim) {
        ++llegides;
        // Skipped before joining the batch, so a participant without Free1 takes none of its ten
        // places.
        if (g.value(1).isNull()) {
            ++r.senseId;
            continue;
        }
        ++participantsLot;
        if (progress)
            progress((r.participants + participantsLot) * 150 / llegides);
        const int dorsal = g.value(0).toInt();
        const QString inscripcio = g.value(1).toString().trimmed();
        const QString llicencia = g.value(2).toString().trimmed();
        // value() gives an empty list for an unknown bib without adding it to the hash.
        const QList<QPair<int, QVariant>> rot = exercicis.value(dorsal);
        if (!rot.isEmpty()) {
            for (const auto &e : rot) {
                const int a = e.first;
                if (a < 1 || a > 6)
                    continue;
                // The offsets follow the column order of the select: apparatus 1 has its mark in
                // column 3 (Corda) and its rank in 10 (RanCor), apparatus 6 in 8 (Mans) and 15
                // (RanMan). A column added or moved there must be matched here.
                QString nota = g.value(2 + a).toString();
                if (nota.startsWith(QLatin1Char('0')))
                    nota = nota.mid(1);
                lot << registreJson(inscripcio, llicencia, QString::fromUtf8(NomsAparellsResultats[a]),
                                    g.value(9 + a).toString().trimmed(), e.second.toString().trimmed(), nota.trimmed());
            }
            // Written once after the apparatus records, with column 9 (Total) and column 16
            // (RanTot); its order of passage is fixed at "0".
            lot << registreJson(inscripcio, llicencia, QStringLiteral("All Around"), g.value(16).toString().trimmed(),
                                QStringLiteral("0"), puntuacioResultats(g.value(9).toString()));
        }
        // The count is tested first, so a request leaves only at the tenth participant. A refusal
        // ends the upload with the error already stored in r.
        if (participantsLot == 10 && !enviar())
            return r;
    }
    if (lot.isEmpty())
        return r;
    if (enviar())
        r.resum = true;
    return r;
}

// Both counts cover accepted batches only; the second paragraph appears just when someone was
// skipped.
QString textResumPujada(const ResumPujada &r)
{
    QString t = QStringLiteral("S'han desat ") + QString::number(r.participants) + QStringLiteral(" participants\t\t\n") +
                QStringLiteral("S'han desat ") + QString::number(r.registres) + QStringLiteral(" registres");
    if (r.senseId > 0)
        t += QStringLiteral("\t\t\n\nNo s'han pugut enviar resultats de ") + QString::number(r.senseId) +
             QStringLiteral(" participants per falta de Id_Podium (Free1)");
    return t;
}

// The cause is appended as post returned it, so its language was settled when the request was
// made.
QString textErrorPujada(const ResumPujada &r, int idioma)
{
    // The header stays as organisers know it whatever the language, as the upload's summary does;
    // the cause after it is told in the user's language.
    Q_UNUSED(idioma)
    return QStringLiteral("ERROR ENVIAR RESULTATS:\t\t\n\n") + r.textError;
}

}  // namespace network
