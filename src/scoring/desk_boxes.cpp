// The mark boxes: typing, entering and leaving them, their keys and the validation of each box.
#include "scoring/desk.h"

#include "common/marks.h"
#include "scoring/desk_detail.h"

namespace scoring {

using namespace detail;

// ---- Boxes -----------------------------------------------------------------------------------

void DeskEngine::setText(const Caixa &box, const QString &text)
{
    if (box.kind == Caixa::Num) {
        m_txNum = text;
        return;
    }
    const Camp c = campDeCaixa(box);
    if (c == NumCamps || m_valors[c] == text)
        return;
    m_valors[c] = text;
    // Typed: the scorer's mark from now on, whatever it ends up reading.
    if (c < NumCampsDeNota)
        m_teclejades[c] = true;
    v().ExerciciModificat = 1;
    if (box == m_caixaFocus && box.kind != Caixa::Nota) {
        // Typed after the box was validated in place (Enter that keeps the focus, a command that
        // read it): leaving it validates it again.
        m_caixaTeclejada = true;
        if (box.kind == Caixa::D || box.kind == Caixa::E || box.kind == Caixa::Penal)
            m_validacioPendent = true;
    }
    if (box.kind == Caixa::D || box.kind == Caixa::E || box.kind == Caixa::Penal) {
        if (m_hooks.aturarTmFun)
            m_hooks.aturarTmFun();
    }
    if (box.kind == Caixa::E)
        m_notaECanviada = true;
}

void DeskEngine::entrarCaixa(const Caixa &box)
{
    if (box.kind == Caixa::Num || box.kind == Caixa::Cap)
        return;
    // The focus coming back to the box it never left (from a message, a menu or another program)
    // goes on with the same visit: what was typed there is still to validate.
    const bool mateixaVisita = box == m_caixaFocus;
    // The box being typed lost the focus without being left (the window's activation moved it
    // while the scorer was away): it is validated now, as leaving it would have; a mark it refuses
    // takes the focus back there.
    if (!mateixaVisita && !validarCaixaEnCurs())
        return;
    m_caixaFocus = box;
    if (!mateixaVisita)
        m_caixaTeclejada = false;
    if (box.kind == Caixa::Temps || box.kind == Caixa::Nota || box.kind == Caixa::Num || box.kind == Caixa::Cap)
        return;
    const PasGuardat pas = box.kind == Caixa::D ? passos::notaD()
                           : box.kind == Caixa::E ? passos::notaE()
                                                  : passos::penal(box.index + 1);
    Guard g = guard(pas);
    try {
        g([&] {
            if (!mateixaVisita) {
                m_validacioPendent = true;
                if (box.kind == Caixa::E)
                    m_notaECanviada = false;
            }
            v().NotesBloquejades = v().NoModificarNotes && v().ControlExercici == 1;
        });
    } catch (const PasAcabat &a) {
        if (a.tancar && m_hooks.tancarFinestra)
            m_hooks.tancarFinestra();
    }
}

void DeskEngine::sortirCaixa(const Caixa &box)
{
    if (box == m_caixaFocus) {
        m_caixaFocus = {};
        m_caixaTeclejada = false;
    }
    switch (box.kind) {
    case Caixa::D:
        if (m_validacioPendent)
            validacioD(box.index);
        break;
    case Caixa::E:
        if (m_validacioPendent)
            validacioE(box.index);
        break;
    case Caixa::Penal:
        if (m_validacioPendent)
            validacioPenal(box.index);
        break;
    case Caixa::Temps:
        validarCaixa(box);
        break;
    case Caixa::Nota: {
        const common::NotaComprovada n = common::ComprovarNota(m_valors[CampTOTAL]);
        if (n.tooLarge)
            avisNota();
        if (n.text != m_valors[CampTOTAL]) {
            m_valors[CampTOTAL] = n.text;
            v().ExerciciModificat = 1;
        }
        emetre();
        break;
    }
    default:
        break;
    }
}

void DeskEngine::validarCaixa(const Caixa &box)
{
    switch (box.kind) {
    case Caixa::D: validacioD(box.index); break;
    case Caixa::E: validacioE(box.index); break;
    case Caixa::Penal: validacioPenal(box.index); break;
    case Caixa::Temps: {
        const QString t = completarTemps(m_valors[CampTEMPS]);
        if (t != m_valors[CampTEMPS]) {
            m_valors[CampTEMPS] = t;
            v().ExerciciModificat = 1;
        }
        emetre();
        break;
    }
    default:
        break;
    }
}

bool DeskEngine::caixaEnCurs() const
{
    return m_caixaTeclejada && m_caixaFocus.kind != Caixa::Cap && m_caixaFocus.kind != Caixa::Num;
}

bool DeskEngine::validarCaixaEnCurs()
{
    if (!caixaEnCurs())
        return true;
    const Caixa box = m_caixaFocus;
    const Camp c = campDeCaixa(box);
    const bool ambText = c != NumCamps && !m_valors[c].isEmpty();
    m_caixaTeclejada = false;
    switch (box.kind) {
    case Caixa::D:
    case Caixa::E:
    case Caixa::Penal:
        m_validacioPendent = true;
        sortirCaixa(box);
        // The focus stays: the box goes on with its visit.
        m_caixaFocus = box;
        break;
    case Caixa::Temps:
        validarCaixa(box);
        break;
    default:
        break;
    }
    return !(ambText && m_valors[c].isEmpty());
}

// Takes a box's normalised text; a change marks the exercise as modified.
void DeskEngine::prendreText(Camp c, const QString &text)
{
    if (text != m_valors[c]) {
        m_valors[c] = text;
        v().ExerciciModificat = 1;
    }
}

// The end of every box's validation: in partial jury mode the box is written at once (a guarded
// step), the paused timer resumes and the strip is redrawn.
void DeskEngine::acabarValidacio(const PasGuardat &pas)
{
    if (v().ModeJurat == ModeJuratParcial) {
        Guard g = guard(pas);
        try {
            g([&] { desarFila(true); });
        } catch (const PasAcabat &) {
        }
    }
    if (m_hooks.reprendreTmFun)
        m_hooks.reprendreTmFun();
    emetre();
}

void DeskEngine::validacioD(int i)
{
    m_validacioPendent = false;
    const Camp c = Camp(CampD1 + i);
    if (!m_valors[c].isEmpty()) {
        const ValidacioCaixa r = validarNotaD(m_valors[c]);
        prendreText(c, r.text);
        if (r.tooLarge)
            avisNota();
        if (r.focusBack)
            focus({Caixa::D, i});
    }
    if (!totalsAcceptats()) {
        SumarResultatNotaD();
        SumaResultatNotaTotal();
    }
    acabarValidacio(passos::notaD());
}

void DeskEngine::validacioE(int i)
{
    m_validacioPendent = false;
    const Camp c = Camp(CampE1 + i);
    if (!m_valors[c].isEmpty()) {
        const OpcionsTotals o = m_entorn.opcions().totals;
        const ValidacioCaixa r =
            validarNotaE(m_valors[c], i, m_notaECanviada, v().ConvertDeduccio, o.notaEDeduccio, o.notaMaximaE);
        if (r.labelOnly) {
            emetre();
            return;
        }
        prendreText(c, r.text);
        m_notaECanviada = false;
        if (r.tooLarge)
            avisNota();
        if (r.focusBack)
            focus({Caixa::E, i});
    }
    if (!totalsAcceptats()) {
        if (i < 2)
            SumaResultatNotaA();
        else
            SumaResultatNotaE();
        SumaResultatNotaTotal();
    }
    acabarValidacio(passos::notaE());
}

void DeskEngine::validacioPenal(int i)
{
    m_validacioPendent = false;
    const Caixa box{Caixa::Penal, i};
    const Camp c = campDeCaixa(box);
    bool buidada = false;
    if (!m_valors[c].isEmpty()) {
        const ValidacioCaixa r = validarPenalitzacio(m_valors[c]);
        prendreText(c, r.text);
        buidada = r.focusBack;
    }
    if (!totalsAcceptats()) {
        SumaResultatNotaPanal();
        SumaResultatNotaTotal();
    }
    if (buidada)
        focus(box);
    acabarValidacio(passos::penal(i + 1));
}

bool DeskEngine::tancada() const
{
    return v().NotesBloquejades || v().TipusTerminal == 2;
}

void DeskEngine::refusarTecla()
{
    avis(missatge(490), missatge(861).toUpper() + QStringLiteral("\t\n\n") + missatge(862));
}

void DeskEngine::teclaComuna(QChar key)
{
    if (key == QLatin1Char('*') || key == QLatin1Char('-')) {
        if (m_ui->numVisible() && v().EstatPas == 0) {
            v().EstatPas = key == QLatin1Char('*') ? 2 : 3;
            if (v().ExerciciModificat == 1)
                focus({Caixa::Num, 0});  // the bib box accepts, then the walk makes the move
            else
                PasarGimnastaOrdrePas();
        }
    } else if (key == QLatin1Char('+')) {
        if (m_ui->numVisible())
            focus({Caixa::Num, 0});
    } else if (key == QLatin1Char('/')) {
        if (v().EstatPas != 1)
            TbAceptar_ButtonClick(9);
    }
}

ResultatTecla DeskEngine::teclaCaixa(const Caixa &box, QChar key, const QString &text, bool wholeSelected)
{
    if (esTeclaComuna(key)) {
        teclaComuna(key);
        return {Tecla::Silent, {}};
    }
    if (box.kind == Caixa::Nota) {
        m_ui->beep();
        return {Tecla::Beep, {}};
    }
    if (tancada()) {
        refusarTecla();
        return {Tecla::Silent, {}};
    }
    const ResultatTecla r = box.kind == Caixa::Temps ? teclaTemps(key, text, wholeSelected) : teclaNota(key, text, wholeSelected);
    if (r.verdict == Tecla::Beep)
        m_ui->beep();
    return r;
}

void DeskEngine::enterCaixa(const Caixa &box)
{
    const MovimentEnter m = moureAmbEnter(box, m_franja.disposicio.caixes, v().ModeJurat);
    if (m.accept) {
        AcceptarExercici();
        return;
    }
    const bool oberta = !tancada() && !(teExercici() && m_files.at(m_actual).control == 1);
    if (m.target.kind != Caixa::Cap)
        focus(m.target);
    if (!m.validate || !oberta)
        return;
    switch (box.kind) {
    case Caixa::D:
        // In judging mode 2 the row is written at once; the box's own work runs only once the focus
        // left it.
        if (m.target.kind != Caixa::Cap) {
            validacioD(box.index);
        } else if (v().ModeJurat == ModeJuratParcial) {
            Guard g = guard(passos::notaD());
            try {
                g([&] { desarFila(true); });
            } catch (const PasAcabat &) {
            }
        }
        break;
    case Caixa::E:
        validacioE(box.index);
        break;
    case Caixa::Penal:
        validacioPenal(box.index);
        break;
    default:
        break;
    }
}

void DeskEngine::TORNARATXNOTES()
{
    QString d[4];
    QString e[6];
    for (int i = 0; i < 4; ++i)
        d[i] = m_valors[CampD1 + i];
    for (int i = 0; i < 6; ++i)
        e[i] = m_valors[CampE1 + i];
    VisibilitatCaixes vis = m_franja.disposicio.caixes;
    if (!m_franja.franjaVisible)
        vis.panelD = vis.panelE = false;
    const Caixa c = tornarACaixaNotes(d, e, vis);
    if (caixaVisible(c))
        focus(c);
}

void DeskEngine::clicFranja()
{
    if (v().ExerciciModificat == 1) {
        TORNARATXNOTES();
    } else if (caixaVisible({Caixa::D, 0})) {
        if (!m_franja.LbPunts.isEmpty())
            focus({Caixa::Num, 0});
        else
            focus({Caixa::D, 0});
    } else if (m_ui->numVisible()) {
        focus({Caixa::Num, 0});
    } else if (m_hooks.llistaSetColumna) {
        m_hooks.llistaSetColumna(0);
    }
}

}  // namespace scoring
