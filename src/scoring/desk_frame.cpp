// The desk engine's frame: construction, the file, guard and messages it works with, the state the
// widgets read, the accept buttons' states and the focus among the boxes.
#include "scoring/desk.h"

#include "common/apparatus.h"
#include "common/marks.h"
#include "common/messages.h"
#include "common/settings.h"
#include "scoring/desk_detail.h"

namespace scoring {

using namespace detail;

// The lookup is by position, so NomsCamps must keep the order of Camp. NumCamps, which campDeCaixa
// returns for a box without a field, gives an empty name instead of a read past the table.
QString nomCamp(Camp c)
{
    return c >= 0 && c < NumCamps ? QString::fromLatin1(NomsCamps[c]) : QString();
}

QString etiquetaCamp(Camp c)
{
    if (c >= CampD1 && c <= CampD4)
        return QStringLiteral("D - %1").arg(c - CampD1 + 1);
    // The first two E boxes are the artistry judges', the other four the execution judges'.
    if (c >= CampE1 && c <= CampE2)
        return QStringLiteral("A - %1").arg(c - CampE1 + 1);
    // The number restarts here: CampE3 reads "E - 1" and CampE6 "E - 4".
    if (c >= CampE3 && c <= CampE6)
        return QStringLiteral("E - %1").arg(c - CampE3 + 1);
    if (c == CampPANALL)
        return QStringLiteral("P - L");
    if (c == CampPANALT)
        return QStringLiteral("P - T");
    if (c == CampPANALO)
        return QStringLiteral("P - O");
    return QString();
}

// Keeps a label from wrapping: spaces become no-break spaces, and a word joiner after each hyphen
// removes the break allowed there. "D - 1" grows from 5 to 6 characters; the reserve leaves room
// for four hyphens.
QString unaLinia(const QString &text)
{
    QString out;
    out.reserve(text.size() + 4);
    for (QChar c : text) {
        out += c == QLatin1Char(' ') ? QChar(QChar::Nbsp) : c;
        if (c == QLatin1Char('-'))
            out += QChar(0x2060);
    }
    return out;
}

// Box indexes count from 0 and are not range-checked for D and E. The bib box and Cap have no
// field and give NumCamps, which callers must rule out before indexing m_valors.
Camp campDeCaixa(const Caixa &c)
{
    switch (c.kind) {
    case Caixa::D: return Camp(CampD1 + c.index);
    case Caixa::E: return Camp(CampE1 + c.index);
    case Caixa::Penal: return c.index == 0 ? CampPANALL : c.index == 1 ? CampPANALT : CampPANALO;
    case Caixa::Temps: return CampTEMPS;
    case Caixa::Nota: return CampTOTAL;
    default: return NumCamps;
    }
}

// An apparatus is hidden only by a stored value whose leading number is 0; a missing or empty
// setting leaves it shown. Apparatus 1 goes in ocult[0].
void aparellsOcults(bool ocult[6])
{
    for (int a = 1; a <= 6; ++a) {
        const QString value = common::Settings::read(QStringLiteral("LlistatCompe"), common::apparatusHideKey(a));
        ocult[a - 1] = !value.isEmpty() && common::Settings::leadingNumber(value) == 0;
    }
}

// Variables passed in stay the caller's and must outlive the engine; without them the engine
// creates and owns its own set.
DeskEngine::DeskEngine(DeskEntorn &entorn, VariablesForm2 *variables, QObject *parent) : QObject(parent), m_entorn(entorn)
{
    if (!variables) {
        m_ownV = std::make_unique<VariablesForm2>();
        variables = m_ownV.get();
    }
    m_v = variables;
}

DeskEngine::~DeskEngine() = default;

store::Database &DeskEngine::db()
{
    return m_entorn.baseDades();
}

Guard DeskEngine::guard(const PasGuardat &pas)
{
    Guard g(pas, m_txNum, [this](const QString &titol, const QString &text) {
        const int b = m_ui->missatge(Icona::Critica, titol, text, BotoAbort | BotoRetry | BotoIgnore, BotoAbort);
        // Any answer other than Retry or Ignore aborts the step.
        return b == BotoRetry    ? common::RespostaControl::Reintentar
               : b == BotoIgnore ? common::RespostaControl::Ignorar
                                 : common::RespostaControl::Avortar;
    });
    g.setIdioma(m_entorn.idioma());
    return g;
}

void DeskEngine::avis(const QString &titol, const QString &text)
{
    m_ui->missatge(Icona::Critica, titol, text);
}

void DeskEngine::avisNota()
{
    avis(common::comprovarNotaTitle(m_entorn.idioma()), common::comprovarNotaMessage(m_entorn.idioma()));
}

QString DeskEngine::missatge(int code) const
{
    return common::MissatgeOr(code, m_entorn.idioma(), QString());
}

QString DeskEngine::text(const Caixa &box) const
{
    // The bib text is held outside m_valors, as setText stores it.
    if (box.kind == Caixa::Num)
        return m_txNum;
    const Camp c = campDeCaixa(box);
    return c == NumCamps ? QString() : m_valors[c];
}

// m_actual may be negative or past the end when no exercise is current, so test this before
// calling m_files.at().
bool DeskEngine::teExercici() const
{
    return m_actual >= 0 && m_actual < m_files.size();
}

FilaExercici DeskEngine::exercici() const
{
    return teExercici() ? m_files.at(m_actual) : FilaExercici();
}

int DeskEngine::numFiles() const
{
    return int(m_files.size());
}

// Apparatus numbers start at 1, so 0 means no current exercise.
int DeskEngine::aparellActual() const
{
    return teExercici() ? m_files.at(m_actual).aparell : 0;
}

void DeskEngine::emetre()
{
    emit canviat();
}

void DeskEngine::setFranjaVisible(bool visible)
{
    m_franja.franjaVisible = visible;
}

// With only 2 and 5 hidden this gives "Aparell = 1 or Aparell = 3 or Aparell = 4 or Aparell = 6".
// The terms carry no parentheses, so a caller adding an "and" must bracket them.
QString DeskEngine::condicioAparells() const
{
    if (!v().algunOcult())
        return QString();
    QStringList terms;
    for (int a = 1; a <= 6; ++a)
        if (!v().ocult(a))
            terms << QStringLiteral("Aparell = %1").arg(a);
    return terms.join(QStringLiteral(" or "));
}

void DeskEngine::setBotoPermes(int boto, bool permes)
{
    switch (boto) {
    case 5: m_franja.permes5 = permes; break;
    case 7: m_franja.permes7 = permes; break;
    case 9: m_franja.permes9 = permes; break;
    default: return;
    }
    emetre();
}

// Buttons 5, 7 and 9 need both their own state and the permission from setBotoPermes; 17 has no
// permission, and other numbers count as active.
bool DeskEngine::botoActiu(int boto) const
{
    switch (boto) {
    case 5: return m_franja.boto5 && m_franja.permes5;
    case 7: return m_franja.boto7 && m_franja.permes7;
    case 9: return m_franja.boto9 && m_franja.permes9;
    case 17: return m_franja.botoPun;
    default: return true;
    }
}

// ---- Focus -----------------------------------------------------------------------------------

void DeskEngine::focus(const Caixa &box)
{
    if (m_ui->gestionaFocus()) {
        m_ui->posarFocus(box);
        return;
    }
    // Without widgets the desk plays the focus moves itself, so that leaving a box validates it and
    // reaching the bib box accepts a pending exercise, as on screen.
    if (box == m_focusSimulat && box.kind != Caixa::Cap)
        return;
    // The simulated focus moves before the old box is left, because validating that box may call
    // focus() to return to it. If m_focusSimulat still named the old box, that call would be
    // dropped as no move.
    const Caixa old = m_focusSimulat;
    m_focusSimulat = box;
    // Leaving comes before entering, so the old box's mark is validated and the totals summed
    // before entrarNum runs.
    if (old.kind != Caixa::Cap && old.kind != Caixa::Num)
        sortirCaixa(old);
    if (box.kind == Caixa::Num)
        entrarNum();
    else if (box.kind != Caixa::Cap)
        entrarCaixa(box);
}

// The bib box is outside the strip and depends on the widgets alone; the other boxes need both the
// strip and their own place in the layout to be visible.
bool DeskEngine::caixaVisible(const Caixa &box) const
{
    const VisibilitatCaixes &c = m_franja.disposicio.caixes;
    const bool franja = m_franja.franjaVisible;
    switch (box.kind) {
    case Caixa::D: return franja && c.visibleD(box.index);
    case Caixa::E: return franja && c.visibleE(box.index);
    case Caixa::Penal: return franja && c.visiblePen(box.index);
    case Caixa::Temps: return franja && c.panelTemps;
    case Caixa::Nota: return franja && c.panelNota;
    case Caixa::Num: return m_ui->numVisible();
    default: return false;
    }
}

}  // namespace scoring
