// Accepting the exercise on the desk: the confirmation, an acceptance made elsewhere in the meantime,
// the one write transaction, the do-not-score toggle and the acceptance toolbar.
#include "scoring/desk.h"

#include "scoring/desk_detail.h"

namespace scoring {

using namespace detail;

void DeskEngine::escriureAcceptacio(bool ambNota, int &controlFinal, bool &reobert, bool &totalCanviat, bool &llistaCanviada)
{
    store::Database &d = db();
    store::Transaction tx(d);
    FilaExercici &f = m_files[m_actual];

    // The row as the file holds it now (another workstation may have changed it).
    const QList<QVariantList> ara = d.rows(
        QStringLiteral("select Control, NoPuntuar, NumCon, Subdivisio from Rot where Num = ? and Aparell = ?"),
        {f.num, f.aparell});
    if (ara.isEmpty())
        throw store::StoreError(store::jet::NoCurrentRecord, QStringLiteral("No current record."));
    const QVariant controlAra = ara.first().at(0);
    const int control = controlAra.toInt();
    bool noPuntuar = ara.first().at(1).toInt() != 0;
    QVariant numCon = ara.first().at(2);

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
        const QVariant max = d.scalar(QStringLiteral("select max(NumCon) from Rot"));
        numCon = (max.isNull() ? 0 : max.toLongLong()) + 1;
    }

    QVector<Camp> canviats;
    for (int c = 0; c < NumCamps; ++c)
        if (m_valors[c] != f.valors[c] || m_valors[c] != m_originals[c])
            canviats << Camp(c);
    escriureCamps(canviats, {nouControl, noPuntuar, numCon},
                  {QStringLiteral("Control"), QStringLiteral("NoPuntuar"), QStringLiteral("NumCon")});

    // The mark in the participant's apparatus column and the all-around.
    const NotesGim::Resultat r = escriureNotaLlistat(f, m_valors[CampTOTAL]);
    totalCanviat = r.totalCanviat;
    llistaCanviada = r.llistaCanviada;
    tx.commit();
    m_resum.acceptat(ara.first().at(3), !controlAra.isNull() && control == 0, nouControl == 0);

    f.control = nouControl;
    f.noPuntuar = noPuntuar;
    f.numCon = numCon;
    for (int c = 0; c < NumCamps; ++c) {
        f.valors[c] = m_valors[c];
        m_originals[c] = m_valors[c];
    }
    controlFinal = nouControl;
}

bool DeskEngine::acceptatEnAltreLloc(QString &totalFora)
{
    const FilaExercici &f = m_files.at(m_actual);
    QList<QVariantList> ara;
    try {
        ara = db().rows(QStringLiteral("select Control, NoPuntuar, TOTAL from Rot where Num = ? and Aparell = ?"),
                        {f.num, f.aparell});
    } catch (const store::StoreError &) {
        return false;  // the acceptance itself reports a file that cannot be read
    }
    if (ara.isEmpty() || ara.first().at(0).toInt() != 1)
        return false;
    const QString total = ara.first().at(2).toString();
    // Accepted as this desk last saw it (loaded, or written here): nothing new from elsewhere.
    if (f.control == 1 && total == f.valors[CampTOTAL])
        return false;
    // The same result as the one on the strip: nothing would be replaced.
    if (total == m_valors[CampTOTAL])
        return false;
    const bool noPuntuar = ara.first().at(1).toInt() != 0;
    totalFora = total.trimmed().isEmpty() && noPuntuar ? QStringLiteral("No ") + missatge(1086) : total.trimmed();
    return true;
}

void DeskEngine::rellegirExercici()
{
    const QVector<FilaExercici> abans = m_files;
    const int actual = m_actual;
    const int aparell = m_files.at(m_actual).aparell;
    int trobat = -1;
    try {
        carregarFiles(abans.at(actual).num);
        for (int i = 0; i < m_files.size(); ++i)
            if (m_files.at(i).aparell == aparell)
                trobat = i;
    } catch (const store::StoreError &) {
    }
    if (trobat < 0) {
        // The row is gone or cannot be read: the strip keeps what it had.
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
        if (v().ExerciciModificat == 1 && !teNota && m_franja.LbPunts.isEmpty())
            v().ExerciciModificat = 0;
        // 7.
        if (teExercici() && (v().ForcarAcceptacio || v().ExerciciModificat == 1)) {
            // 8. Confirmation.
            if (v().ForcarAcceptacio) {
                v().ForcarAcceptacio = false;
            } else if (v().SolicitarConfirmacio) {
                const int b = m_ui->missatge(Icona::Pregunta, missatge(849).mid(1),
                                             m_franja.LbNom.toUpper() + QStringLiteral(" : ") + m_valors[CampTOTAL],
                                             BotoOk | BotoCancel, BotoOk);
                if (b != BotoOk) {
                    focus({Caixa::D, 0});
                    restaurar();
                    m_acceptant = false;
                    emetre();
                    return;
                }
            }
            v().ForcarAcceptacio = false;
            // Another computer accepted the exercise since this desk loaded it: replacing its
            // result needs the scorer's word; otherwise the desk follows the other computer.
            QString totalFora;
            if (acceptatEnAltreLloc(totalFora)) {
                const QString text = m_franja.LbNom.toUpper() + QStringLiteral("\t\n\n") + missatge(1115) +
                                     QLatin1Char(' ') + totalFora + QStringLiteral(" - ") + missatge(1116);
                if (m_ui->missatge(Icona::Avis, missatge(849).mid(1), text, BotoOk | BotoCancel, BotoCancel) != BotoOk) {
                    g([&] { rellegirExercici(); });
                    teNota = !m_valors[CampTOTAL].isEmpty();
                }
            }
            m_entorn.setResultatsCanviats(1);
            // 9.
            notesCanviades = v().ExerciciModificat == 1;
            v().ExerciciModificat = 0;
            // 10-14. The exercise, the participant's mark and all-around, the ranks and the
            // register number reach the file in one transaction.
            const FilaExercici abans = m_files.at(m_actual);
            int controlFinal = abans.control;
            bool reobert = false;
            bool totalCanviat = false;
            bool llistaCanviada = false;
            const bool escrit = g([&] { escriureAcceptacio(teNota, controlFinal, reobert, totalCanviat, llistaCanviada); });
            if (!escrit) {
                fallada = true;
                notesCanviades = false;
            }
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
        if (fallada)
            v().ExerciciModificat = 1;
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

void DeskEngine::TbAceptarPuntuar()
{
    if (v().ExerciciModificat != 0 || !m_valors[CampTOTAL].isEmpty() || !teExercici())
        return;
    FilaExercici &f = m_files[m_actual];
    m_resum.invalidar();  // the toggle moves the exercise in or out of the ones still to accept
    try {
        if (m_franja.noPuntuar) {
            {
                store::Transaction tx(db());
                db().execute(QStringLiteral("update Rot set NoPuntuar = ?, Control = 0 where Num = ? and Aparell = ?"),
                             {false, f.num, f.aparell});
                tx.commit();
            }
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
            {
                store::Transaction tx(db());
                db().execute(QStringLiteral("update Rot set NoPuntuar = ?, Control = 1 where Num = ? and Aparell = ?"),
                             {true, f.num, f.aparell});
                tx.commit();
            }
            f.noPuntuar = true;
            f.control = 1;
            v().ControlExercici = 1;
            m_franja.noPuntuar = true;
            CONTROLROTACIO();
            actualitzarRegistre();
            if (v().EstatPas == 1)
                PasarGimnastaOrdrePas();
        }
    } catch (const store::StoreError &) {
        // the toggle has no guard: a failed write leaves the exercise as it was
    }
    emetre();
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
        if (!botoActiu(7))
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
