// Accepting the exercise on the desk: the confirmation, an acceptance made elsewhere in the meantime,
// the one write transaction, the do-not-score toggle and the acceptance toolbar.
#include "scoring/desk.h"

#include "scoring/correccions.h"
#include "scoring/desk_detail.h"
#include "scoring/identitat.h"
#include "store/escripturaexacta.h"

namespace scoring {

using namespace detail;

namespace {
// Rounds of checks and write before an acceptance on a file that keeps changing gives up (the
// exercise stays pending).
constexpr int MaxVoltesAcceptacio = 8;
}  // namespace

DeskEngine::FilaFitxer DeskEngine::llegirFilaFitxer()
{
    const FilaExercici &f = m_files.at(m_actual);
    QString sql = QStringLiteral("select Control, NoPuntuar");
    for (int c = 0; c < NumCamps; ++c)
        sql += QStringLiteral(", [%1]").arg(QString::fromLatin1(NomsCamps[c]));
    sql += QStringLiteral(", rowid from Rot where Num = ? and Aparell = ?");
    FilaFitxer r;
    // The strip's bib must still be the one its participant holds: a bib changed, given to another
    // participant (a namesake too) or taken by a newcomer after a deletion, whatever row id the
    // row under it has now, is not hers, and nothing of it is read into this strip.
    // Her key or her exercise an index lost while the file was open is the damaged file, told as
    // such, never a bib moved.
    std::optional<qint64> seu;
    try {
        seu = dorsalDe(db(), m_gimnasta);
    } catch (const store::StoreError &e) {
        if (e.number() == store::jet::Damaged)
            throw store::errorTextUsuari(store::jet::Damaged, missatge(1495));
        throw;
    }
    if (!seu || *seu != f.num) {
        r.mogut = true;
        return r;
    }
    // The row the index finds and the table's own rows, as one reading of the file.
    store::Transaction lectura(db(), false);
    const QList<QVariantList> files = db().rows(sql, {f.num, f.aparell});
    // Her bib is hers still: a row the search misses but the table holds, or one it finds that the
    // table holds under another bib, is an index damaged since the file was opened, told as the
    // damaged file (in the scorer's language, leading to the repair), never as a bib moved nor
    // read as hers.
    const QList<qint64> seves = store::filesSenseIndex(db(), QStringLiteral("Rot"), QStringLiteral("Num = ? and Aparell = ?"), {f.num, f.aparell});
    if (seves != (files.isEmpty() ? QList<qint64>() : QList<qint64>{files.first().at(2 + NumCamps).toLongLong()}))
        throw store::errorTextUsuari(store::jet::Damaged, missatge(1495));
    lectura.commit();
    if (files.isEmpty()) {
        r.mogut = true;  // her exercise on this apparatus is gone
        return r;
    }
    const QVariantList &fila = files.first();
    r.trobada = true;
    r.control = fila.at(0);
    r.noPuntuar = fila.at(1).toInt() != 0;
    for (int c = 0; c < NumCamps; ++c)
        r.valors[c] = fila.at(2 + c).toString();
    return r;
}

bool DeskEngine::escriureAcceptacio(const FilaFitxer &vista, bool ambNota, int &controlFinal, bool &reobert,
                                    bool &totalCanviat, bool &llistaCanviada)
{
    store::Database &d = db();
    store::Transaction tx(d);
    FilaExercici &f = m_files[m_actual];

    // The row as the file holds it now, under the write lock: when another workstation (or a
    // judge's phone) changed it since the checks, nothing is written and the checks are made again.
    const FilaFitxer ara = llegirFilaFitxer();
    if (ara.mogut)
        return false;  // the checks, made again, find it moved and write nothing
    if (!(ara == vista))
        return false;
    const QList<QVariantList> extra =
        d.rows(QStringLiteral("select NumCon, Subdivisio from Rot where Num = ? and Aparell = ?"), {f.num, f.aparell});
    const int control = ara.control.toInt();
    bool noPuntuar = ara.noPuntuar;
    QVariant numCon = extra.first().at(0);

    // A scored total overrides an earlier do-not-score.
    if (ambNota)
        noPuntuar = false;
    int nouControl = control;
    reobert = false;
    if (ambNota)
        nouControl = 1;
    else if (noPuntuar)
        nouControl = 1;  // stays accepted as not scored
    else if (control != 0) {
        nouControl = 0;  // an accepted exercise whose total was erased
        reobert = true;
    }
    // The register number: the file's highest plus one, taken inside this write transaction so
    // that two workstations never give the same number; an exercise keeps its number for good.
    if (nouControl == 1 && (numCon.isNull() || numCon.toString().isEmpty()) && v().RegistreVisible) {
        // Read from the table itself (through its indexes only once they were found whole in this
        // version of the file): an index that lost the highest would give its number again.
        const QVariant max = d.scalar(QStringLiteral("select max(NumCon) from ") + store::taulaSencera(d, QStringLiteral("Rot")));
        numCon = (max.isNull() ? 0 : max.toLongLong()) + 1;
    }

    // Every box, so that the row holds the marks its totals were made from.
    QVector<Camp> camps;
    for (int c = 0; c < NumCamps; ++c)
        camps << Camp(c);
    escriureCamps(camps, {nouControl, noPuntuar, numCon},
                  {QStringLiteral("Control"), QStringLiteral("NoPuntuar"), QStringLiteral("NumCon")});
    // The marks the scorer typed are noted like the ones stored on leaving the exercise, and the
    // record outlives the acceptance: once the exercise is open again, a fetch of every phone mark
    // keeps every box a scorer set, before or after this acceptance.
    QStringList corregides;
    for (int c = 0; c < NumCampsDeNota; ++c)
        if (teclejada(c))
            corregides << nomCamp(Camp(c));
    anotarCorreccions(d, f.num, f.aparell, corregides);

    // The mark in the participant's apparatus column and the all-around.
    const NotesGim::Resultat r = escriureNotaLlistat(f, m_valors[CampTOTAL]);
    totalCanviat = r.totalCanviat;
    llistaCanviada = r.llistaCanviada;
    tx.commit();
    m_resum.acceptat(extra.first().at(1), !ara.control.isNull() && control == 0, nouControl == 0);

    f.control = nouControl;
    f.noPuntuar = noPuntuar;
    f.numCon = numCon;
    for (int c = 0; c < NumCamps; ++c) {
        f.valors[c] = m_valors[c];
        m_originals[c] = m_valors[c];
    }
    oblidarTeclejades();
    controlFinal = nouControl;
    return true;
}

bool DeskEngine::acceptatEnAltreLloc(const FilaFitxer &vista, QString &totalFora)
{
    const FilaExercici &f = m_files.at(m_actual);
    if (!vista.trobada || vista.control.toInt() != 1)
        return false;
    const auto mateixos = [&vista](const QString *valors) {
        for (int c = 0; c < NumCamps; ++c)
            if (vista.valors[c] != valors[c])
                return false;
        return true;
    };
    // Accepted as this desk last saw it (loaded, or written here): nothing new from elsewhere.
    if (f.control == 1 && mateixos(f.valors))
        return false;
    // The same result as the one on the strip: nothing would be replaced.
    if (mateixos(m_valors))
        return false;
    const QString total = vista.valors[CampTOTAL];
    totalFora = total.trimmed().isEmpty() && vista.noPuntuar ? QStringLiteral("No ") + missatge(1086) : total.trimmed();
    return true;
}

bool DeskEngine::prendreNotesDelFitxer(const FilaFitxer &vista)
{
    if (!vista.trobada)
        return false;
    FilaExercici &f = m_files[m_actual];
    bool presa = false;
    for (int c = 0; c < NumCamps; ++c) {
        if (vista.valors[c] == f.valors[c])
            continue;
        // A box the scorer changed keeps the scorer's mark (and stays changed, whatever the file
        // holds in it meanwhile); the totals are made again below.
        const bool canviada = teclejada(c);
        if (c < NumCampsDeNota && !canviada) {
            m_valors[c] = vista.valors[c];
            presa = true;
        }
        f.valors[c] = vista.valors[c];
        if (!canviada)
            m_originals[c] = vista.valors[c];
    }
    return presa;
}

QStringList DeskEngine::columnesCorregides(int dorsal, int aparell) const
{
    // The ones stored (by any desk on the file), and the ones still pending on this strip.
    QStringList desades;
    try {
        desades = correccionsDesades(m_entorn.baseDades(), dorsal, aparell);
    } catch (const store::StoreError &) {
    }
    // The strip's pending marks are its participant's, under the bib she holds now (whatever bib
    // the strip still shows).
    bool alaFranja = false;
    try {
        alaFranja = teExercici() && m_files.at(m_actual).aparell == aparell &&
                    dorsalDe(m_entorn.baseDades(), m_gimnasta) == std::optional<qint64>(dorsal);
    } catch (const store::StoreError &) {
        alaFranja = teExercici() && m_files.at(m_actual).num == dorsal && m_files.at(m_actual).aparell == aparell;
    }
    QStringList out;
    for (int c = 0; c < NumCampsDeNota; ++c)
        if (desades.contains(nomCamp(Camp(c))) || (alaFranja && teclejada(c)))
            out << nomCamp(Camp(c));
    return out;
}

void DeskEngine::rellegirExercici()
{
    const QVector<FilaExercici> abans = m_files;
    const int actual = m_actual;
    const int aparell = m_files.at(m_actual).aparell;
    int trobat = -1;
    try {
        Identitat qui;
        carregarFiles(abans.at(actual).num, &qui);
        for (int i = 0; i < m_files.size() && qui == m_gimnasta; ++i)
            if (m_files.at(i).aparell == aparell)
                trobat = i;
    } catch (const store::StoreError &) {
    }
    if (trobat < 0) {
        // The row is gone, no longer hers, or cannot be read: the strip keeps what it had (the
        // next write finds where she is).
        m_files = abans;
        m_actual = actual;
        return;
    }
    m_actual = trobat;
    vincular();
    m_franja.noPuntuar = m_files.at(m_actual).noPuntuar;
}

void DeskEngine::AcceptarExercici()
{
    if (m_acceptant)
        return;  // the focus moves inside an acceptance never start another one
    if (!validarCaixaEnCurs()) {
        // The mark being typed was refused: nothing is accepted, and no move waits for it.
        if (v().EstatPas == 2 || v().EstatPas == 3)
            v().EstatPas = 0;
        else if (v().EstatPas == 25)
            v().EstatPas = 1;
        emetre();
        return;
    }
    m_acceptant = true;
    Guard g = guard(passos::acceptar());
    int temporitzadors = CapTemporitzador;
    bool processat = false;
    bool notesCanviades = false;
    bool fallada = false;  // the exercise could not be written: it stays pending where it is
    auto restaurar = [&] {
        if (m_hooks.restaurarTemporitzadors)
            m_hooks.restaurarTemporitzadors(temporitzadors);
    };
    // The strip shows the total the marks that reached the row make; the scorer accepts it with the
    // next validation, having seen it.
    auto mostrarTotalNou = [&] {
        avisarTotalCanviat(m_valors[CampTOTAL], 1201);
        focus({Caixa::D, 0});
        restaurar();
        m_acceptant = false;
        emetre();
    };
    try {
        // 1. The polling timers wait until the acceptance is over.
        if (m_hooks.aturarTemporitzadors)
            temporitzadors = m_hooks.aturarTemporitzadors();
        // 2. A partial-judging workstation only stores its judges' marks.
        if (v().ModeJurat == ModeJuratParcial) {
            if (teExercici() && m_files.at(m_actual).control != 1)
                g([&] { desarFila(true); });
            restaurar();
            m_acceptant = false;
            emetre();
            return;
        }
        bool teNota = !m_valors[CampTOTAL].isEmpty();
        // 3-4. A scored total overrides do-not-score (written with the acceptance); normal look.
        m_franja.noPuntuar = false;
        // 5-6. A total that the list does not show yet counts as a change; no total and no mark in
        // the list leaves nothing to accept.
        if (v().ExerciciModificat == 0 && teNota && m_franja.LbPunts.isEmpty())
            v().ExerciciModificat = 1;
        bool senseTotal = false;  // changes on the strip, and still no total to accept them with
        if (v().ExerciciModificat == 1 && !teNota && m_franja.LbPunts.isEmpty()) {
            // The marks that reached the row since the strip loaded it (the judges' phones) may give
            // the total the strip lacks: the strip takes them, as the acceptance itself does.
            if (teExercici()) {
                FilaFitxer vista;
                QString totalFora;
                if (g([&] { vista = llegirFilaFitxer(); }) && !vista.mogut && !acceptatEnAltreLloc(vista, totalFora) &&
                    prendreNotesDelFitxer(vista)) {
                    recalcularTotals();
                    v().ExerciciModificat = 1;
                    if (!m_valors[CampTOTAL].isEmpty()) {
                        mostrarTotalNou();
                        return;
                    }
                }
            }
            if (teNota) {
                v().ExerciciModificat = 1;
            } else if (!v().ForcarAcceptacio && teExercici()) {
                // Nothing to accept: the marks typed are stored on an open exercise (kept pending
                // on an accepted one) and the scorer is told why nothing was accepted.
                senseTotal = true;
                bool desat = true;
                const int carregues = m_carregues;
                g([&] { desat = desarFila(false, SiAcceptat::Pendent); });
                // A strip that left its exercise (its bib changed elsewhere) told the scorer already
                // and shows the file's row.
                const bool mateix = teExercici() && m_carregues == carregues;
                v().ExerciciModificat = desat || !mateix ? 0 : 1;
                if (mateix)
                    m_ui->missatge(Icona::Avis, missatge(849).mid(1),
                                   m_franja.LbNom.toUpper() + QStringLiteral("\t\n\n") + missatge(1193));
            } else {
                v().ExerciciModificat = 0;
            }
        }
        // 7.
        if (teExercici() && !senseTotal && (v().ForcarAcceptacio || v().ExerciciModificat == 1)) {
            // 8. Confirmation.
            const bool preguntar = !v().ForcarAcceptacio && v().SolicitarConfirmacio;
            const auto confirmat = [&] {
                if (!preguntar)
                    return true;
                const int b = m_ui->missatge(Icona::Pregunta, missatge(849).mid(1),
                                             m_franja.LbNom.toUpper() + QStringLiteral(" : ") + m_valors[CampTOTAL],
                                             BotoOk | BotoCancel, BotoOk);
                if (b == BotoOk)
                    return true;
                focus({Caixa::D, 0});
                restaurar();
                m_acceptant = false;
                emetre();
                return false;
            };
            if (!confirmat())
                return;
            v().ForcarAcceptacio = false;
            m_entorn.setResultatsCanviats(1);
            // 10-14. The exercise, the participant's mark and all-around, the ranks and the
            // register number reach the file in one transaction. The checks below are made on the
            // row as the file holds it, and the write holds only while the row is still that one:
            // when another computer changed it in between, they are made again (and the scorer is
            // asked again where the answer may differ).
            const FilaExercici abans = m_files.at(m_actual);
            int controlFinal = abans.control;
            bool reobert = false;
            bool totalCanviat = false;
            bool llistaCanviada = false;
            bool escrit = false;
            bool abandonada = false;  // the row changed under the desk at every round
            for (int volta = 0; !escrit && !fallada; ++volta) {
                FilaFitxer vista;
                if (volta == MaxVoltesAcceptacio) {
                    fallada = abandonada = true;
                    break;
                }
                if (!g([&] { vista = llegirFilaFitxer(); })) {
                    fallada = true;
                    break;
                }
                if (vista.mogut) {
                    // Her bib is not the strip's any more: nothing is accepted onto the exercise
                    // that holds the bib now.
                    exerciciMogut();
                    restaurar();
                    m_acceptant = false;
                    emetre();
                    return;
                }
                // Another computer accepted the exercise since this desk loaded it: replacing its
                // result needs the scorer's word; otherwise the desk follows the other computer.
                QString totalFora;
                if (acceptatEnAltreLloc(vista, totalFora)) {
                    const QString text = m_franja.LbNom.toUpper() + QStringLiteral("\t\n\n") + missatge(1115) +
                                         QLatin1Char(' ') + totalFora + QStringLiteral(" - ") + missatge(1116);
                    if (m_ui->missatge(Icona::Avis, missatge(849).mid(1), text, BotoOk | BotoCancel, BotoCancel) != BotoOk) {
                        g([&] { rellegirExercici(); });
                        teNota = !m_valors[CampTOTAL].isEmpty();
                    }
                } else if (prendreNotesDelFitxer(vista)) {
                    // The result is made from the marks the row holds now. One that changes the
                    // total the scorer validated (marks emptied by a saved order of passage, a
                    // judge's mark, another computer's store) is shown and told, and nothing is
                    // accepted until the scorer validates what the strip shows.
                    const QString total = m_valors[CampTOTAL];
                    recalcularTotals();
                    teNota = !m_valors[CampTOTAL].isEmpty();
                    v().ExerciciModificat = 1;
                    if (m_valors[CampTOTAL] != total) {
                        mostrarTotalNou();
                        return;
                    }
                }
                if (m_hooks.abansDEscriureAcceptacio)
                    m_hooks.abansDEscriureAcceptacio();
                bool igual = false;
                if (!g([&] { igual = escriureAcceptacio(vista, teNota, controlFinal, reobert, totalCanviat, llistaCanviada); }))
                    fallada = true;
                escrit = igual;
            }
            if (fallada) {
                // Not accepted: the scorer is told when the desk gave up (a failed write was asked
                // about already) and stays on the exercise, still pending, to validate it again.
                if (abandonada)
                    m_ui->missatge(Icona::Avis, missatge(849).mid(1),
                                   m_franja.LbNom.toUpper() + QStringLiteral("\t\n\n") + missatge(1141));
                v().ExerciciModificat = 1;
                focus({Caixa::D, 0});
                restaurar();
                m_acceptant = false;
                emetre();
                return;
            }
            // 9.
            notesCanviades = v().ExerciciModificat == 1;
            v().ExerciciModificat = 0;
            if (escrit) {
                v().ControlExercici = controlFinal;
                executarDesempats();
                if (reobert && (v().TipusTerminal == 1 || v().TipusTerminal == 2) && m_hooks.tornarAGdRed)
                    m_hooks.tornarAGdRed(abans.num, abans.aparell);
                if (controlFinal == 1 && m_hooks.treureDeGdRed)
                    m_hooks.treureDeGdRed(abans.num, abans.aparell);
                // The participant's row is shown as the file holds it now, whichever computer
                // wrote the mark (a take-over finds it written already).
                if (m_hooks.llistaFilaCanviada)
                    m_hooks.llistaFilaCanviada(abans.num);
                if (v().ExisteixClon && m_hooks.enviarDadesClon)
                    g([&] { m_hooks.enviarDadesClon(abans.num, abans.aparell); });
            }
            // 12.
            g([&] { MostrarGimnastaActual(); });
            // 14.
            g([&] { CONTROLROTACIO(); });
            actualitzarRegistre();
            // 15. The classification tab follows the participant just scored.
            if (v().ClassificacioVisible && m_hooks.refrescarClassificacio) {
                const FilaGim fg = llegirFilaGim(abans.num);
                g([&] { m_hooks.refrescarClassificacio(fg.conjunt, fg.categoria.toString(), abans.num); });
            }
            processat = true;
        }
        // 16. Focus back to the bib box.
        v().ExerciciModificat = 0;
        if (m_hooks.llistaFocus)
            m_hooks.llistaFocus();
        else if (!m_ui->gestionaFocus())
            focus({});
        m_ui->processEvents();
        v().ExerciciModificat = 0;
        if (m_ui->numVisible())
            focus({Caixa::Num, 0});
        if (v().PublicarPanel)
            v().DorsalPanel = m_txNum.toInt();
        // 17. The public display.
        const bool terminalControl = v().TipusTerminal == 1 || v().TipusTerminal == 2;
        if ((terminalControl && processat && v().PublicarPanel && v().PanelMonitor) ||
            (!m_valors[CampTOTALD].isEmpty() && notesCanviades && v().PublicarPanel)) {
            v().RefrescarModePanel = true;
            if (m_hooks.visualitzarPanel)
                g([&] { m_hooks.visualitzarPanel(); });
        }
        m_ui->processEvents();
        // 18. The order of passage.
        m_acceptant = false;
        if ((notesCanviades && v().EstatPas == 1) || v().EstatPas == 2 || v().EstatPas == 3)
            PasarGimnastaOrdrePas();
        if (v().EstatPas == 25)
            v().EstatPas = 1;
        // 19.
        restaurar();
    } catch (const PasAcabat &a) {
        m_acceptant = false;
        if (a.tancar && m_hooks.tancarFinestra)
            m_hooks.tancarFinestra();
    }
    m_acceptant = false;
    emetre();
}

DeskEngine::NoPuntuarEscrit DeskEngine::escriureNoPuntuar(bool noPuntuar, QString &totalFora)
{
    const FilaExercici &f = m_files.at(m_actual);
    store::Transaction tx(db());
    const FilaFitxer ara = llegirFilaFitxer();
    if (ara.mogut)
        return NoPuntuarEscrit::Mogut;
    if (acceptatEnAltreLloc(ara, totalFora))
        return NoPuntuarEscrit::Acceptat;
    // Marks that reached the row since the strip showed it (another computer's store, the judges'
    // phones) are taken into the strip; when they make a total, the exercise is not closed as not
    // scored over a total the scorer never saw.
    if (noPuntuar && prendreNotesDelFitxer(ara)) {
        const int modificat = v().ExerciciModificat;
        recalcularTotals();
        v().ExerciciModificat = modificat;
        if (!m_valors[CampTOTAL].isEmpty())
            return NoPuntuarEscrit::AmbTotal;
    }
    store::executarSobreTotes(db(), QStringLiteral("Rot"), QStringLiteral("NoPuntuar = ?, Control = ?"), {noPuntuar, noPuntuar ? 1 : 0},
                              QStringLiteral("Num = ? and Aparell = ?"), {f.num, f.aparell});
    tx.commit();
    return NoPuntuarEscrit::Escrit;
}

void DeskEngine::TbAceptarPuntuar()
{
    if (v().ExerciciModificat != 0 || !m_valors[CampTOTAL].isEmpty() || !teExercici())
        return;
    m_resum.invalidar();  // the toggle moves the exercise in or out of the ones still to accept
    // Nothing written: another gymnast holds the bib now (the strip follows its own, or is emptied),
    // or another computer accepted the exercise (the strip shows its result, and the scorer is told).
    const auto noEscrit = [this](NoPuntuarEscrit e, const QString &totalFora) {
        if (e == NoPuntuarEscrit::Mogut)
            return exerciciMogut();
        if (e == NoPuntuarEscrit::AmbTotal) {
            // The strip shows the total those marks make; a validation accepts it.
            v().ExerciciModificat = 1;
            avisarTotalCanviat(m_valors[CampTOTAL], 1201);
            focus({Caixa::D, 0});
            return emetre();
        }
        rellegirExercici();
        m_ui->missatge(Icona::Avis, missatge(849).mid(1),
                       m_franja.LbNom.toUpper() + QStringLiteral("\t\n\n") + missatge(1115) + QLatin1Char(' ') + totalFora +
                           QLatin1Char('.'));
        try {
            MostrarGimnastaActual();
        } catch (const store::StoreError &) {
        }
        emetre();
    };
    try {
        QString totalFora;
        if (m_franja.noPuntuar) {
            if (const NoPuntuarEscrit e = escriureNoPuntuar(false, totalFora); e != NoPuntuarEscrit::Escrit)
                return noEscrit(e, totalFora);
            FilaExercici &f = m_files[m_actual];
            f.noPuntuar = false;
            f.control = 0;
            v().ControlExercici = 0;
            m_franja.noPuntuar = false;
            CONTROLROTACIO();
        } else {
            if (v().SolicitarConfirmacio) {
                const int b = m_ui->missatge(Icona::Avis, missatge(1086),
                                             missatge(1087) + QLatin1Char(' ') + m_franja.LbNom + QLatin1Char('?'),
                                             BotoOk | BotoCancel, BotoCancel);
                if (b != BotoOk)
                    return;
            }
            if (const NoPuntuarEscrit e = escriureNoPuntuar(true, totalFora); e != NoPuntuarEscrit::Escrit)
                return noEscrit(e, totalFora);
            FilaExercici &f = m_files[m_actual];
            f.noPuntuar = true;
            f.control = 1;
            v().ControlExercici = 1;
            m_franja.noPuntuar = true;
            CONTROLROTACIO();
            actualitzarRegistre();
            if (v().EstatPas == 1)
                PasarGimnastaOrdrePas();
        }
    } catch (const store::StoreError &e) {
        // the toggle has no guard: a failed write leaves the exercise as it was; a damaged file is
        // told, or the scorer would take the exercise for closed
        if (e.number() == store::jet::Damaged)
            avis(missatge(849).mid(1), m_franja.LbNom.toUpper() + QStringLiteral("\t\n\n") + missatge(1495));
    }
    emetre();
}

void DeskEngine::avisarTotalCanviat(const QString &total, int despres)
{
    m_ui->missatge(Icona::Avis, missatge(849).mid(1),
                   m_franja.LbNom.toUpper() + QStringLiteral("\t\n\n") + missatge(1203) + QLatin1Char(' ') +
                       (total.trimmed().isEmpty() ? QStringLiteral("-") : total.trimmed()) + QStringLiteral(".\n") + missatge(despres));
}

void DeskEngine::TbAceptar_ButtonClick(int index)
{
    switch (index) {
    case 1:
        if (v().ExerciciModificat == 0)
            TbAceptarNumPrimer();
        break;
    case 3:
    case 11:
        if (m_ui->numVisible() && v().EstatPas == 0) {
            v().EstatPas = index == 3 ? 2 : 3;
            if (v().ExerciciModificat == 1) {
                focus({Caixa::Num, 0});
            } else {
                PasarGimnastaOrdrePas();
                entrarCaixa({Caixa::D, 0});
            }
        }
        break;
    case 5:
        if (botoActiu(5) && v().ExerciciModificat == 0)
            PasarAparellAnterior();
        break;
    case 7:
        if (!botoActiu(7) || !validarCaixaEnCurs())
            break;
        if (v().TipusTerminal == 1 || v().TipusTerminal == 2)
            v().ForcarAcceptacio = true;
        AcceptarExercici();
        break;
    case 9:
        if (botoActiu(9) && v().ExerciciModificat == 0)
            PasarAparellSeguent();
        break;
    case 13:
        if (v().ExerciciModificat == 0)
            TbAceptarNumUltim();
        break;
    case 17:
        if (m_franja.botoPun)
            TbAceptarPuntuar();
        break;
    default:
        break;
    }
}

}  // namespace scoring
