// The walk along the order of passage: the next or previous gymnast, the first and the last, the
// apparatus walk, this workstation's apparatus rights and the progress of the rotation.
#include "scoring/desk.h"

#include "scoring/desk_detail.h"

namespace scoring {

using namespace detail;

// ---- The walk --------------------------------------------------------------------------------
//
// Every step reads the order from the table itself, never through its indexes: an index on the
// order that lost entries while the file was open (another computer stopped in the middle of a
// write on a shared folder) would let the walk pass over the exercises it lost.

Seguent SeguentGimnasta(store::Database &db, const bool ocult[6])
{
    // An empty term list means every apparatus is hidden, while algun tells whether a filter is
    // needed at all; with nothing hidden the query also returns rows whose apparatus lies outside
    // 1 to 6.
    QStringList terms;
    bool algun = false;
    for (int a = 1; a <= 6; ++a) {
        if (ocult[a - 1])
            algun = true;
        else
            terms << QStringLiteral("Aparell = %1").arg(a);
    }
    if (terms.isEmpty())
        return {};  // every apparatus hidden: this workstation has no exercise to stand on
    QString sql = QStringLiteral("Select Num,ordrepas,Control from Rot not indexed");
    if (algun)
        sql += QStringLiteral(" where ") + terms.join(QStringLiteral(" or "));
    sql += QStringLiteral(" order by ordrepas");
    struct R {
        QVariant num;
        int ordre;
        bool acceptat;
    };
    QVector<R> files;
    store::Query q = db.query(sql);
    while (q.next())
        files.append({q.value(0), int(q.number(1)), q.number(2) == 1});
    if (files.isEmpty())
        return {};
    // The place is the one after the last accepted exercise, not the first pending one. With five
    // exercises and positions 0, 1 and 3 accepted, it is 4, and the pending one at 2 is passed
    // over.
    int darrer = -1;
    for (int i = 0; i < files.size(); ++i)
        if (files.at(i).acceptat)
            darrer = i;
    int i = darrer < 0 ? 0 : darrer + 1;
    // When the last exercise of the order is accepted, the walk begins again at the first.
    if (i >= files.size())
        i = 0;
    const QVariant num = files.at(i).num;
    if (num.isNull() || num.toString().isEmpty())
        return {};
    return {true, num.toInt(), files.at(i).ordre};
}

// Wraps the step itself, pasGimnasta, with what must happen around it: the box being edited is
// validated first, and a refusal leaves the desk on its exercise.
void DeskEngine::PasarGimnastaOrdrePas()
{
    if (!validarCaixaEnCurs()) {
        if (v().EstatPas == 2 || v().EstatPas == 3)
            v().EstatPas = 0;
        emetre();
        return;
    }
    try {
        pasGimnasta();
    } catch (const PasAcabat &a) {
        if (a.tancar && m_hooks.tancarFinestra)
            m_hooks.tancarFinestra();
    }
    // Values 2 and 3 last for one step and are cleared on both ways out; 1 is kept. This must
    // follow pasGimnasta, which reads the direction from it.
    if (v().EstatPas == 2 || v().EstatPas == 3)
        v().EstatPas = 0;
    if (caixaVisible({Caixa::D, 0}))
        focus({Caixa::D, 0});
    emetre();
}

// Finds the neighbouring exercise by OrdrePas and leaves the loading to BuscarNum. EstatPas 1 and
// 3 go forward, any other value goes back.
void DeskEngine::pasGimnasta()
{
    Guard g = guard(passos::passarGimnasta());
    const bool endavant = v().EstatPas == 1 || v().EstatPas == 3;
    const QString condicio = condicioAparells();
    if (v().algunOcult() && condicio.isEmpty()) {
        // Every apparatus hidden: there is nowhere to go.
        m_ui->beep();
        return;
    }
    const QString filtre = condicio.isEmpty() ? QString() : QStringLiteral(" and (") + condicio + QLatin1Char(')');
    QList<QVariantList> r;
    const bool ambExercici = teExercici();
    g([&] {
        if (ambExercici) {
            const int ordre = m_files.at(m_actual).ordrePas;
            // The neighbour in the order of passage among the exercises this workstation walks;
            // an exercise of a hidden apparatus steps to its neighbours all the same.
            r = db().rows(endavant ? QStringLiteral("select Num, OrdrePas from Rot not indexed where OrdrePas > ?") + filtre +
                                         QStringLiteral(" order by OrdrePas limit 1")
                                   : QStringLiteral("select Num, OrdrePas from Rot not indexed where OrdrePas < ?") + filtre +
                                         QStringLiteral(" order by OrdrePas desc limit 1"),
                          {ordre});
        } else {
            // With no exercise on the desk there is no order to compare with, so both directions
            // begin at the first exercise this workstation walks.
            r = db().rows(QStringLiteral("select Num, OrdrePas from Rot not indexed") +
                          (condicio.isEmpty() ? QString() : QStringLiteral(" where ") + condicio) +
                          QStringLiteral(" order by OrdrePas limit 1"));
        }
    });
    m_txNumTag.clear();
    if (r.isEmpty()) {
        m_ui->beep();  // the end of the order: the desk stays where it is
        return;
    }
    m_txNum = r.first().at(0).toString();
    // A bib can have an exercise on several apparatus, so the order of the one found is kept
    // beside the bib.
    m_txNumTag = r.first().at(1).toString();
    v().EstatAcces = 1;
    v().PassadaAutomatica = 1;
    BuscarNum();
}

// Goes to either end of the order among the apparatus this workstation walks. The target is read
// before the current exercise is accepted; if that read fails, r stays empty and the acceptance
// still runs, but the desk does not move.
void DeskEngine::primerOUltim(bool ultim)
{
    if (!validarCaixaEnCurs())
        return;
    const QString condicio = condicioAparells();
    if (v().algunOcult() && condicio.isEmpty()) {
        m_ui->beep();
        return;
    }
    QList<QVariantList> r;
    try {
        r = db().rows(QStringLiteral("select Num, OrdrePas from Rot not indexed") +
                      (condicio.isEmpty() ? QString() : QStringLiteral(" where ") + condicio) +
                      (ultim ? QStringLiteral(" order by OrdrePas desc limit 1") : QStringLiteral(" order by OrdrePas limit 1")));
    } catch (const store::StoreError &) {
    }
    AcceptarExercici();
    if (!r.isEmpty()) {
        m_txNum = r.first().at(0).toString();
        m_txNumTag.clear();
        v().EstatAcces = 1;
        v().PassadaAutomatica = 1;
        BuscarNum();
    }
    m_ui->beep();
}

void DeskEngine::TbAceptarNumPrimer()
{
    primerOUltim(false);
}

void DeskEngine::TbAceptarNumUltim()
{
    primerOUltim(true);
}

// Steps through the exercises loaded in m_files, without a new lookup by bib. The exercise is
// accepted and its row saved before m_actual moves, since both concern the row being left.
void DeskEngine::pasAparell(bool seguent)
{
    if (!teExercici() || !validarCaixaEnCurs())
        return;
    v().EstatAcces = 1;
    AcceptarExercici();
    // Asked again after the acceptance and after the saving, because the code below indexes
    // m_files with m_actual and divides by its size.
    if (!teExercici())
        return;
    try {
        desarFila(false, SiAcceptat::Avisar, true);
    } catch (const store::StoreError &) {
    }
    if (!teExercici())
        return;
    const int n = int(m_files.size());
    // The step wraps at both ends. With four exercises, going back from 0 gives (0 - 1 + 4) % 4 =
    // 3; adding n keeps the remainder from being negative.
    anarAFila(seguent ? (m_actual + 1) % n : (m_actual - 1 + n) % n);
    v().ExerciciModificat = 0;
    m_tagSeguentAparell = QStringLiteral("1");
    // 2 and 3 tell MirarSiUsuariTeAccesAparell which way to pass over hidden apparatus. Being
    // other than 1, they also let it stop on an accepted exercise, so the walk can return to one.
    v().EstatAcces = seguent ? 2 : 3;
    MirarSiUsuariTeAccesAparell();
    v().EstatAcces = 1;
    // The boxes are bound only now, because the access check may have moved m_actual beyond the
    // neighbour chosen above.
    vincular();
    totalsDeLaFila();
    m_franja.noPuntuar = m_files.at(m_actual).noPuntuar;
    MostrarCasellesNotes();
    if (!seguent)
        m_ui->processEvents();
    emetre();
}

void DeskEngine::PasarAparellSeguent()
{
    pasAparell(true);
}

void DeskEngine::PasarAparellAnterior()
{
    pasAparell(false);
}

// Buttons 2 to 7 stand for apparatus 1 to 6. Finds the exercise after the last accepted one of
// that apparatus; unlike SeguentGimnasta it does not wrap, and does nothing when none is left.
void DeskEngine::TbAparells_ButtonClick(int index)
{
    if (index < 2 || index > 7)
        return;
    // A pending change blocks the jump and sends the scorer back to the mark, except on a terminal
    // of type 3 with mobile judging or the partial jury mode.
    if (v().ExerciciModificat != 0 &&
        !(v().TipusTerminal == 3 && (m_entorn.opcions().xarxaMobil || v().ModeJurat == ModeJuratParcial))) {
        m_ui->missatge(Icona::Avis, missatge(103), missatge(849).mid(1) + QLatin1Char(' ') + missatge(511));
        focus({Caixa::Nota, 0});
        return;
    }
    try {
        const QList<QVariantList> r = db().rows(
            QStringLiteral("Select Num,ordrepas,Control from Rot not indexed where aparell = ? order by ordrepas"), {index - 1});
        if (r.isEmpty())
            return;
        int darrer = -1;
        for (int i = 0; i < r.size(); ++i)
            if (r.at(i).at(2).toInt() == 1)
                darrer = i;
        const int i = darrer < 0 ? 0 : darrer + 1;
        if (i >= r.size())
            return;  // the apparatus's last exercise is accepted
        const QVariant num = r.at(i).at(0);
        if (num.isNull() || num.toString().isEmpty())
            return;
        // The same column as 5 + apparatus: button 2 is apparatus 1 and gives column 6.
        // SituarColumnaAparell reads it when EstatFocus is 2.
        v().ColumnaAparellDemanada = index + 4;
        m_txNum = num.toString();
        m_txNumTag.clear();
    } catch (const store::StoreError &) {
        return;
    }
    BuscarNum();
}

// Moves m_actual to an exercise this workstation may stand on, beginning with the current one.
// With nothing hidden it leaves everything as it is.
void DeskEngine::MirarSiUsuariTeAccesAparell()
{
    if (!v().algunOcult())
        return;
    m_tagBtNum = condicioAparells();
    const int n = int(m_files.size());
    if (n == 0 || !teExercici())
        return;
    int idx = m_actual;
    bool vist[7] = {};
    // The fixed count ends the search when every loaded exercise is of a hidden apparatus, as the
    // index only goes round.
    for (int pas = 0; pas < 16; ++pas) {
        const FilaExercici &f = m_files.at(idx);
        v().ControlExercici = f.control;
        const int a = f.aparell;
        if (a < 1 || a > 6) {
            m_actual = idx;
            return;
        }
        if (!v().ocult(a)) {
            // In state 1 an accepted exercise is passed over the first time its apparatus is met,
            // in favour of a pending one. Met again, it is taken: with three exercises, the first
            // accepted and the others hidden, the search comes back round to the first and stops
            // there.
            if (f.control != 1 || v().EstatAcces != 1 || vist[a]) {
                m_actual = idx;
                return;
            }
            vist[a] = true;
        }
        idx = v().EstatAcces == 3 ? (idx - 1 + n) % n : (idx + 1) % n;
    }
    // Reached only when no step found a place to stop. State 4 then makes PrepararFranjaNotes hide
    // the strip.
    m_actual = idx;
    const FilaExercici &f = m_files.at(idx);
    avis(QStringLiteral("Control"), QString::number(f.num) + QStringLiteral("   ") + f.nom.toUpper() +
                                        QStringLiteral("   ") + missatge(824).toUpper() + QLatin1Char('.'));
    v().EstatAcces = 4;
}

// ---- The progress of the rotation ------------------------------------------------------------

void DeskEngine::CONTROLROTACIO()
{
    m_franja.LbPortemRot.clear();
    // Subdivision 0 also stands for a desk without an exercise.
    const int s = teExercici() ? m_files.at(m_actual).subdivisio : 0;
    // Exercises still to accept, the highest subdivision, and the exercises of the strip's
    // subdivision (all, and still to accept).
    const ResumRot::Xifres &r = m_resum.llegir(db());
    const qint64 pendents = r.pendents;
    // Counts the whole competition, so this text replaces that of any subdivision, whatever
    // exercise is on the desk.
    if (pendents == 0) {
        m_franja.LbSub = missatge(258);
        m_franja.LbPortemRot.clear();
        emetre();
        return;
    }
    const int darrera = r.darrera;
    // A subdivision without an entry gives 0 and 0, and so counts as having nothing left to
    // accept.
    const QPair<qint64, qint64> sub = r.perSubdivisio.value(s);
    const qint64 tots = sub.first;
    const qint64 falten = sub.second;
    const QString linia = missatge(263) + QLatin1Char(' ') + QString::number(falten) + QLatin1Char(' ') + missatge(264) +
                          QLatin1Char(' ') + QString::number(tots);
    // The order of the cases matters: the last subdivision has its own text only while something
    // is pending in it. In subdivision 2 of 3, with 5 of 12 still to accept, the final case
    // applies and the line gives 5 and then 12.
    if (s == 0) {
        m_franja.LbSub = missatge(256);
        m_franja.LbPortemRot = falten == 0 ? QString() : linia;
    } else if (falten > 0 && s == darrera) {
        m_franja.LbSub = QString::number(s) + missatge(257);
        m_franja.LbPortemRot = linia;
    } else if (falten == 0) {
        m_franja.LbSub = QString::number(s) + missatge(259);
    } else {
        m_franja.LbSub = QString::number(s) + missatge(260);
        m_franja.LbPortemRot = linia;
    }
    emetre();
}

}  // namespace scoring
