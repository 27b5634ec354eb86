#include "network/notesmobil.h"

#include <QElapsedTimer>
#include <QHash>
#include <QRegularExpression>
#include <QUuid>
#include <QSet>
#include <QVariant>
#include <sqlite3.h>
#include <limits>
#include <optional>
#include <utility>

#include "common/marks.h"
#include "scoring/boxrules.h"
#include "scoring/correccions.h"
#include "scoring/layout.h"
#include "scoring/rutesmobils.h"
#include "scoring/totals.h"
#include "store/database.h"
#include "store/escripturaexacta.h"
#include "store/taulesprograma.h"
#include "store/upgrade.h"

namespace network {

namespace {

bool enter16(QStringView text, int *out)
{
    // The usual field, a few plain digits, is read here; anything else as QString reads it.
    if (!text.isEmpty() && text.size() <= 5) {
        int v = 0;
        bool digits = true;
        for (const QChar c : text) {
            digits = digits && c >= u'0' && c <= u'9';
            v = v * 10 + (c.unicode() - u'0');
        }
        if (digits) {
            if (v > std::numeric_limits<short>::max())
                return false;
            *out = v;
            return true;
        }
    }
    bool ok = false;
    const short v = text.trimmed().toShort(&ok);
    if (ok)
        *out = v;
    return ok;
}

// The function codes phones send.
const QStringList &codisFuncio()
{
    static const QStringList codis = {QStringLiteral("D1"), QStringLiteral("D2"), QStringLiteral("D3"), QStringLiteral("D4"),
                                      QStringLiteral("E1"), QStringLiteral("E2"), QStringLiteral("E3"), QStringLiteral("E4"),
                                      QStringLiteral("E5"), QStringLiteral("E6"), QStringLiteral("P"),  QStringLiteral("Elem")};
    return codis;
}

// A record's function code; the codes phones send are held once, whatever the number of records.
QString codiFuncio(QStringView text)
{
    for (const QString &codi : codisFuncio())
        if (text == codi)
            return codi;
    return text.toString();
}

// The Rot column of the k-th D judge of a panel of d: the box the desk's strip gives that judge
// (with two judges, one in each pair: D1 and D3).
QString columnaJutgeD(int k, int d)
{
    const int caixa = scoring::caixaJutgeD(k, d);
    return caixa < 0 ? QString() : QStringLiteral("D") + QString::number(caixa + 1);
}

// The Rot column of the k-th E judge of a panel of e: the box the desk's strip gives that judge
// (with 2 to 5 judges the first in artistry box 1, the others in the execution boxes: E3 onwards).
QString columnaJutgeE(int k, int e)
{
    const int caixa = scoring::caixaJutgeE(k, e);
    return caixa < 0 ? QString() : QStringLiteral("E") + QString::number(caixa + 1);
}

// The Rot column a judge function writes; "" for any other code. The function must be one of the
// judges counted for the apparatus.
QString columnaFuncio(const QString &funcio, int aparell, const scoring::RecompteJutges &jutges)
{
    static const QRegularExpression re(QStringLiteral("^([DE])([1-6])$"));
    const QRegularExpressionMatch m = re.match(funcio);
    if (!m.hasMatch())
        return QString();
    const bool d = m.captured(1) == QLatin1String("D");
    const int k = m.captured(2).toInt();
    return d ? columnaJutgeD(k, jutges.numD(aparell)) : columnaJutgeE(k, jutges.numE(aparell));
}

const QString TaulaPassosFallits = QStringLiteral("NotesPendents");

bool esValorDeNota(const QString &valor)
{
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d+([.,]\\d*)?|[.,]\\d+)\\s*$"));
    return re.match(valor).hasMatch();
}

}  // namespace

LecturaNotes llegirNotes(QStringView text, const std::function<void()> &processarEvents)
{
    // One pass over the text, keeping only the records read: a reply of nothing but separators, or
    // of records that come to nothing, costs no more than its own length.
    LecturaNotes out;
    // Each value is held once, however many records carry it (the first values met: a reply of ever
    // different values gains nothing from it).
    constexpr qsizetype ValorsRepetits = 4096;
    QHash<QStringView, QString> valors;
    const QChar *const fi = text.data() + text.size();
    // The window's events run now and then (every 50 ms at the most, looked at every 4,096
    // records), so that a long text does not hold it still.
    QElapsedTimer pausa;
    pausa.start();
    int perMirar = 0;
    for (const QChar *inici = text.data(); inici < fi;) {
        if (processarEvents && ++perMirar == 4096) {
            perMirar = 0;
            if (pausa.elapsed() >= 50) {
                processarEvents();
                pausa.start();
            }
        }
        // The record up to its "|", and its first six fields. A record the text ends without its
        // "|" cannot be told whole: the marks text was cut, and reading stops there as at a record
        // that cannot be read (blanks after the last "|" are no record).
        QStringView c[6];
        int n = 0;
        const QChar *camp = inici, *q = inici;
        for (; q < fi && *q != u'|'; ++q) {
            if (*q == u'\t' && n < 6) {
                c[n++] = QStringView(camp, q);
                camp = q + 1;
            }
        }
        if (q == fi) {
            const QStringView resta(inici, q);
            if (!resta.trimmed().isEmpty()) {
                out.completa = false;
                out.trencat = resta.toString();
            }
            break;
        }
        if (n < 6)
            c[n] = QStringView(camp, q);
        NotaMobil nota;
        if (!enter16(c[0], &nota.id) || !enter16(c[1], &nota.dorsal) || !enter16(c[2], &nota.aparell) ||
            !enter16(c[5], &nota.indicador)) {
            out.completa = false;
            out.trencat = QStringView(inici, q).toString();
            break;
        }
        nota.funcio = codiFuncio(c[3]);
        if (const auto valor = valors.constFind(c[4]); valor != valors.constEnd())
            nota.valor = *valor;
        else if (valors.size() < ValorsRepetits)
            nota.valor = *valors.insert(c[4], c[4].toString());
        else
            nota.valor = c[4].toString();
        out.notes << std::move(nota);
        inici = q + 1;
    }
    return out;
}

common::NotaComprovada notaMobil(const NotaMobil &nota, const QString &columna, const OpcionsImportacio &opcions)
{
    static const QRegularExpression caixaE(QStringLiteral("^E([1-6])$"));
    // A value of 100 or more is no mark in any box, a deduction included: stored empty and named.
    const common::NotaComprovada comprovada = common::ComprovarNota(nota.valor);
    const QRegularExpressionMatch m = caixaE.match(columna);
    if (!m.hasMatch() || comprovada.tooLarge)
        return comprovada;
    // The desk's box takes the value as its keys type it: a comma is a point.
    const QString tecleig = nota.valor.trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
    const scoring::OpcionsTotals totals = scoring::OpcionsTotals::de(10, opcions.notaMaximaE, opcions.notaEDeduccio);
    const scoring::ValidacioCaixa v = scoring::validarNotaE(tecleig, m.captured(1).toInt() - 1, true, opcions.convertDeduccio,
                                                            totals.notaEDeduccio, totals.notaMaximaE);
    return common::NotaComprovada{v.text, v.tooLarge};
}

bool exerciciComplet(store::Database &db, qint64 dorsal, int aparell, const scoring::RecompteJutges &jutges)
{
    const QList<QVariantList> files =
        db.rows(QStringLiteral("Select D1, D2, D3, D4, E1, E2, E3, E4, E5, E6 from Rot not indexed where Num = ? and Aparell = ?;"),
                {dorsal, aparell});
    if (files.isEmpty())
        return false;
    const QVariantList &f = files.first();
    const int k = std::min(jutges.numD(aparell), 4);
    const int j = std::min(jutges.numE(aparell), 6);
    // Each D judge's own box.
    for (int i = 1; i <= k; ++i) {
        const int caixa = scoring::caixaJutgeD(i, k);
        if (f.value(caixa).isNull() || f.value(caixa).toString().isEmpty())
            return false;
    }
    // Each E judge's own box.
    for (int i = 1; i <= j; ++i) {
        const int caixa = 4 + scoring::caixaJutgeE(i, j);
        if (f.value(caixa).isNull() || f.value(caixa).toString().isEmpty())
            return false;
    }
    return true;
}

QVector<ResultatNota> IMPORTARNOTESSERVICEWEB(store::Database &db, const QString &text, const OpcionsImportacio &opcions,
                                              const EntornImportacio &entorn)
{
    return IMPORTARNOTESSERVICEWEB(db, llegirNotes(text), opcions, entorn);
}

namespace {

// A record as the service tells it from the others (its identifier, bib, apparatus, function and
// value), to know it again when a reply carries it twice.
struct ClauNota {
    const NotaMobil *nota;
    friend bool operator==(const ClauNota &a, const ClauNota &b)
    {
        return a.nota->id == b.nota->id && a.nota->dorsal == b.nota->dorsal && a.nota->aparell == b.nota->aparell &&
               a.nota->funcio == b.nota->funcio && a.nota->valor == b.nota->valor;
    }
    friend size_t qHash(const ClauNota &c, size_t seed = 0)
    {
        return qHashMulti(seed, c.nota->id, c.nota->dorsal, c.nota->aparell, c.nota->funcio, c.nota->valor);
    }
};

// A data version of the file, the one SQLite moves whenever another connection commits a change.
qint64 versioDades(store::Database &db)
{
    qint64 versio = -1;
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db.handle(), "PRAGMA data_version", -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        versio = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    return versio;
}

// What in the file a record may lead to: the exercises (bib and apparatus), and the bibs the
// phones' routes know (every record taken before was taken by a route of its own bib). A record
// under a bib none of them knows reaches no exercise and is noted nowhere, so a pass can leave it
// out without the file; any other record goes to the file, which tells. The pass's own notes are
// mirrored here as it makes them (pres); the file is read again when a record first seems to lead
// nowhere after another computer committed (a data version moved since the last read, looked at
// once the pass has let the file go: revisar) or after this computer wrote to it outside the
// pass's own writes (the window, or a hook: canviat).
class DestinsConeguts {
public:
    DestinsConeguts(store::Database &db, const QString &competicio) : m_db(db), m_competicio(competicio) {}
    void revisar() { m_revisar = true; }
    void canviat() { m_llegir = true; }
    void pres(int dorsal) { m_dorsals.insert(dorsal); }
    bool potArribar(int dorsal, int aparell)
    {
        if (coneguda(dorsal, aparell))
            return true;
        if (m_revisar) {
            m_revisar = false;
            const qint64 ara = versioDades(m_db);
            m_llegir = m_llegir || ara < 0 || ara != m_versio;
        }
        if (!m_llegir)
            return false;
        m_llegir = false;
        m_versio = versioDades(m_db);
        llegir();
        return coneguda(dorsal, aparell);
    }

private:
    static qint64 clau(qint64 dorsal, qint64 aparell) { return (dorsal << 32) ^ quint32(aparell); }
    bool coneguda(int dorsal, int aparell) const { return m_exercicis.contains(clau(dorsal, aparell)) || m_dorsals.contains(dorsal); }
    void llegir()
    {
        m_exercicis.clear();
        m_dorsals.clear();
        // Read from the table itself: an index that lost some exercises would leave their records
        // out unseen, where the record's own reading tells the damage.
        for (const QVariantList &r : m_db.rows(QStringLiteral("Select Num, Aparell from Rot not indexed")))
            m_exercicis.insert(clau(r.value(0).toLongLong(), r.value(1).toLongLong()));
        for (const qint64 num : scoring::dorsalsRutesMobils(m_db, m_competicio))
            m_dorsals.insert(num);
    }

    store::Database &m_db;
    QString m_competicio;
    qint64 m_versio = -1;
    bool m_revisar = false;
    bool m_llegir = true;
    QSet<qint64> m_exercicis;
    QSet<qint64> m_dorsals;
};

// One import pass (see IMPORTARNOTESSERVICEWEB). The records taken to the file go in short write
// transactions of consecutive records (a batch: at most opcions.notesPerLot records, and about 50 ms), each
// record checked and written inside its batch; between two batches the file is free for the other
// computers and the window processes its events. A batch is committed before a complete exercise is
// handed to the acceptance and before the window runs its events.
class Passada {
public:
    Passada(store::Database &db, const OpcionsImportacio &opcions, const EntornImportacio &entorn)
        : m_db(db), m_opcions(opcions), m_entorn(entorn), m_destins(db, opcions.idCompeticio)
    {
        m_cronometre.start();
    }

    QVector<ResultatNota> fer(const LecturaNotes &lectura)
    {
        QVector<ResultatNota> resultats;
        resultats.reserve(lectura.notes.size());
        // A record the reply carries again is taken once: the copies have the first one's outcome.
        QHash<ClauNota, ResultatNota> presos;
        try {
            for (const NotaMobil &nota : lectura.notes) {
                if (m_iniciLot < 0 || ara() - m_iniciLot >= MsPerLot || m_alLot >= m_opcions.notesPerLot)
                    pausar();
                // No exercise has another apparatus.
                if (nota.aparell < 1 || nota.aparell > 6 || !m_destins.potArribar(nota.dorsal, nota.aparell)) {
                    resultats << ResultatNota::Ignorada;
                    continue;
                }
                // A function no phone has is no judge's mark whatever the panel: it is refused without
                // a note.
                if (!codisFuncio().contains(nota.funcio)) {
                    resultats << ResultatNota::Refusada;
                    continue;
                }
                if (sobrera(nota)) {
                    resultats << ResultatNota::Sobrera;
                    continue;
                }
                if (const auto presa = presos.constFind(ClauNota{&nota}); presa != presos.constEnd()) {
                    resultats << *presa;
                    continue;
                }
                const ResultatNota resultat = prendre(nota);
                presos.insert(ClauNota{&nota}, resultat);
                resultats << resultat;
            }
            tancarLot();
        } catch (...) {
            // The batch under way is undone whole; the marks of 100 or more of the batches stored
            // are told all the same.
            const std::exception_ptr error = std::current_exception();
            m_lot.reset();
            dirMassaGrans();
            std::rethrow_exception(error);
        }
        dirMassaGrans();
        return resultats;
    }

private:
    // A call out of the pass: whatever it writes to the file through this connection, the pass
    // reads again.
    template <typename F>
    auto cridar(F &&f)
    {
        const qint64 abans = sqlite3_total_changes64(m_db.handle());
        struct Despres {
            Passada *p;
            qint64 abans;
            ~Despres()
            {
                if (sqlite3_total_changes64(p->m_db.handle()) != abans)
                    p->m_destins.canviat();
            }
        } despres{this, abans};
        return f();
    }

    // The clock the batches are timed by.
    qint64 ara() const { return m_entorn.rellotge ? m_entorn.rellotge() : m_cronometre.elapsed(); }

    void tancarLot()
    {
        if (!m_lot)
            return;
        m_lot->commit();
        m_lot.reset();
        m_massaGrans += std::exchange(m_massaGransLot, {});
    }

    // The file is let go and the window runs its events.
    void pausar()
    {
        tancarLot();
        cridar([this] {
            if (m_entorn.processarEvents)
                m_entorn.processarEvents();
        });
        m_iniciLot = ara();
        m_alLot = 0;
        m_destins.revisar();
        // Another computer may have noted records meanwhile.
        if (const qint64 versio = versioDades(m_db); versio < 0 || versio != m_versio) {
            m_versio = versio;
            m_notats.clear();
        }
    }

    // What the file notes as taken from the service polled under a bib and apparatus the phone
    // showed (a new service numbers its records afresh, and takes its own): how many records,
    // and, once they are as many as it takes, which, so that the records beyond are told from those
    // taken before without the file. Read again once another computer may have noted more.
    struct Notats {
        int nombre = 0;
        std::optional<scoring::ClausPreses> claus;
    };
    Notats &notats(const NotaMobil &nota)
    {
        const qint64 clau = (qint64(nota.dorsal) << 32) ^ quint32(nota.aparell);
        auto it = m_notats.find(clau);
        if (it == m_notats.end())
            it = m_notats.insert(
                clau, {scoring::registresMobilsPresos(m_db, m_opcions.idCompeticio, m_opcions.servei, nota.dorsal, nota.aparell), {}});
        return *it;
    }

    // The bib and apparatus take no more records, and this one was not taken before.
    bool sobrera(const NotaMobil &nota)
    {
        Notats &n = notats(nota);
        if (n.nombre < RegistresPerExercici)
            return false;
        if (!n.claus)
            n.claus = scoring::clausRegistresMobilsPresos(m_db, m_opcions.idCompeticio, m_opcions.servei, nota.dorsal, nota.aparell);
        return !scoring::registreMobilEntre(*n.claus, {nota.id, nota.dorsal, nota.aparell, nota.funcio, nota.valor});
    }

    ResultatNota prendre(const NotaMobil &nota)
    {
        if (!m_lot) {
            m_lot.emplace(m_db);
            m_taules = scoring::taulesRutesMobils(m_db);
        }
        ++m_alLot;
        qint64 dorsal = 0;
        const ResultatNota resultat = escriure(nota, &dorsal);
        if (resultat == ResultatNota::MassaGran)
            m_massaGransLot << nota;
        const bool escrita = resultat == ResultatNota::Escrita || resultat == ResultatNota::MassaGran ||
                             resultat == ResultatNota::Corregida;
        if (escrita && m_opcions.xarxaMobil >= 2 && m_entorn.acceptar &&
            exerciciComplet(m_db, dorsal, nota.aparell, m_opcions.jutges)) {
            tancarLot();
            cridar([&] { m_entorn.acceptar(dorsal, nota.aparell); });
            m_destins.revisar();
        }
        return resultat;
    }

    // One record inside the batch's write transaction. The check that the exercise is still open
    // and the write of the mark are in one transaction, and the write itself holds only while the
    // exercise is open: a computer accepting the exercise meanwhile never sees its marks change
    // after its total was made. The record's way to its gymnast is read and noted in the same
    // transaction. *dorsal: the bib of the exercise it reached.
    ResultatNota escriure(const NotaMobil &nota, qint64 *dorsal)
    {
        const QString &competicio = m_opcions.idCompeticio;
        const scoring::RegistreMobil registre{nota.id, nota.dorsal, nota.aparell, nota.funcio, nota.valor};
        const scoring::RutaMobil ruta = scoring::rutaRegistreMobil(m_db, competicio, m_opcions.servei, registre, m_taules);
        // A bib and apparatus of the phones' list takes no more records than a judges' panel ever
        // sends it: the file grows by so much at the most, whatever the service sends.
        if (!ruta.presa && notats(nota).nombre >= RegistresPerExercici)
            return ResultatNota::Sobrera;
        const auto anotar = [&] {
            scoring::anotarRegistreMobil(m_db, competicio, m_opcions.servei, registre, ruta);
            m_taules = true;
            if (!ruta.presa) {
                ++notats(nota).nombre;
                m_destins.pres(nota.dorsal);
            }
        };
        if (ruta.tipus == scoring::RutaMobil::Perduda) {
            anotar();
            if (ruta.dubte && m_entorn.notaEnDubte)
                cridar([&] { m_entorn.notaEnDubte(nota, ruta.dita); });
            else if (m_entorn.notaPerduda)
                cridar([&] { m_entorn.notaPerduda(nota, ruta.dita); });
            return ResultatNota::Perduda;
        }
        // The bib whole, as the file holds it: a route's bib beyond any exercise leads to none.
        *dorsal = ruta.dorsal;
        const QList<QVariantList> files =
            m_db.rows(QStringLiteral("Select Control from Rot not indexed Where Num = ? and aparell = ?;"), {*dorsal, nota.aparell});
        // Read from the table itself: an index damaged since the file was opened would miss the
        // exercise (the mark left out as no exercise's) or lead to another bib's row (the mark
        // ignored as that row's acceptance).
        // Under a bib no route knows, only a record that finds an exercise there tells whose it is.
        if (ruta.tipus != scoring::RutaMobil::PelDorsal || !files.isEmpty())
            anotar();
        if (files.isEmpty() && ruta.tipus == scoring::RutaMobil::Participant && m_entorn.senseExercici)
            cridar([&] { m_entorn.senseExercici(nota); });
        if (files.isEmpty() || files.first().value(0).toInt() == 1)
            return ResultatNota::Ignorada;
        const bool conegut = nota.funcio == QLatin1String("P") || nota.funcio == QLatin1String("Elem") ||
                             !columnaFuncio(nota.funcio, nota.aparell, m_opcions.jutges).isEmpty();
        const bool tanca = nota.valor.trimmed() == QLatin1String("-1");
        if (!conegut)
            return ResultatNota::Refusada;
        // A penalty the desk's penalty box refuses typed (10 or more, of any length: 100 and more
        // too) is no value either: it changes nothing, and is named and stored nowhere.
        const bool penalitzacioRefusada = !tanca && nota.funcio == QLatin1String("P") && esValorDeNota(nota.valor) &&
                                          nota.valor.contains(QRegularExpression(QStringLiteral("[1-9]"))) &&
                                          common::normalitzarPenalitzacio(nota.valor.trimmed()).isEmpty();
        if (penalitzacioRefusada || (!tanca && nota.funcio != QLatin1String("Elem") && !esValorDeNota(nota.valor))) {
            if (m_entorn.valorRefusat)
                cridar([&] { m_entorn.valorRefusat(nota, ruta.presa); });
            return ResultatNota::Refusada;
        }
        if (m_entorn.abansDEscriure)
            cridar([&] { m_entorn.abansDEscriure(*dorsal, nota.aparell); });
        const QVariantList clau{*dorsal, nota.aparell};
        const QString nomesObert = QStringLiteral("Num = ? and Aparell = ? and (Control is null or Control <> 1)");
        const auto escriureRot = [&](const QString &canvi, const QVariantList &valors) {
            store::executarSobreTotes(m_db, QStringLiteral("Rot"), canvi, valors, nomesObert, clau);
        };
        if (tanca) {
            escriureRot(QStringLiteral("NoPuntuar = true, Veri = -1, Control = 1"), {});
            return ResultatNota::Tancada;
        }
        const bool penalitzacio = nota.funcio == QLatin1String("P");
        const QString columna = penalitzacio ? QStringLiteral("PANALO") : columnaFuncio(nota.funcio, nota.aparell, m_opcions.jutges);
        const common::NotaComprovada c = notaMobil(nota, columna, m_opcions);
        // Checked inside the record's write transaction: a scorer's mark stored on another computer
        // up to this moment is never written over.
        const bool corregida =
            !columna.isEmpty() && !(penalitzacio && c.text == QLatin1String("0")) &&
            ((m_opcions.conservarCorreccions && scoring::correccionsDesades(m_db, *dorsal, nota.aparell).contains(columna)) ||
             (m_entorn.corregidaAlTaulell &&
              cridar([&] { return m_entorn.corregidaAlTaulell(*dorsal, nota.aparell, columna); })));
        if (corregida) {
            if (m_entorn.correccioConservada)
                cridar([&] { m_entorn.correccioConservada(*dorsal, nota.aparell, columna); });
            return ResultatNota::Corregida;
        }
        if (nota.funcio == QLatin1String("Elem"))
            return ResultatNota::Escrita;
        if (!penalitzacio && !columna.isEmpty()) {
            escriureRot(QStringLiteral("[") + columna + QStringLiteral("] = ?"), {c.text});
        } else if (penalitzacio && c.text != QLatin1String("0")) {
            // Stored as the desk's penalty box keeps a typed penalty: 0.05 stays 0.05, 0.3 is 0.30.
            const QString valor = common::normalitzarPenalitzacio(nota.valor.trimmed());
            if (!valor.isEmpty())
                escriureRot(QStringLiteral("PANALO = ?"), {valor});
        }
        return c.tooLarge ? ResultatNota::MassaGran : ResultatNota::Escrita;
    }

    // The marks of 100 or more the pass stored (empty), told once, the file free.
    void dirMassaGrans()
    {
        if (!m_massaGrans.isEmpty() && m_entorn.notesMassaGrans)
            m_entorn.notesMassaGrans(std::exchange(m_massaGrans, {}));
    }

    static constexpr int MsPerLot = 50;

    store::Database &m_db;
    const OpcionsImportacio &m_opcions;
    const EntornImportacio &m_entorn;
    DestinsConeguts m_destins;
    std::optional<store::Transaction> m_lot;
    bool m_taules = false;  // the file has the phones' routes' tables (read as each batch begins)
    int m_alLot = 0;
    QElapsedTimer m_cronometre;
    qint64 m_iniciLot = -1;  // when the batch under way began, on ara()'s clock; -1 before the first
    QHash<qint64, Notats> m_notats;
    qint64 m_versio = -1;
    QVector<NotaMobil> m_massaGrans, m_massaGransLot;
};

}  // namespace

QVector<ResultatNota> IMPORTARNOTESSERVICEWEB(store::Database &db, const LecturaNotes &lectura, const OpcionsImportacio &opcions,
                                              const EntornImportacio &entorn)
{
    return Passada(db, opcions, entorn).fer(lectura);
}


namespace {

// The table of passes a debt is kept in: one service's (by its canonical address), or, with none,
// the table of debts of whichever service is polled (an earlier version's, and those whose service
// cannot be told).
const QString TaulaPassosServei = QStringLiteral("NotesPendentsServei");

QString taulaPassos(const QString &servei)
{
    return servei.isEmpty() ? TaulaPassosFallits : TaulaPassosServei;
}

QString onPassos(const QString &servei)
{
    return servei.isEmpty() ? QStringLiteral(" where Competicio = ?") : QStringLiteral(" where Competicio = ? and Servei = ?");
}

QVariantList clauPassos(const QString &idCompeticio, const QString &servei)
{
    return servei.isEmpty() ? QVariantList{idCompeticio} : QVariantList{idCompeticio, servei};
}

// The competition's row of passes (of the service, canonical, or of whichever) as the file holds
// it. Both counts are read through one check: a whole number from 0 up, the settled count not
// above the noted one, and the noted one below the largest count, so that the next note never
// overflows. A row that fails it (a count missing, written as text or as a fraction, negative,
// settled above noted, at the limit) cannot be read: it stands for one pass noted and not settled,
// a fetch of every mark owed once, and the next write rewrites it sound from there.
struct FilaPassos {
    bool existeix = false;
    bool llegible = true;
    qint64 fallits = 0;
    qint64 saldats = 0;
};

FilaPassos llegirFilaPassos(store::Database &db, const QString &idCompeticio, const QString &servei)
{
    FilaPassos fila;
    if (!db.hasTable(taulaPassos(servei)))
        return fila;
    const QList<QVariantList> r = db.rows(
        QStringLiteral("Select Fallits, Saldats from ") + taulaPassos(servei) + onPassos(servei), clauPassos(idCompeticio, servei));
    if (r.isEmpty())
        return fila;
    fila.existeix = true;
    fila.llegible = store::enterEmmagatzemat(r.first().value(0), &fila.fallits) &&
                    store::enterEmmagatzemat(r.first().value(1), &fila.saldats) && fila.saldats <= fila.fallits &&
                    fila.fallits < std::numeric_limits<qint64>::max();
    if (!fila.llegible) {
        fila.fallits = 1;
        fila.saldats = 0;
    }
    return fila;
}

// Writes the competition's row with both counts (inside the caller's write transaction).
void escriureFilaPassos(store::Database &db, const QString &idCompeticio, const QString &servei, const FilaPassos &abans,
                        qint64 fallits, qint64 saldats)
{
    QVariantList valors{fallits, saldats};
    valors << clauPassos(idCompeticio, servei);
    if (abans.existeix) {
        db.execute(QStringLiteral("Update ") + taulaPassos(servei) + QStringLiteral(" set Fallits = ?, Saldats = ?") + onPassos(servei),
                   valors);
        return;
    }
    db.execute(store::creacioTaulaPrograma(taulaPassos(servei)));
    db.execute(QStringLiteral("Insert into ") + taulaPassos(servei) +
                   (servei.isEmpty() ? QStringLiteral(" (Fallits, Saldats, Competicio) values (?, ?, ?)")
                                     : QStringLiteral(" (Fallits, Saldats, Competicio, Servei) values (?, ?, ?, ?)")),
               valors);
}

// One more pass noted, failed or with marks to store (inside the caller's write transaction); the
// count of passes noted it reaches. The count only grows: a pass that read an earlier count never
// settles this one.
qint64 sumarPas(store::Database &db, const QString &idCompeticio, const QString &servei)
{
    const FilaPassos fila = llegirFilaPassos(db, idCompeticio, servei);
    escriureFilaPassos(db, idCompeticio, servei, fila, fila.fallits + 1, fila.saldats);
    return fila.fallits + 1;
}

// Settles the count noted on the row, unless another pass was noted since (inside the caller's
// write transaction).
void saldarFila(store::Database &db, const QString &idCompeticio, const QString &servei, qint64 fallits)
{
    if (fallits <= 0)
        return;
    const FilaPassos fila = llegirFilaPassos(db, idCompeticio, servei);
    if (fila.existeix && fila.fallits == fallits && fila.saldats < fallits)
        escriureFilaPassos(db, idCompeticio, servei, fila, fallits, fallits);
}

}  // namespace

void anotarPasFallit(store::Database &db, const QString &idCompeticio, const QString &servei)
{
    store::Transaction tx(db);
    sumarPas(db, idCompeticio, scoring::serveiCanonic(servei));
    tx.commit();
}

void deureNotesDeLaClau(store::Database &db, qint64 clau)
{
    store::Transaction tx(db);
    for (const auto &[competicio, servei] : scoring::serveisAmbRutesDeLaClau(db, clau))
        sumarPas(db, competicio, scoring::serveiCanonic(servei));
    tx.commit();
}

PassosAnotats llegirPassosAnotats(store::Database &db, const QString &idCompeticio, const QString &servei)
{
    const QString canonic = scoring::serveiCanonic(servei);
    const FilaPassos fila = llegirFilaPassos(db, idCompeticio, canonic);
    PassosAnotats out;
    out.fallits = fila.fallits;
    out.propis = fila.fallits > fila.saldats;
    out.pendents = out.propis;
    // A debt of whichever service is owed to this one too.
    if (!canonic.isEmpty()) {
        const FilaPassos qualsevol = llegirFilaPassos(db, idCompeticio, QString());
        if (qualsevol.fallits > qualsevol.saldats) {
            out.qualsevol = qualsevol.fallits;
            out.pendents = true;
        }
    }
    return out;
}

qint64 anotarPasAmbNotes(store::Database &db, const QString &idCompeticio, const QString &servei, qint64 llegits)
{
    // The count is taken and read under one write lock: a pass noted by another computer between
    // the read and the count would otherwise be taken for this one's.
    store::Transaction tx(db);
    const qint64 fallits = sumarPas(db, idCompeticio, scoring::serveiCanonic(servei));
    tx.commit();
    // A pass noted since this one read the file before asking (failed, or with marks the service
    // counted as sent after this one's answer) is not this pass's to settle: settling the count
    // would take it in, and this pass leaves its own note owed instead.
    return fallits == llegits + 1 ? fallits : 0;
}

qint64 passosFallitsPendents(store::Database &db, const QString &idCompeticio, const QString &servei)
{
    const FilaPassos fila = llegirFilaPassos(db, idCompeticio, scoring::serveiCanonic(servei));
    return fila.fallits > fila.saldats ? fila.fallits : 0;
}

void saldarPassosFallits(store::Database &db, const QString &idCompeticio, const QString &servei, qint64 fallits,
                         qint64 qualsevol)
{
    const QString canonic = scoring::serveiCanonic(servei);
    if (qualsevol <= 0 || canonic.isEmpty())
        qualsevol = 0;
    if ((fallits <= 0 || !db.hasTable(taulaPassos(canonic))) && (qualsevol <= 0 || !db.hasTable(TaulaPassosFallits)))
        return;
    // Read and written under one write lock: a pass noted meanwhile (in flight or failed) has moved
    // the count on, and the row stays owed.
    store::Transaction tx(db);
    saldarFila(db, idCompeticio, canonic, fallits);
    saldarFila(db, idCompeticio, QString(), qualsevol);
    tx.commit();
}

namespace {

const QString TaulaPassosEnCurs = QStringLiteral("NotesEnCurs");

QVariant serveiEnCurs(const QString &servei)
{
    const QString canonic = scoring::serveiCanonic(servei);
    return canonic.isEmpty() ? QVariant() : QVariant(canonic);
}

}  // namespace

QString anotarPasEnCurs(store::Database &db, const QString &idCompeticio, const QString &ordinador, const QString &login,
                        const QString &proces, const QString &servei)
{
    const QString nota = QUuid::createUuid().toString(QUuid::WithoutBraces);
    store::Transaction tx(db);
    db.execute(store::creacioTaulaPrograma(TaulaPassosEnCurs));
    // A table of an earlier program, whose notes were a poll's each or a computer's, gets the
    // columns of the computer, of the process and of the service.
    for (const QString &columna : {QStringLiteral("Ordinador"), QStringLiteral("Login"), QStringLiteral("Proces"), QStringLiteral("Servei")})
        if (!db.hasColumn(TaulaPassosEnCurs, columna))
            db.addColumn(TaulaPassosEnCurs, columna, QStringLiteral("TEXT"));
    db.execute(QStringLiteral("Insert into NotesEnCurs (Nota, Competicio, Ordinador, Login, Proces, Servei) values (?, ?, ?, ?, ?, ?)"),
               {nota, idCompeticio, ordinador, login, proces.isEmpty() ? QVariant() : QVariant(proces), serveiEnCurs(servei)});
    tx.commit();
    return nota;
}

void canviarServeiEnCurs(store::Database &db, const QString &nota, const QString &servei)
{
    if (!nota.isEmpty() && db.hasTable(TaulaPassosEnCurs) && db.hasColumn(TaulaPassosEnCurs, QStringLiteral("Servei")))
        db.execute(QStringLiteral("Update NotesEnCurs set Servei = ? where Nota = ?"), {serveiEnCurs(servei), nota});
}

bool pasEnCursAnotat(store::Database &db, const QString &nota)
{
    return !nota.isEmpty() && db.hasTable(TaulaPassosEnCurs) &&
           db.scalar(QStringLiteral("Select count(*) from NotesEnCurs where Nota = ?"), {nota}).toInt() > 0;
}

void treurePasEnCurs(store::Database &db, const QString &nota)
{
    if (!nota.isEmpty() && db.hasTable(TaulaPassosEnCurs))
        db.execute(QStringLiteral("Delete from NotesEnCurs where Nota = ?"), {nota});
}

QVector<PasEnCurs> passosEnCurs(store::Database &db, const QString &idCompeticio)
{
    QVector<PasEnCurs> out;
    if (!db.hasTable(TaulaPassosEnCurs))
        return out;
    const bool ambOrdinador = db.hasColumn(TaulaPassosEnCurs, QStringLiteral("Ordinador"));
    const bool ambProces = ambOrdinador && db.hasColumn(TaulaPassosEnCurs, QStringLiteral("Proces"));
    const QString consulta = ambProces ? QStringLiteral("Select Nota, Ordinador, Login, Proces from NotesEnCurs where Competicio = ?")
                             : ambOrdinador ? QStringLiteral("Select Nota, Ordinador, Login from NotesEnCurs where Competicio = ?")
                                            : QStringLiteral("Select Nota from NotesEnCurs where Competicio = ?");
    for (const QVariantList &r : db.rows(consulta, {idCompeticio}))
        out << PasEnCurs{r.value(0).toString(), r.value(1).toString(), r.value(2).toString(), r.value(3).toString()};
    return out;
}

QStringList vencerPassosEnCurs(store::Database &db, const QString &idCompeticio, const QStringList &notes)
{
    QStringList serveis;
    if (notes.isEmpty() || !db.hasTable(TaulaPassosEnCurs))
        return serveis;
    // Taken out and owed under one write lock: the pass itself, were it alive after all, finds its
    // note gone and its marks owed, of the service it polled (a note that names none, an earlier
    // program's, of whichever service is polled).
    store::Transaction tx(db);
    const QString servei = db.hasColumn(TaulaPassosEnCurs, QStringLiteral("Servei")) ? QStringLiteral("Servei") : QStringLiteral("null");
    for (const QString &nota : notes) {
        const QList<QVariantList> r = db.rows(QStringLiteral("Select %1 from NotesEnCurs where Nota = ?").arg(servei), {nota});
        if (r.isEmpty())
            continue;
        db.execute(QStringLiteral("Delete from NotesEnCurs where Nota = ?"), {nota});
        const QVariant notat = r.first().value(0);
        const QString canonic = notat.typeId() == QMetaType::QString ? scoring::serveiCanonic(notat.toString()) : QString();
        if (!serveis.contains(canonic))
            serveis << canonic;
    }
    for (const QString &s : std::as_const(serveis))
        sumarPas(db, idCompeticio, s);
    tx.commit();
    return serveis;
}

}  // namespace network
