/*
 * Runs a scoring desk: it looks up a bib, binds one of its exercises from table Rot to in-memory
 * box values, validates typed marks, recomputes totals and writes accepted results to Rot and gim.
 * buscarNum loads m_files, picks m_actual and has vincular fill m_valors and m_originals; typed
 * edits stay in m_valors until a save writes the differences. Shared VariablesForm2 flags steer
 * what happens next: EstatPas the walk, EstatAcces the apparatus rights, ExerciciModificat the
 * pending edit, so the order in which they are set and cleared matters. Screen effects go through
 * m_ui, m_franja and hooks that are tested before use.
 */
#include "scoring/desk.h"

#include <QHash>
#include <QVector>

#include "common/apparatus.h"
#include "common/marks.h"
#include "common/messages.h"
#include "common/settings.h"
#include "scoring/allaround.h"
#include "scoring/guard.h"
#include "scoring/ranquired.h"
#include "store/groupapparatus.h"

namespace scoring {

namespace {

// Indexed by Camp, so the order must match that enum. The strings are also the column names of Rot
// that carregarFiles and escriureCamps put into their SQL.
const char *const NomsCamps[NumCamps] = {"D1",     "D2",     "D3",     "D4",     "E1",      "E2",      "E3",
                                         "E4",     "E5",     "E6",     "PANALL", "PANALT",  "PANALO",  "TEMPS",
                                         "TOTALD1", "TOTALD2", "TOTALD", "TOTALA", "TOTALE", "PANAL", "TOTAL"};

// Columns of gim for apparatus 1 to 6, at index apparatus minus one. The selects on gim list them
// in the same order, so a position there is also an apparatus.
const char *const ColumnesGim[6] = {"Corda", "Aro", "Pilota", "Masses", "Cinta", "Mans"};

// Turns an emptied box into a null parameter, so that clearing a mark stores NULL in the column
// and not an empty text.
QVariant nullSiBuit(const QString &t)
{
    return t.isEmpty() ? QVariant() : QVariant(t);
}

// The bib at the start of the name label ("23   SURNAME, Name" -> "23"); "" when it holds none.
QString dorsalDeLbNom(const QString &lbNom)
{
    // Cutting at the first blank is enough because the label is built as bib, three blanks and
    // name. A label without a blank is tested whole: "23" gives "23", while an empty label fails
    // toInt and gives "".
    const int blank = lbNom.indexOf(QLatin1Char(' '));
    const QString first = blank < 0 ? lbNom : lbNom.left(blank);
    bool ok = false;
    first.toInt(&ok);
    return ok ? first : QString();
}

// Bits of the three network timers in the mask the hooks exchange.
constexpr int CapTemporitzador = 0;

}  // namespace

QString nomCamp(Camp c)
{
    // campDeCaixa answers NumCamps for a box without a field; the range test turns that into an
    // empty name instead of a read past the table.
    return c >= 0 && c < NumCamps ? QString::fromLatin1(NomsCamps[c]) : QString();
}

// Finds the field behind a box by adding its index, which relies on D1 to D4 and E1 to E6 being
// consecutive in Camp: an E box with index 2 gives CampE3. A box with no field, such as the bib
// box, gives NumCamps, which must be tested before it is used to index m_valors.
Camp campDeCaixa(const Caixa &c)
{
    switch (c.kind) {
    case Caixa::D: return Camp(CampD1 + c.index);
    case Caixa::E: return Camp(CampE1 + c.index);
    // Index 0 is PANALL, 1 is PANALT, and whatever is left falls to PANALO.
    case Caixa::Penal: return c.index == 0 ? CampPANALL : c.index == 1 ? CampPANALT : CampPANALO;
    case Caixa::Temps: return CampTEMPS;
    case Caixa::Nota: return CampTOTAL;
    default: return NumCamps;
    }
}

// The exercises of Rot still to accept, the highest subdivision and, per subdivision, its
// exercises and those still to accept, as read on one connection at one data version of the file.
struct DeskEngine::ResumRot {
    // Set as the last step of a full read, and cleared when a change cannot be followed by
    // adjusting the counts.
    bool valid = false;
    // connexio, fitxer and versio together say what the counts were read from; a difference in one
    // of them makes resumRot read again.
    const void *connexio = nullptr;
    QString fitxer;
    qint64 versio = 0;
    // Includes exercises without a subdivision, which have no entry in perSubdivisio, so this can
    // exceed the sum of the entries.
    qint64 pendents = 0;
    int darrera = 0;
    QHash<int, QPair<qint64, qint64>> perSubdivisio;  // subdivision -> (exercises, still to accept)
};

// One participant's row of gim as llegirFilaGim reads it. The other members keep their defaults
// while trobada is false, so test it first.
struct DeskEngine::FilaGim {
    bool trobada = false;
    int dorsal = 0;
    QString cognoms;
    QVariant categoria;
    bool conjunt = false;
    // In the order of ColumnesGim, so notes[2] is the mark of apparatus 3.
    QString notes[6];
    QString total;
};

// The shared module's procedures --------------------------------------------------------------

void aparellsOcults(bool ocult[6])
{
    for (int a = 1; a <= 6; ++a) {
        // An apparatus is hidden only by a setting that is present and whose leading number is 0;
        // a missing or empty setting leaves it shown. Slot a - 1 holds apparatus a.
        const QString value = common::Settings::read(QStringLiteral("LlistatCompe"), common::apparatusHideKey(a));
        ocult[a - 1] = !value.isEmpty() && common::Settings::leadingNumber(value) == 0;
    }
}

// Finds the exercise to stand on: the one after the last accepted exercise, in order of passage,
// among the apparatus shown here. With accepted flags 1, 1, 0, 1, 0 the last accepted is index 3,
// so index 4 is returned and the gap at index 2 is passed over. A default Seguent means there is
// none.
Seguent SeguentGimnasta(store::Database &db, const bool ocult[6])
{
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
    // With no apparatus hidden the where clause is left out, so rows whose Aparell lies outside 1
    // to 6 take part as well.
    QString sql = QStringLiteral("Select Num,ordrepas,Control from Rot");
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
    // The loop runs to the end on purpose: the last accepted row counts, not the first pending
    // one.
    int darrer = -1;
    for (int i = 0; i < files.size(); ++i)
        if (files.at(i).acceptat)
            darrer = i;
    int i = darrer < 0 ? 0 : darrer + 1;
    // When the last row is accepted the search wraps to the first row: with 5 rows and darrer 4, i
    // becomes 5 and then 0.
    if (i >= files.size())
        i = 0;
    const QVariant num = files.at(i).num;
    // A row without a bib cannot be looked up, so it is reported as no next exercise.
    if (num.isNull() || num.toString().isEmpty())
        return {};
    return {true, num.toInt(), files.at(i).ordre};
}

// The desk -------------------------------------------------------------------------------------

DeskEngine::DeskEngine(DeskEntorn &entorn, VariablesForm2 *variables, QObject *parent) : QObject(parent), m_entorn(entorn)
{
    // Variables passed in are shared with their owner and must outlive the desk; without them the
    // desk creates its own set and keeps it in m_ownV. Either way m_v points at a live object from
    // here on.
    if (!variables) {
        m_ownV = std::make_unique<VariablesForm2>();
        variables = m_ownV.get();
    }
    m_v = variables;
}

// Defined here because m_resum owns a ResumRot, whose full definition exists only in this source
// file and is needed to destroy it.
DeskEngine::~DeskEngine() = default;

store::Database &DeskEngine::db()
{
    // Asked for on each use and not kept, so a change of database is followed at once; resumRot
    // compares handle and path for the same reason.
    return m_entorn.baseDades();
}

// Makes the runner for guarded steps. A failing step asks the user to abort, retry or ignore, and
// an answer other than Retry or Ignore counts as abort. Callers wrap their steps in a try for
// PasAcabat, whose tancar member says whether the window must close. The callback captures this,
// so a Guard must not outlive the desk.
Guard DeskEngine::guard(const PasGuardat &pas)
{
    return Guard(pas, m_txNum, [this](const QString &titol, const QString &text) {
        const int b = m_ui->missatge(Icona::Critica, titol, text, BotoAbort | BotoRetry | BotoIgnore, BotoAbort);
        return b == BotoRetry    ? common::RespostaControl::Reintentar
               : b == BotoIgnore ? common::RespostaControl::Ignorar
                                 : common::RespostaControl::Avortar;
    });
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

// The bib box has its own storage in m_txNum; the other boxes read m_valors, which holds edits not
// yet saved.
QString DeskEngine::text(const Caixa &box) const
{
    if (box.kind == Caixa::Num)
        return m_txNum;
    const Camp c = campDeCaixa(box);
    return c == NumCamps ? QString() : m_valors[c];
}

// The test to make before using m_files.at(m_actual): m_actual is -1 when no exercise is loaded or
// access was refused, even though m_files may still hold rows in the second case.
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

int DeskEngine::aparellActual() const
{
    // 0 stands for no exercise; callers check for 1 to 6 before deriving a list column from it.
    return teExercici() ? m_files.at(m_actual).aparell : 0;
}

void DeskEngine::emetre()
{
    emit canviat();
}

void DeskEngine::setFranjaVisible(bool visible)
{
    // Changes the flag without emitting canviat; the methods that call this emit it once their
    // other changes are done.
    m_franja.franjaVisible = visible;
}

// Builds the SQL test for the apparatus shown here: with 1 and 3 visible it gives "Aparell = 1 or
// Aparell = 3". It contains "or", so put it in parentheses before joining it with "and". An empty
// result means either that nothing is hidden or that everything is; algunOcult tells the two
// apart.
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
    const Caixa old = m_focusSimulat;
    // Stored before the leave and enter handlers run, because a validation can call focus again
    // and that nested call must see the new box as the one being left.
    m_focusSimulat = box;
    // A Cap box stands for no focus and the bib box has nothing to validate, so neither gets the
    // leave handler.
    if (old.kind != Caixa::Cap && old.kind != Caixa::Num)
        sortirCaixa(old);
    if (box.kind == Caixa::Num)
        entrarNum();
    else if (box.kind != Caixa::Cap)
        entrarCaixa(box);
}

// A mark box is visible only when the strip is shown and the current layout includes the box. The
// bib box is not part of the strip, so the interface answers for it.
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

// ---- Rows of the bib -------------------------------------------------------------------------

void DeskEngine::carregarFiles(int dorsal)
{
    // Emptied before the query, so that a read that throws leaves no exercise instead of the
    // previous bib's rows. A caller that wants the old rows back must keep a copy, as
    // rellegirExercici does.
    m_files.clear();
    m_actual = -1;
    QString sql = QStringLiteral("Select Num, Aparell, OrdrePas, Rotacio, Subdivisio, Control, NoPuntuar, NumCon, Nom");
    // The fields follow nine fixed columns, which is why they are read back from position 9 + c.
    // Adding a fixed column means moving that offset too.
    for (int c = 0; c < NumCamps; ++c)
        sql += QStringLiteral(", [%1]").arg(QString::fromLatin1(NomsCamps[c]));
    // Ordering by passage fixes the ring in which pasAparell steps from one apparatus to the next.
    sql += QStringLiteral(" from Rot where Num = ? and Aparell < 7 order by Ordrepas");
    store::Query q = db().query(sql, {dorsal});
    while (q.next()) {
        FilaExercici f;
        f.num = int(q.number(0));
        f.aparell = int(q.number(1));
        f.ordrePas = int(q.number(2));
        f.rotacio = int(q.number(3));
        f.subdivisio = int(q.number(4));
        f.control = int(q.number(5));
        f.noPuntuar = q.number(6) != 0;
        f.numCon = q.value(7);
        f.nom = q.text(8);
        for (int c = 0; c < NumCamps; ++c)
            f.valors[c] = q.text(9 + c);
        m_files << f;
    }
    // A provisional choice; buscarNum picks the real row afterwards. With no rows m_actual stays
    // -1.
    if (!m_files.isEmpty())
        m_actual = 0;
}

void DeskEngine::vincular()
{
    // Fills two copies: m_valors is what the boxes show and change, m_originals is what was last
    // known to be saved. Saving compares them, so both must be reset together. Without an exercise
    // both become empty, which leaves nothing to write.
    for (int c = 0; c < NumCamps; ++c) {
        m_valors[c] = teExercici() ? m_files.at(m_actual).valors[c] : QString();
        m_originals[c] = m_valors[c];
    }
    if (teExercici()) {
        // entrarCaixa reads this to decide whether an accepted exercise is locked.
        v().ControlExercici = m_files.at(m_actual).control;
        m_franja.signe = !m_valors[CampPANAL].isEmpty();
    }
}

// Writes the given fields and extra columns of the current row in one statement. CampD1 plus the
// extra name Control gives "update Rot set [D1] = ?, [Control] = ? where Num = ? and Aparell = ?".
// extraCols and extraNames must be equally long and in the same order. It opens no transaction of
// its own.
void DeskEngine::escriureCamps(const QVector<Camp> &camps, const QVariantList &extraCols, const QStringList &extraNames)
{
    // With nothing to set, the statement would have an empty set list and be invalid SQL.
    if (!teExercici() || (camps.isEmpty() && extraNames.isEmpty()))
        return;
    QStringList sets;
    QVariantList params;
    for (Camp c : camps) {
        sets << QStringLiteral("[%1] = ?").arg(nomCamp(c));
        params << nullSiBuit(m_valors[c]);
    }
    for (int i = 0; i < extraNames.size(); ++i) {
        sets << QStringLiteral("[%1] = ?").arg(extraNames.at(i));
        params << extraCols.at(i);
    }
    const FilaExercici &f = m_files.at(m_actual);
    // The key values go in last because their placeholders come after those of the set list.
    params << f.num << f.aparell;
    db().execute(QStringLiteral("update Rot set ") + sets.join(QStringLiteral(", ")) +
                     QStringLiteral(" where Num = ? and Aparell = ?"),
                 params);
}

// Runs after the update, so that a statement that throws leaves the fields marked as different and
// they are tried again at the next save.
void DeskEngine::marcarDesats(const QVector<Camp> &camps)
{
    if (!teExercici())
        return;
    FilaExercici &f = m_files[m_actual];
    for (Camp c : camps) {
        f.valors[c] = m_valors[c];
        m_originals[c] = m_valors[c];
    }
}

// Saves the fields of the current row that differ from their last saved value. forcar makes it
// write even while the list's request to drop the edit stands, and in that case the request is
// left in place.
void DeskEngine::desarFila(bool forcar)
{
    if (!teExercici())
        return;
    // The request is used up here: the flag goes back to 0 and the boxes return to their last
    // saved values, with nothing written.
    if (v().DescartarEdicioNum == 1 && !forcar) {
        // The list asked for the strip's pending changes to be dropped.
        v().DescartarEdicioNum = 0;
        for (int c = 0; c < NumCamps; ++c)
            m_valors[c] = m_originals[c];
        return;
    }
    QVector<Camp> canviats;
    for (int c = 0; c < NumCamps; ++c)
        if (m_valors[c] != m_originals[c])
            canviats << Camp(c);
    escriureCamps(canviats);
    marcarDesats(canviats);
}

void DeskEngine::escriureNotes()
{
    if (!teExercici())
        return;
    // A transaction is opened only when there is something to write, so that an unchanged strip
    // does not ask for a write lock on a shared file.
    bool canviat = false;
    for (int c = 0; c < NumCamps && !canviat; ++c)
        canviat = m_valors[c] != m_originals[c];
    if (!canviat || v().DescartarEdicioNum == 1) {
        desarFila();  // writes nothing; drops the changes the list asked to discard
        return;
    }
    store::Transaction tx(db());
    desarFila();
    tx.commit();
}

// Sets the permission half of a toolbar button. botoActiu needs both this flag and the desk's own
// boto flag, so granting a permission does not by itself enable the button.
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

bool DeskEngine::botoActiu(int boto) const
{
    switch (boto) {
    case 5: return m_franja.boto5 && m_franja.permes5;
    case 7: return m_franja.boto7 && m_franja.permes7;
    case 9: return m_franja.boto9 && m_franja.permes9;
    case 17: return m_franja.botoPun;
    // A button without a state of its own counts as active.
    default: return true;
    }
}

void DeskEngine::anarAFila(int index)
{
    // An index out of range leaves the current row as it was. A valid one moves m_actual without
    // binding the boxes, so call vincular afterwards.
    if (index < 0 || index >= m_files.size())
        return;
    m_actual = index;
}

// Reads one participant by bib. The positions used below follow the select list: marks at 4 to 9
// and the total at 10. An unknown bib returns with trobada false, while a database error is thrown
// on to the caller.
DeskEngine::FilaGim DeskEngine::llegirFilaGim(int dorsal)
{
    FilaGim g;
    QList<QVariantList> r = db().rows(
        QStringLiteral("select Dorsal, Cognoms, Categoria, Conjunt, Corda, Aro, Pilota, Masses, Cinta, Mans, Total "
                       "from gim where Dorsal = ?"),
        {dorsal});
    if (r.isEmpty())
        return g;
    const QVariantList &row = r.first();
    g.trobada = true;
    g.dorsal = row.at(0).toInt();
    g.cognoms = row.at(1).toString();
    g.categoria = row.at(2);
    g.conjunt = row.at(3).toInt() != 0;
    for (int i = 0; i < 6; ++i)
        g.notes[i] = row.at(4 + i).toString();
    g.total = row.at(10).toString();
    return g;
}

// ---- The bib box -----------------------------------------------------------------------------

void DeskEngine::setTxNum(const QString &text, const QString &tag)
{
    // The tag holds an order of passage. When it is set, buscarNum goes to that very exercise
    // instead of the bib's first pending one.
    m_txNum = text;
    m_txNumTag = tag;
}

// Handles a key typed in the bib box. '*' steps back (EstatPas 2) and '-' steps forward (EstatPas
// 3) in the order of passage, '/' goes to the next apparatus, and the rest is checked by
// teclaNumero.
ResultatTecla DeskEngine::teclaNum(QChar key)
{
    v().PassadaAutomatica = 1;
    v().EstatAcces = 1;
    if (key == QLatin1Char('*') || key == QLatin1Char('-')) {
        // A walk starts only from EstatPas 0, so a key pressed while a step is under way, or in
        // the automatic mode 1, does not start another.
        if (m_ui->numVisible() && v().EstatPas == 0) {
            v().EstatPas = key == QLatin1Char('*') ? 2 : 3;
            PasarGimnastaOrdrePas();
        }
        return {Tecla::Silent, {}};
    }
    if (key == QLatin1Char('/')) {
        if (v().EstatPas != 1)
            TbAceptar_ButtonClick(9);
        return {Tecla::Silent, {}};
    }
    const ResultatTecla r = teclaNumero(key);
    if (r.verdict == Tecla::Beep)
        m_ui->beep();
    return r;
}

void DeskEngine::enterNum()
{
    v().PassadaAutomatica = 1;
    v().EstatAcces = 1;
    // An empty box is ignored here, so Enter on it does not reach the empty case of buscarNum.
    if (m_txNum.isEmpty())
        return;
    BuscarNum();
    m_ui->selectAllNum();
}

void DeskEngine::entrarNum()
{
    // Reaching the bib box with a pending edit is what accepts the exercise, provided button 7 is
    // on. Other methods rely on this and move the focus here to trigger an acceptance.
    if (v().ExerciciModificat == 1 && m_franja.boto7)
        AcceptarExercici();
    // Read by SituarColumnaAparell, which resets it to 0 and carries on to the first D box.
    v().EstatFocus = 3;
    m_ui->selectAllNum();
}

void DeskEngine::mouseBtNum()
{
    v().PassadaAutomatica = 1;
    v().EstatAcces = 1;
}

// ---- The lookup ------------------------------------------------------------------------------

void DeskEngine::BuscarNum()
{
    buscarNum(0);
}

// Loads a bib, chooses its exercise, checks the apparatus rights and binds the strip. profunditat
// counts the fallback lookups this one is nested in and limits them, since a refused or unknown
// bib leads to a new lookup. m_profunditatBuscar carries the same number to PrepararFranjaNotes,
// so each way out has to restore the earlier value.
void DeskEngine::buscarNum(int profunditat)
{
    const int anterior = m_profunditatBuscar;
    m_profunditatBuscar = profunditat;
    Guard g = guard(passos::buscarNum());
    try {
        // 1. Lock cleared; on a marks terminal the list's pending edit is saved first.
        v().NotesBloquejades = false;
        m_ui->processEvents();
        if (v().TipusTerminal == 3 && m_hooks.llistaDesar)
            g([&] { m_hooks.llistaDesar(); });
        // 2. Nothing typed.
        if (m_txNum.isEmpty()) {
            // Clearing this gives up the special handling of the first lookup. The loaded row and
            // its marks stay untouched.
            v().PrimeraVegada = 0;
            if (m_ui->numVisible())
                focus({Caixa::Num, 0});
            emetre();
            m_profunditatBuscar = anterior;
            return;
        }
        // 3. The first lookup after the window loaded shows the strip only once it is bound.
        const bool primera = v().PrimeraVegada == 1;
        if (primera)
            setFranjaVisible(false);
        // 4-5. The row being left keeps its typed marks; the bib's exercises are read.
        g([&] { desarFila(); });
        const int dorsal = m_txNum.toInt();
        // The save comes before this load because carregarFiles replaces m_files and m_actual,
        // which desarFila needs to find its row. A load that does not complete is treated as a bib
        // without exercises.
        if (!g([&] { carregarFiles(dorsal); })) {
            m_files.clear();
            m_actual = -1;
        }
        // Binds the first row for now, or empties the boxes when there is none, so that the old
        // bib's marks are gone before the checks below.
        vincular();
        // 6. No exercise, or no judge: the participant is shown without the strip.
        if (m_files.isEmpty() || !m_entorn.jutges().comptats) {
            v().PrimeraVegada = 0;
            v().ExerciciModificat = 0;
            // Handles three cases: an unknown bib, a participant without exercises, and exercises
            // for which no judges are counted.
            g([&] { PrepararFranjaNotes(); });
            if (m_hooks.reprendreTmFun)
                m_hooks.reprendreTmFun();
            emetre();
            m_profunditatBuscar = anterior;
            return;
        }
        // 7. The exercise in progress.
        m_entorn.setNumActual(m_files.first().num);
        // In rotation 1 the loaded row already gives the order of passage. Otherwise the bib's
        // lowest one is read from the file, and that query has no Aparell < 7 condition, unlike
        // the load.
        if (m_files.first().rotacio == 1) {
            m_entorn.setOrdrePasActual(m_files.first().ordrePas);
        } else {
            g([&] {
                const QVariant o = db().scalar(QStringLiteral("Select ordrepas from Rot where Num = ? order by Ordrepas"), {dorsal});
                if (o.isValid())
                    m_entorn.setOrdrePasActual(o.toInt());
            });
        }
        // 8. The row: the apparatus asked for, else the order of passage asked for, else the first
        // exercise not yet accepted.
        int fila = 0;
        // List columns 6 to 11 stand for apparatus 1 to 6, so column 8 asks for apparatus 3. If
        // the bib has no such exercise, row 0 is kept.
        const int columna = v().ColumnaAparellDemanada;
        if (columna >= 6 && columna <= 11) {
            for (int i = 0; i < m_files.size(); ++i)
                if (m_files.at(i).aparell == columna - 5) {
                    fila = i;
                    break;
                }
        } else if (m_txNumTag.isEmpty()) {
            // When all the bib's exercises are accepted the loop finds nothing and row 0 is shown.
            for (int i = 0; i < m_files.size(); ++i)
                if (m_files.at(i).control != 1) {
                    fila = i;
                    break;
                }
        } else {
            bool trobat = false;
            const int ordre = m_txNumTag.toInt();
            for (int i = 0; i < m_files.size(); ++i)
                if (m_files.at(i).ordrePas == ordre) {
                    fila = i;
                    trobat = true;
                    break;
                }
            // A tag that matches no row is cleared, so that the rights check below treats this as
            // an ordinary lookup. A matching tag skips that check.
            if (!trobat)
                m_txNumTag.clear();
        }
        anarAFila(fila);
        // 9. The apparatus rights of this workstation.
        if (m_tagSeguentAparell == QLatin1String("1"))
            m_tagSeguentAparell.clear();
        else if (m_txNumTag.isEmpty())
            MirarSiUsuariTeAccesAparell();
        else
            m_txNumTag.clear();
        // 10. Refused: back to a participant this workstation may score.
        if (v().EstatAcces == 4) {
            // Back to 1 before a fallback lookup starts, because MirarSiUsuariTeAccesAparell takes
            // its way of searching from this flag.
            v().EstatAcces = 1;
            // Tells SituarColumnaAparell to send the focus to the bib box once instead of to the
            // first D box.
            m_franja.tagD0 = QStringLiteral("1");
            v().ExerciciModificat = 0;
            // With no current row, vincular empties the boxes, so the refused exercise's marks are
            // neither shown nor saved by the next lookup.
            m_actual = -1;
            vincular();
            m_ui->processEvents();
            const QString mostrat = dorsalDeLbNom(m_franja.LbNom);
            // Allows three nested fallbacks. Example: bib 40 is refused while the strip names 23,
            // so 23 is looked up at depth 1; if that is refused too, the label matches the bib and
            // the first bib on a visible apparatus is tried at depth 2.
            if (profunditat < 3) {
                if (!mostrat.isEmpty() && m_txNum == mostrat) {
                    QVariant primer;
                    const QString condicio = condicioAparells();
                    if (!condicio.isEmpty())
                        g([&] {
                            primer = db().scalar(QStringLiteral("Select Num from Rot where ") + condicio +
                                                 QStringLiteral(" order by Ordrepas"));
                        });
                    // The first bib must differ from the one just refused, or the same refusal
                    // would come round again.
                    if (primer.isValid() && !primer.isNull() && primer.toString() != m_txNum) {
                        m_txNum = primer.toString();
                        buscarNum(profunditat + 1);
                    } else if (m_ui->numVisible()) {
                        focus({Caixa::Num, 0});
                    }
                } else if (!mostrat.isEmpty()) {
                    m_txNum = mostrat;
                    buscarNum(profunditat + 1);
                } else if (m_ui->numVisible()) {
                    focus({Caixa::Num, 0});
                }
            }
            emetre();
            m_profunditatBuscar = anterior;
            return;
        }
        // 11-12. Binding; an exercise in progress gets its totals recomputed.
        vincular();
        // Totals are recomputed only for an exercise that has a D or E mark and is still pending;
        // an accepted one keeps the totals it was stored with.
        bool algunaNota = false;
        for (int c = CampD1; c <= CampE6; ++c)
            if (!m_valors[c].isEmpty())
                algunaNota = true;
        const FilaExercici &f = m_files.at(m_actual);
        if (algunaNota && f.control == 0)
            recalcularTotals();
        // 13. The do-not-score button's look.
        m_franja.noPuntuar = f.noPuntuar;
        // 14.
        v().ExerciciModificat = 0;
        // The requested column serves one lookup. ExerciciModificat is cleared after the totals
        // above because SumaResultatNotaTotal raises it when the total changes, and binding a row
        // is not an edit by the user.
        v().ColumnaAparellDemanada = 0;
        if (m_hooks.llistaAnarADorsal) {
            // A negative position means the list does not show this bib, and the stored position
            // is then left alone.
            const int pos = m_hooks.llistaAnarADorsal(dorsal);
            if (pos >= 0)
                m_entorn.setPosicioLlista(pos);
        }
        v().ControlExercici = f.control;
        // The list's change of row shows the participant on the strip again.
        g([&] { MostrarGimnastaActual(); });
        // 15-16. The strip is shown unless the list is maximised.
        if (primera)
            setFranjaVisible(true);
        const bool maximitzada = m_hooks.llistaMaximitzada && m_hooks.llistaMaximitzada();
        if (!maximitzada && !m_franja.franjaVisible)
            setFranjaVisible(true);
        // 17.
        m_franja.LbNom = QString::number(f.num) + QStringLiteral("   ") + f.nom;
        // 18. Boxes, progress and focus.
        if (m_franja.franjaVisible) {
            MostrarCasellesNotes();
            g([&] { CONTROLROTACIO(); });
            // The focus moves only while the window is active, so a lookup that runs in the
            // background does not pull it away from elsewhere.
            if (m_franja.franjaVisible && m_ui->finestraActiva()) {
                m_ui->processEvents();
                // Cap serves as "none found yet": the D boxes are searched first, then the E
                // boxes, and the first visible one gets the focus.
                Caixa primera{};
                for (int i = 0; i < 4 && primera.kind == Caixa::Cap; ++i)
                    if (caixaVisible({Caixa::D, i}))
                        primera = {Caixa::D, i};
                for (int i = 0; i < 6 && primera.kind == Caixa::Cap; ++i)
                    if (caixaVisible({Caixa::E, i}))
                        primera = {Caixa::E, i};
                if (primera.kind != Caixa::Cap)
                    focus(primera);
            }
        } else if (m_hooks.llistaSetColumna) {
            m_hooks.llistaSetColumna(0);
        }
        // 19.
        m_franja.signe = !m_valors[CampPANAL].isEmpty();
        // 20. The display editor's category follows the participant.
        if (m_hooks.sincronitzarCategoriaPanel) {
            const QString categoria = llegirFilaGim(dorsal).categoria.toString();
            m_hooks.sincronitzarCategoriaPanel(categoria);
        }
        // 21. Acceptance toolbar.
        const bool terminal = v().TipusTerminal == 3 ||
                              common::Settings::readInt(QStringLiteral("LlistatCompe"), QStringLiteral("Terminal")) == 3;
        // Acceptance is switched on in both cases. On a type 3 terminal the apparatus buttons 5
        // and 9 are not touched and keep their earlier state.
        m_franja.boto7 = true;
        if (!terminal)
            m_franja.boto5 = m_franja.boto9 = true;
        if (m_hooks.reprendreTmFun)
            m_hooks.reprendreTmFun();
        emetre();
    } catch (const PasAcabat &a) {
        // An aborted step ends the lookup here, with the state reached so far; the window closes
        // only if the step asks for it.
        if (a.tancar && m_hooks.tancarFinestra)
            m_hooks.tancarFinestra();
        emetre();
    }
    m_profunditatBuscar = anterior;
}

// ---- Boxes -----------------------------------------------------------------------------------

void DeskEngine::setText(const Caixa &box, const QString &text)
{
    // The bib text is no mark, so changing it does not count as an edit of the exercise.
    if (box.kind == Caixa::Num) {
        m_txNum = text;
        return;
    }
    const Camp c = campDeCaixa(box);
    // Setting a box to the text it already holds is ignored; otherwise a plain refresh would mark
    // the exercise as modified and lead to an acceptance.
    if (c == NumCamps || m_valors[c] == text)
        return;
    m_valors[c] = text;
    v().ExerciciModificat = 1;
    if (box.kind == Caixa::D || box.kind == Caixa::E || box.kind == Caixa::Penal) {
        // Paused while a mark is being typed; acabarValidacio starts it again when the box has
        // been validated.
        if (m_hooks.aturarTmFun)
            m_hooks.aturarTmFun();
    }
    // Lets validarNotaE tell a mark typed since the box was entered from one that was already
    // there.
    if (box.kind == Caixa::E)
        m_notaECanviada = true;
}

// Prepares a box for editing: it arms the validation that sortirCaixa runs on leaving and works
// out whether the marks are locked.
void DeskEngine::entrarCaixa(const Caixa &box)
{
    // Temps and Nota need no arming, since sortirCaixa handles them whether or not the flag is
    // set.
    if (box.kind == Caixa::Temps || box.kind == Caixa::Nota || box.kind == Caixa::Num || box.kind == Caixa::Cap)
        return;
    const PasGuardat pas = box.kind == Caixa::D ? passos::notaD()
                           : box.kind == Caixa::E ? passos::notaE()
                                                  : passos::penal(box.index + 1);
    Guard g = guard(pas);
    try {
        g([&] {
            m_validacioPendent = true;
            // Marks are locked only when both hold: changes are forbidden and the exercise is
            // accepted. tancada reads the result.
            v().NotesBloquejades = v().NoModificarNotes && v().ControlExercici == 1;
            if (box.kind == Caixa::E)
                m_notaECanviada = false;
        });
    } catch (const PasAcabat &a) {
        if (a.tancar && m_hooks.tancarFinestra)
            m_hooks.tancarFinestra();
    }
}

// Validates a box as the focus leaves it. For D, E and penalty boxes this happens once per entry:
// the validation clears m_validacioPendent, so a box already validated by Enter is not processed
// again.
void DeskEngine::sortirCaixa(const Caixa &box)
{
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
        // A total is tidied and checked for size but not recomputed from the other marks here.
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

// Validates at once, whether or not the box is armed. The total box has no case here; it is
// checked in sortirCaixa.
void DeskEngine::validarCaixa(const Caixa &box)
{
    switch (box.kind) {
    case Caixa::D: validacioD(box.index); break;
    case Caixa::E: validacioE(box.index); break;
    case Caixa::Penal: validacioPenal(box.index); break;
    case Caixa::Temps: {
        // The completed time is compared with the typed one, so that a time that was complete
        // already does not mark the exercise as modified.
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
        // An aborted save is swallowed here, so that the timer is still resumed and the strip
        // still redrawn.
        try {
            g([&] { desarFila(true); });
        } catch (const PasAcabat &) {
        }
    }
    if (m_hooks.reprendreTmFun)
        m_hooks.reprendreTmFun();
    emetre();
}

// Validates one D mark and rebuilds what depends on it: the D totals first, then the final total,
// which reads TOTALD. An empty box skips the checks but not the totals, because erasing a mark
// changes them too.
void DeskEngine::validacioD(int i)
{
    // Cleared first, because sending the focus back into the box below arms it again and that must
    // not be undone.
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
    SumarResultatNotaD();
    SumaResultatNotaTotal();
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
        // Nothing is stored in this case, so the totals and the save are skipped.
        if (r.labelOnly) {
            emetre();
            return;
        }
        prendreText(c, r.text);
        // The typed text has been taken, so a second validation without typing sees it as an old
        // mark.
        m_notaECanviada = false;
        if (r.tooLarge)
            avisNota();
        if (r.focusBack)
            focus({Caixa::E, i});
    }
    // E1 and E2 (index 0 and 1) feed total A, E3 to E6 feed total E, so only the affected subtotal
    // is rebuilt.
    if (i < 2)
        SumaResultatNotaA();
    else
        SumaResultatNotaE();
    SumaResultatNotaTotal();
    acabarValidacio(passos::notaE());
}

void DeskEngine::validacioPenal(int i)
{
    m_validacioPendent = false;
    const Caixa box{Caixa::Penal, i};
    const Camp c = campDeCaixa(box);
    // Remembers that the focus must come back, so that the move waits until the penalty sum and
    // the final total are rebuilt.
    bool buidada = false;
    if (!m_valors[c].isEmpty()) {
        const ValidacioCaixa r = validarPenalitzacio(m_valors[c]);
        prendreText(c, r.text);
        buidada = r.focusBack;
    }
    SumaResultatNotaPanal();
    SumaResultatNotaTotal();
    if (buidada)
        focus(box);
    acabarValidacio(passos::penal(i + 1));
}

// Typing is refused when entrarCaixa locked the marks, or on a terminal of type 2 whatever the
// state of the exercise.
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
            // EstatPas is already set when the focus moves. entrarNum then accepts the edit, and
            // AcceptarExercici makes the step itself when it finds EstatPas 2 or 3. Without an
            // edit there is nothing to accept, so the step is made directly.
            if (v().ExerciciModificat == 1)
                focus({Caixa::Num, 0});  // the bib box accepts, then the walk makes the move
            else
                PasarGimnastaOrdrePas();
        }
    } else if (key == QLatin1Char('+')) {
        if (m_ui->numVisible())
            focus({Caixa::Num, 0});
    } else if (key == QLatin1Char('/')) {
        // In the automatic walk (EstatPas 1) the next apparatus is not available from this key.
        if (v().EstatPas != 1)
            TbAceptar_ButtonClick(9);
    }
}

// The order of the tests matters: the shared keys work even in a locked box, the total box takes
// no typing at all, and only then is the lock checked, so that its message appears for real input
// alone.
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

// moureAmbEnter decides from the box, the layout and the jury mode whether Enter accepts the
// exercise, where the focus goes and whether the box still needs validating.
void DeskEngine::enterCaixa(const Caixa &box)
{
    const MovimentEnter m = moureAmbEnter(box, m_franja.disposicio.caixes, v().ModeJurat);
    if (m.accept) {
        AcceptarExercici();
        return;
    }
    // Worked out before the focus moves, because entering another box sets the lock anew and
    // reaching the bib box may accept the exercise.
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
    // Copies of the marks and the layout go to tornarACaixaNotes, which picks the box to return
    // to. They are copies so that hiding the panels below leaves the real layout as it is.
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
    // A pending edit sends the user back to the marks. Otherwise a participant whose mark is
    // already shown leads to the bib box, and one without a mark to the first D box. With neither
    // box on screen the list gets column 0.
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

// ---- Totals ----------------------------------------------------------------------------------

void DeskEngine::SumarResultatNotaD()
{
    QString d[4];
    for (int i = 0; i < 4; ++i)
        d[i] = m_valors[CampD1 + i];
    // The scoring:: prefix is needed here and in the methods below: inside the class the bare name
    // finds the member and not the free function.
    const TotalD t = scoring::SumarResultatNotaD(d, m_entorn.opcions().totals);
    m_valors[CampTOTALD1] = t.totalD1;
    m_valors[CampTOTALD2] = t.totalD2;
    m_valors[CampTOTALD] = t.totalD;
}

void DeskEngine::SumaResultatNotaA()
{
    // Total A comes from E1 and E2, the boxes that validacioE treats as index 0 and 1.
    m_valors[CampTOTALA] = scoring::SumaResultatNotaA(m_valors[CampE1], m_valors[CampE2], m_entorn.opcions().totals);
}

void DeskEngine::SumaResultatNotaE()
{
    // Four marks starting at CampE3: e[0] is E3 and e[3] is E6.
    QString e[4];
    for (int i = 0; i < 4; ++i)
        e[i] = m_valors[CampE3 + i];
    m_valors[CampTOTALE] = scoring::SumaResultatNotaE(e, m_entorn.opcions().totals);
}

void DeskEngine::SumaResultatNotaPanal()
{
    QString p[3] = {m_valors[CampPANALL], m_valors[CampPANALT], m_valors[CampPANALO]};
    m_valors[CampPANAL] = scoring::SumaResultatNotaPanal(p);
    // The sign on the strip follows the penalty total, so it goes away when the last penalty is
    // erased.
    m_franja.signe = !m_valors[CampPANAL].isEmpty();
}

void DeskEngine::SumaResultatNotaTotal()
{
    // Reads the four subtotals from m_valors, so they have to be up to date before this is called.
    const TotalFinal f = scoring::SumaResultatNotaTotal(m_valors[CampTOTALD], m_valors[CampTOTALA],
                                                        m_valors[CampTOTALE], m_valors[CampPANAL]);
    if (f.tooLarge)
        avisNota();
    // Writing the total box counts as a change of the strip.
    if (f.text != m_valors[CampTOTAL]) {
        m_valors[CampTOTAL] = f.text;
        v().ExerciciModificat = 1;
    }
}

void DeskEngine::recalcularTotals()
{
    // The final total comes last because it adds up what the four calls before it store.
    SumarResultatNotaD();
    SumaResultatNotaA();
    SumaResultatNotaE();
    SumaResultatNotaPanal();
    SumaResultatNotaTotal();
}

// ---- Accepting -------------------------------------------------------------------------------

DeskEngine::NotaLlistat DeskEngine::escriureNotaLlistat(const FilaExercici &f, const QString &nota)
{
    // Puts a mark into the participant's apparatus column of gim and recomputes the all-around. It
    // neither opens nor commits a transaction: the caller does both, so that mark, total and ranks
    // reach the file together. A bib missing from gim returns a result with nothing changed.
    store::Database &d = db();
    NotaLlistat r;
    m_desempats.clear();  // rounds of a write that never reached its commit are stale
    const QList<QVariantList> g = d.rows(
        QStringLiteral("select Corda, Aro, Pilota, Masses, Cinta, Mans, Total, Categoria, Conjunt from gim where Dorsal = ?"),
        {f.num});
    if (g.isEmpty())
        return r;
    QString cells[6];
    for (int i = 0; i < 6; ++i)
        cells[i] = g.first().at(i).toString();
    const QString totalAbans = g.first().at(6).toString();
    bool notaCanviada = false;
    // Outside apparatus 1 to 6 no mark is replaced and only the all-around is recomputed.
    if (f.aparell >= 1 && f.aparell <= 6) {
        notaCanviada = cells[f.aparell - 1] != nota;
        cells[f.aparell - 1] = nota;
    }
    const Opcions o = m_entorn.opcions();
    // Computed from the cells with the new mark already in place, so the total and the mark
    // written below agree.
    const QString nouTotal = scoring::CalcularTotalGimnasta(cells, o.selNotesIndividual, o.numNotesIndividual);
    r.totalCanviat = nouTotal != totalAbans;
    if (notaCanviada || r.totalCanviat) {
        // The column name comes from the fixed table and the values are bound. For apparatus 3 the
        // statement sets [Pilota] and Total. The index is in range because notaCanviada is raised
        // only for apparatus 1 to 6.
        if (notaCanviada)
            d.execute(QStringLiteral("update gim set [%1] = ?, Total = ? where Dorsal = ?").arg(QLatin1String(ColumnesGim[f.aparell - 1])),
                      {nullSiBuit(nota), nullSiBuit(nouTotal), f.num});
        else
            d.execute(QStringLiteral("update gim set Total = ? where Dorsal = ?"), {nullSiBuit(nouTotal), f.num});
        r.llistaCanviada = true;
    }
    // An all-around that changed re-ranks the participant's category at once on a shared file.
    if (r.totalCanviat && (v().XarxaPC || v().ExisteixClon)) {
        // v().ocult counts apparatus from 1, while the array starts at 0.
        bool ocult[6];
        for (int a = 1; a <= 6; ++a)
            ocult[a - 1] = v().ocult(a);
        // Ranks are written in the caller's transaction too. The ties it returns wait in
        // m_desempats, and executarDesempats handles them after the commit.
        m_desempats = CrearRanquiMantenRed(d, {g.first().at(7), g.first().at(8).toInt() != 0}, ocult, o.perCategoria,
                                           o.desempat, &m_memoriaRanquing);
        // AcceptarExercici sets this to 1 before its write; the ranks have just been rebuilt, so
        // it goes back to 0.
        m_entorn.setResultatsCanviats(0);
    }
    return r;
}

void DeskEngine::ActualitzarNotaLlistat()
{
    if (!teExercici())
        return;
    // A copy, so that the bib and apparatus sent to the hooks below still belong to the row
    // written, even if a hook loads another bib.
    const FilaExercici f = m_files.at(m_actual);
    NotaLlistat r;
    try {
        store::Transaction tx(db());
        r = escriureNotaLlistat(f, m_valors[CampTOTAL]);
        tx.commit();
    } catch (const store::StoreError &) {
        return;  // every statement goes on after a failure: the list keeps what it showed
    }
    // After the commit, so that settling ties does not take place inside the open write
    // transaction.
    executarDesempats();
    // The row is shown again even when the file already held the mark (another computer wrote it).
    if (m_hooks.llistaFilaCanviada)
        m_hooks.llistaFilaCanviada(f.num);
    if (m_hooks.llistaFocus)
        m_hooks.llistaFocus();
    if (v().ExisteixClon && m_hooks.enviarDadesClon)
        m_hooks.enviarDadesClon(f.num, f.aparell);
}

// Recomputes one participant's all-around from the marks stored in gim. It returns whether the
// total changed; a failed write also returns false.
bool DeskEngine::CalcularTotalGimnasta(int dorsal)
{
    FilaExercici f;
    f.num = dorsal;
    NotaLlistat r;
    try {
        store::Transaction tx(db());
        r = escriureNotaLlistat(f, QString());
        tx.commit();
    } catch (const store::StoreError &) {
        return false;
    }
    executarDesempats();
    if (r.llistaCanviada && m_hooks.llistaFilaCanviada)
        m_hooks.llistaFilaCanviada(dorsal);
    return r.totalCanviat;
}

void DeskEngine::escriureAcceptacio(bool ambNota, int &controlFinal, bool &reobert, bool &totalCanviat, bool &llistaCanviada)
{
    // Writes the whole acceptance in one transaction: the exercise in Rot, then the mark, the
    // all-around and perhaps the ranks in gim. A failure throws to the caller's guard. The loaded
    // row and the summary are updated after the commit, so a failed write leaves them as they
    // were.
    store::Database &d = db();
    store::Transaction tx(d);
    FilaExercici &f = m_files[m_actual];

    // The row as the file holds it now (another workstation may have changed it).
    const QList<QVariantList> ara = d.rows(
        QStringLiteral("select Control, NoPuntuar, NumCon, Subdivisio from Rot where Num = ? and Aparell = ?"),
        {f.num, f.aparell});
    // A row that has disappeared is raised as a store error, so the acceptance counts as failed
    // instead of updating nothing unnoticed.
    if (ara.isEmpty())
        throw store::StoreError(store::jet::NoCurrentRecord, QStringLiteral("No current record."));
    const QVariant controlAra = ara.first().at(0);
    const int control = controlAra.toInt();
    bool noPuntuar = ara.first().at(1).toInt() != 0;
    QVariant numCon = ara.first().at(2);

    // A scored total overrides an earlier do-not-score.
    if (ambNota)
        noPuntuar = false;
    // Starts from the file's value: a scored total or do-not-score gives 1, and an accepted
    // exercise with neither goes back to 0 and is reported as reopened. A pending exercise with
    // neither stays at 0.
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
        // max gives null while no number exists, so the first one is 1; with 41 as the highest the
        // next is 42.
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
    const NotaLlistat r = escriureNotaLlistat(f, m_valors[CampTOTAL]);
    totalCanviat = r.totalCanviat;
    llistaCanviada = r.llistaCanviada;
    tx.commit();
    // Called after the commit, so the counts do not move for a write that failed. A null Control
    // counts as not pending, just as the summary's query counts only rows where Control = 0.
    resumAcceptat(ara.first().at(3), !controlAra.isNull() && control == 0, nouControl == 0);

    f.control = nouControl;
    f.noPuntuar = noPuntuar;
    f.numCon = numCon;
    for (int c = 0; c < NumCamps; ++c) {
        f.valors[c] = m_valors[c];
        m_originals[c] = m_valors[c];
    }
    controlFinal = nouControl;
}

void DeskEngine::executarDesempats()
{
    // Taking the list out before the loop leaves m_desempats empty, so a tie is not handed over
    // twice if settling it leads to another write.
    for (const Desempat &d : std::exchange(m_desempats, {}))
        m_entorn.desempatar(d);
}

void DeskEngine::actualitzarRegistre()
{
    if (m_hooks.registreCanviat)
        m_hooks.registreCanviat();
}

// Tells whether the file holds a result accepted elsewhere that this acceptance would replace.
// Example: the row was loaded pending, the file now holds 12.300 as accepted and the strip says
// 12.100, so it returns true with totalFora "12.300". If the strip also says 12.300 it returns
// false.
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
    // A vanished row gives false here; escriureAcceptacio then raises the error.
    if (ara.isEmpty() || ara.first().at(0).toInt() != 1)
        return false;
    const QString total = ara.first().at(2).toString();
    // Accepted as this desk last saw it (loaded, or written here): nothing new from elsewhere.
    if (f.control == 1 && total == f.valors[CampTOTAL])
        return false;
    // The same result as the one on the strip: nothing would be replaced.
    if (total == m_valors[CampTOTAL])
        return false;
    // An exercise accepted as not scored has no total to show, so the question uses a text in its
    // place.
    const bool noPuntuar = ara.first().at(1).toInt() != 0;
    totalFora = total.trimmed().isEmpty() && noPuntuar ? QStringLiteral("No ") + missatge(1086) : total.trimmed();
    return true;
}

// Reloads the bib and returns to the same apparatus, replacing the marks on the strip by those in
// the file.
void DeskEngine::rellegirExercici()
{
    // Copied because carregarFiles empties m_files before it reads; the copy is put back if the
    // reload fails.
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
    // Stays set during the acceptance. Focus moves and events handled on the way can reach
    // entrarNum, which would otherwise start a second acceptance inside this one.
    m_acceptant = true;
    Guard g = guard(passos::acceptar());
    int temporitzadors = CapTemporitzador;
    bool processat = false;
    bool notesCanviades = false;
    bool fallada = false;  // the exercise could not be written: it stays pending where it is
    // Hands back the mask that the stopping hook returned, so the timers resume as they were
    // found. An early return has to call it as well.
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
            // An exercise already accepted is left alone, so a late judge's mark does not change a
            // finished result.
            if (teExercici() && m_files.at(m_actual).control != 1)
                g([&] { desarFila(true); });
            restaurar();
            m_acceptant = false;
            emetre();
            return;
        }
        // Decides between accepting and reopening in escriureAcceptacio. It is worked out again
        // below if the strip is reloaded.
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
                // Good for one acceptance: button 7 sets it on terminals of type 1 and 2, where
                // pressing the button already serves as confirmation.
                v().ForcarAcceptacio = false;
            } else if (v().SolicitarConfirmacio) {
                const int b = m_ui->missatge(Icona::Pregunta, missatge(849).mid(1),
                                             m_franja.LbNom.toUpper() + QStringLiteral(" : ") + m_valors[CampTOTAL],
                                             BotoOk | BotoCancel, BotoOk);
                if (b != BotoOk) {
                    // After a refusal ExerciciModificat stays 1, so the edit is still pending and
                    // can be accepted later.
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
                    // The user keeps the other computer's result: the strip is reloaded and the
                    // acceptance goes on with those marks, so the list and the displays are
                    // brought up to date as well.
                    g([&] { rellegirExercici(); });
                    teNota = !m_valors[CampTOTAL].isEmpty();
                }
            }
            m_entorn.setResultatsCanviats(1);
            // 9.
            notesCanviades = v().ExerciciModificat == 1;
            // Cleared once its value is kept in notesCanviades, which decides further down on the
            // public display and the automatic step.
            v().ExerciciModificat = 0;
            // 10-14. The exercise, the participant's mark and all-around, the ranks and the
            // register number reach the file in one transaction.
            const FilaExercici abans = m_files.at(m_actual);
            // Starting values for the results that escriureAcceptacio hands back by reference;
            // they are used below only if the write succeeded.
            int controlFinal = abans.control;
            bool reobert = false;
            bool totalCanviat = false;
            bool llistaCanviada = false;
            const bool escrit = g([&] { escriureAcceptacio(teNota, controlFinal, reobert, totalCanviat, llistaCanviada); });
            if (!escrit) {
                // A failed write also drops notesCanviades, so the desk neither publishes the
                // result nor walks on to the next participant.
                fallada = true;
                notesCanviades = false;
            }
            if (escrit) {
                v().ControlExercici = controlFinal;
                // Settled after the commit and before the list row is shown again.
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
        // Cleared again because leaving a box or handling events may have raised it; the move to
        // the bib box would then see an edit to accept.
        v().ExerciciModificat = 0;
        if (m_ui->numVisible())
            focus({Caixa::Num, 0});
        // Raised last, after the focus moves that would have cleared or used it, so that the
        // unsaved exercise can be accepted again.
        if (fallada)
            v().ExerciciModificat = 1;
        if (v().PublicarPanel)
            v().DorsalPanel = m_txNum.toInt();
        // 17. The public display.
        const bool terminalControl = v().TipusTerminal == 1 || v().TipusTerminal == 2;
        // Two ways to publish: a type 1 or 2 terminal with the monitor on does so after each
        // processed acceptance, while otherwise changed marks and a D total are needed.
        if ((terminalControl && processat && v().PublicarPanel && v().PanelMonitor) ||
            (!m_valors[CampTOTALD].isEmpty() && notesCanviades && v().PublicarPanel)) {
            v().RefrescarModePanel = true;
            if (m_hooks.visualitzarPanel)
                g([&] { m_hooks.visualitzarPanel(); });
        }
        m_ui->processEvents();
        // 18. The order of passage.
        m_acceptant = false;
        // m_acceptant is already released here, because the step loads another bib and its focus
        // moves may need an acceptance of their own. The automatic walk (EstatPas 1) goes on only
        // after changed marks; a requested step (2 or 3) is made in either case.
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

// Switches do-not-score on or off for the current exercise. Switching it on also accepts the
// exercise, and switching it off makes it pending again.
void DeskEngine::TbAceptarPuntuar()
{
    // Works only on an exercise without a total and without pending edits, so that a real result
    // is not set aside.
    if (v().ExerciciModificat != 0 || !m_valors[CampTOTAL].isEmpty() || !teExercici())
        return;
    FilaExercici &f = m_files[m_actual];
    // Needed because SQLite's data_version does not move for commits made on the same connection,
    // so resumRot would not notice this write by itself.
    if (m_resum)
        m_resum->valid = false;  // the toggle moves the exercise in or out of the ones still to accept
    try {
        if (m_franja.noPuntuar) {
            {
                // The inner block ends the transaction before the memory copy is changed and
                // CONTROLROTACIO reads the counts.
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
                // Leaves before anything is written; the summary was merely marked for a new read.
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
            // Not scoring finishes the exercise, so the automatic walk goes on just as after an
            // accepted mark.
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
    // Button numbers: 1 and 13 go to the first and last participant, 3 and 11 one back and one
    // forward, 5 and 9 to the previous and next apparatus, 7 accepts and 17 toggles do-not-score.
    // Except for 3, 11 and 7, moves are ignored while an edit is pending.
    switch (index) {
    case 1:
        if (v().ExerciciModificat == 0)
            TbAceptarNumPrimer();
        break;
    case 3:
    case 11:
        if (m_ui->numVisible() && v().EstatPas == 0) {
            v().EstatPas = index == 3 ? 2 : 3;
            // With an edit pending, the move to the bib box accepts it and the acceptance then
            // makes the step, as teclaComuna does.
            if (v().ExerciciModificat == 1) {
                focus({Caixa::Num, 0});
            } else {
                PasarGimnastaOrdrePas();
                // Arms the first D box again, so that its validation runs when the user leaves it.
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
        // Skips the confirmation question on these terminals.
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

// ---- The walk --------------------------------------------------------------------------------

void DeskEngine::PasarGimnastaOrdrePas()
{
    // The step runs in its own try so that EstatPas is reset below even when it is aborted.
    try {
        pasGimnasta();
    } catch (const PasAcabat &a) {
        if (a.tancar && m_hooks.tancarFinestra)
            m_hooks.tancarFinestra();
    }
    // Values 2 and 3 ask for a single step and end here; left in place they would block the next
    // walk key, which needs 0. Value 1 stays, because it is the standing automatic mode.
    if (v().EstatPas == 2 || v().EstatPas == 3)
        v().EstatPas = 0;
    if (caixaVisible({Caixa::D, 0}))
        focus({Caixa::D, 0});
    emetre();
}

void DeskEngine::pasGimnasta()
{
    Guard g = guard(passos::passarGimnasta());
    // The automatic mode (1) and a single step 3 go forward; 2 goes back.
    const bool endavant = v().EstatPas == 1 || v().EstatPas == 3;
    const QString condicio = condicioAparells();
    if (v().algunOcult() && condicio.isEmpty()) {
        // Every apparatus hidden: there is nowhere to go.
        m_ui->beep();
        return;
    }
    // The parentheses keep the filter whole: "OrdrePas > ? and (Aparell = 1 or Aparell = 3)".
    // Without them the second apparatus would match at any order of passage.
    const QString filtre = condicio.isEmpty() ? QString() : QStringLiteral(" and (") + condicio + QLatin1Char(')');
    QList<QVariantList> r;
    const bool ambExercici = teExercici();
    g([&] {
        if (ambExercici) {
            // Example: at order 12 with rows 10, 12 and 15 on visible apparatus, forward gives 15
            // and back gives 10. The comparison is strict, so the current exercise does not find
            // itself.
            const int ordre = m_files.at(m_actual).ordrePas;
            // The neighbour in the order of passage among the exercises this workstation walks;
            // an exercise of a hidden apparatus steps to its neighbours all the same.
            r = db().rows(endavant ? QStringLiteral("select Num, OrdrePas from Rot where OrdrePas > ?") + filtre +
                                         QStringLiteral(" order by OrdrePas limit 1")
                                   : QStringLiteral("select Num, OrdrePas from Rot where OrdrePas < ?") + filtre +
                                         QStringLiteral(" order by OrdrePas desc limit 1"),
                          {ordre});
        } else {
            // With no exercise loaded there is no position to step from, so either direction
            // starts at the first one.
            r = db().rows(QStringLiteral("select Num, OrdrePas from Rot") +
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
    // The tag makes buscarNum open exactly this exercise, even if the bib has an earlier pending
    // one. It also skips the rights check there, which the filter above has already covered.
    m_txNumTag = r.first().at(1).toString();
    v().EstatAcces = 1;
    v().PassadaAutomatica = 1;
    BuscarNum();
}

void DeskEngine::primerOUltim(bool ultim)
{
    const QString condicio = condicioAparells();
    if (v().algunOcult() && condicio.isEmpty()) {
        m_ui->beep();
        return;
    }
    QList<QVariantList> r;
    // The target is read before the acceptance, so it does not depend on where an automatic step
    // may take the desk. A failed read leaves r empty and the desk does not jump.
    try {
        r = db().rows(QStringLiteral("select Num, OrdrePas from Rot") +
                      (condicio.isEmpty() ? QString() : QStringLiteral(" where ") + condicio) +
                      (ultim ? QStringLiteral(" order by OrdrePas desc limit 1") : QStringLiteral(" order by OrdrePas limit 1")));
    } catch (const store::StoreError &) {
    }
    AcceptarExercici();
    if (!r.isEmpty()) {
        m_txNum = r.first().at(0).toString();
        // Without a tag the lookup opens the bib's first pending exercise, which need not be the
        // row that was found here.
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

// Moves to the next or previous exercise of the same bib, accepting the current one first.
void DeskEngine::pasAparell(bool seguent)
{
    if (!teExercici())
        return;
    v().EstatAcces = 1;
    AcceptarExercici();
    // Tested again because the acceptance may have walked to another bib or left the desk without
    // an exercise.
    if (!teExercici())
        return;
    try {
        // Has to come before the row changes, since desarFila writes m_valors into whichever row
        // m_actual points at.
        desarFila();
    } catch (const store::StoreError &) {
    }
    const int n = int(m_files.size());
    // Wraps at both ends. With 3 rows, forward from 2 gives 0; back from 0 gives (0 - 1 + 3) % 3 =
    // 2, where adding n avoids a negative remainder.
    anarAFila(seguent ? (m_actual + 1) % n : (m_actual - 1 + n) % n);
    v().ExerciciModificat = 0;
    // Makes the next buscarNum skip its rights check once, because the check is made here.
    m_tagSeguentAparell = QStringLiteral("1");
    // Gives MirarSiUsuariTeAccesAparell its direction: 3 searches back, 2 forward. Being different
    // from 1, both also let it stop on an accepted exercise.
    v().EstatAcces = seguent ? 2 : 3;
    MirarSiUsuariTeAccesAparell();
    v().EstatAcces = 1;
    vincular();
    // vincular does not set the do-not-score look, so it is taken from the new row here.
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

void DeskEngine::TbAparells_ButtonClick(int index)
{
    // Buttons 2 to 7 stand for apparatus 1 to 6.
    if (index < 2 || index > 7)
        return;
    // A pending edit stops the change of apparatus, except on a type 3 terminal with xarxaMobil
    // set or in partial jury mode, where buscarNum saves the marks on the way.
    if (v().ExerciciModificat != 0 &&
        !(v().TipusTerminal == 3 && (m_entorn.opcions().xarxaMobil || v().ModeJurat == ModeJuratParcial))) {
        m_ui->missatge(Icona::Avis, missatge(103), missatge(849).mid(1) + QLatin1Char(' ') + missatge(511));
        focus({Caixa::Nota, 0});
        return;
    }
    try {
        const QList<QVariantList> r = db().rows(
            QStringLiteral("Select Num,ordrepas,Control from Rot where aparell = ? order by ordrepas"), {index - 1});
        if (r.isEmpty())
            return;
        // Looks for the row after the last accepted one, as SeguentGimnasta does, but without
        // wrapping to the first row at the end.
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
        // Turns the button into a list column: button 2 gives column 6, which buscarNum reads as
        // apparatus 1.
        v().ColumnaAparellDemanada = index + 4;
        m_txNum = num.toString();
        m_txNumTag.clear();
    } catch (const store::StoreError &) {
        return;
    }
    BuscarNum();
}

void DeskEngine::MirarSiUsuariTeAccesAparell()
{
    // With nothing hidden there is no right to check, and the row that was chosen stands.
    if (!v().algunOcult())
        return;
    m_tagBtNum = condicioAparells();
    const int n = int(m_files.size());
    if (n == 0 || !teExercici())
        return;
    int idx = m_actual;
    // Apparatus shown here whose accepted exercise has been passed over once. Example with
    // EstatAcces 1: apparatus 1 accepted, 2 hidden, 3 pending stops at 3; if 3 is accepted too,
    // the search comes round to 1 and stops there.
    bool vist[7] = {};
    // A fixed limit ends the search when all the bib's exercises are on hidden apparatus, where it
    // would otherwise go round for good.
    for (int pas = 0; pas < 16; ++pas) {
        const FilaExercici &f = m_files.at(idx);
        v().ControlExercici = f.control;
        const int a = f.aparell;
        // An apparatus outside 1 to 6 has no hide setting, so the search stops on it.
        if (a < 1 || a > 6) {
            m_actual = idx;
            return;
        }
        if (!v().ocult(a)) {
            // An ordinary lookup (EstatAcces 1) prefers a pending exercise; a step to another
            // apparatus takes the first visible one, accepted or not.
            if (f.control != 1 || v().EstatAcces != 1 || vist[a]) {
                m_actual = idx;
                return;
            }
            vist[a] = true;
        }
        // Steps round the bib's rows, backwards only for 3; adding n keeps the index from going
        // negative at row 0.
        idx = v().EstatAcces == 3 ? (idx - 1 + n) % n : (idx + 1) % n;
    }
    m_actual = idx;
    const FilaExercici &f = m_files.at(idx);
    avis(QStringLiteral("Control"), QString::number(f.num) + QStringLiteral("   ") + f.nom.toUpper() +
                                        QStringLiteral("   ") + missatge(824).toUpper() + QLatin1Char('.'));
    // 4 is the refusal that step 10 of buscarNum looks for.
    v().EstatAcces = 4;
}

// Returns the counts of pending exercises, reading the whole table only when the kept summary no
// longer fits. The reference points into m_resum, so use it before another call can rebuild the
// summary.
const DeskEngine::ResumRot &DeskEngine::resumRot()
{
    if (!m_resum)
        m_resum = std::make_unique<ResumRot>();
    store::Database &d = db();
    // The file's data version moves whenever another connection (another workstation, or another
    // part of this program) committed a change; this desk's own changes are counted as it makes them.
    const qint64 versio = d.scalar(QStringLiteral("PRAGMA data_version")).toLongLong();
    ResumRot &r = *m_resum;
    if (r.valid && r.connexio == d.handle() && r.fitxer == d.path() && r.versio == versio)
        return r;
    // Built aside and moved in at the end, so that a query that throws does not leave half-filled
    // counts marked as valid.
    ResumRot nou;
    nou.connexio = d.handle();
    nou.fitxer = d.path();
    nou.versio = versio;
    bool algunaSubdivisio = false;
    store::Query q = d.query(QStringLiteral(
        "select Subdivisio, count(*), sum(case when Control = 0 then 1 else 0 end) from Rot group by Subdivisio"));
    while (q.next()) {
        const qint64 pendents = q.value(2).toLongLong();
        nou.pendents += pendents;
        // Exercises without a subdivision count in the overall pending number but belong to no
        // entry.
        if (q.value(0).isNull())
            continue;
        const int s = q.value(0).toInt();
        // The first subdivision is taken as it is and later ones by maximum, so the result is a
        // number that really occurs and not the initial 0.
        nou.darrera = algunaSubdivisio ? qMax(nou.darrera, s) : s;
        algunaSubdivisio = true;
        QPair<qint64, qint64> &c = nou.perSubdivisio[s];
        c.first += q.value(1).toLongLong();
        c.second += pendents;
    }
    nou.valid = true;
    r = std::move(nou);
    return r;
}

// Moves the kept counts by one when this desk's own acceptance changes whether an exercise is
// pending. Accepting one in subdivision 2 turns its pair (20, 3) into (20, 2) and lowers the
// overall count by one.
void DeskEngine::resumAcceptat(const QVariant &subdivisio, bool eraPendent, bool esPendent)
{
    // Without a valid summary there is nothing to correct, because the next resumRot call reads
    // the table again.
    if (!m_resum || !m_resum->valid || eraPendent == esPendent)
        return;
    const int delta = esPendent ? 1 : -1;
    m_resum->pendents += delta;
    if (!subdivisio.isNull()) {
        const auto it = m_resum->perSubdivisio.find(subdivisio.toInt());
        if (it == m_resum->perSubdivisio.end()) {
            m_resum->valid = false;  // a subdivision the summary never saw: read it all again
            return;
        }
        it->second += delta;
    }
}

void DeskEngine::CONTROLROTACIO()
{
    m_franja.LbPortemRot.clear();
    // 0 stands for no exercise here and has its own text below.
    const int s = teExercici() ? m_files.at(m_actual).subdivisio : 0;
    // Exercises still to accept, the highest subdivision, and the exercises of the strip's
    // subdivision (all, and still to accept).
    const ResumRot &r = resumRot();
    const qint64 pendents = r.pendents;
    // Checked first: with nothing pending in the whole table, the participant's subdivision no
    // longer matters.
    if (pendents == 0) {
        m_franja.LbSub = missatge(258);
        m_franja.LbPortemRot.clear();
        emetre();
        return;
    }
    const int darrera = r.darrera;
    // A subdivision without an entry gives (0, 0), so it reads as having nothing pending.
    const QPair<qint64, qint64> sub = r.perSubdivisio.value(s);
    const qint64 tots = sub.first;
    const qint64 falten = sub.second;
    // Pending first, then the total: the pair (20, 3) shows 3 and 20 between the two message
    // texts.
    const QString linia = missatge(263) + QLatin1Char(' ') + QString::number(falten) + QLatin1Char(' ') + missatge(264) +
                          QLatin1Char(' ') + QString::number(tots);
    // Subdivision 0 is tested before the others; then come the highest one with work left, a
    // finished one, and finally one with work left that is not the highest. A finished subdivision
    // shows no progress line.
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

// ---- The strip -------------------------------------------------------------------------------

void DeskEngine::MostrarCasellesNotes()
{
    setFranjaVisible(true);
    // Apparatus 1 to 6 map to list columns 6 to 11. The current column is compared first, so the
    // list is not told to move to where it already is.
    const int a = aparellActual();
    if (a >= 1 && a <= 6 && m_hooks.llistaColumna && m_hooks.llistaSetColumna && m_hooks.llistaColumna() != a + 5)
        m_hooks.llistaSetColumna(a + 5);
    BuscarImatgeImApa();
    const RecompteJutges jutges = m_entorn.jutges();
    // Built from the previous layout, the jury mode and the number of D and E judges for this
    // apparatus.
    m_franja.disposicio = disposicioCaixes(m_franja.disposicio, v().ModeJurat, jutges.numD(a), jutges.numE(a), v().Caixa);
    if (m_franja.franjaVisible)
        SituarColumnaAparell();
    // Showing the boxes is not an edit, and the focus moves made above may have raised the flag.
    v().ExerciciModificat = 0;
    emetre();
}

void DeskEngine::MostrarGimnastaActual()
{
    // d is the list column to follow: 6 to 11 select an apparatus mark, other values the
    // all-around total.
    int d = 0;
    const int a = aparellActual();
    if (v().EstatAcces == 4) {
        // Column order tried when access was refused: apparatus 4, 5, 6, 1, 2. Column 8, apparatus
        // 3, remains if all of these are hidden.
        static const int ordre[] = {9, 10, 11, 6, 7};
        d = 8;
        for (int c : ordre)
            if (!v().ocult(c - 5)) {
                d = c;
                break;
            }
        if (m_hooks.llistaSetColumna)
            m_hooks.llistaSetColumna(d);
    } else if (m_files.isEmpty()) {
        d = 0;
    } else if (m_franja.franjaVisible) {
        if (a >= 1 && a <= 6) {
            d = 5 + a;
            if (m_hooks.llistaSetColumna)
                m_hooks.llistaSetColumna(d);
        }
    } else {
        // With the strip hidden the list's own column leads; the exercise's apparatus is used only
        // when the list cannot tell.
        const int columna = m_hooks.llistaColumna ? m_hooks.llistaColumna() : -1;
        d = columna >= 0 ? columna : (a >= 1 && a <= 6 ? 5 + a : 0);
    }
    if (d >= 6 && d <= 11)
        BuscarImatgeImApa();
    else
        m_franja.imatge = ImatgeAparell();
    // Without exercises the typed bib is used, so a participant who has none can still be shown.
    const int dorsal = !m_files.isEmpty() ? m_files.first().num : m_txNum.toInt();
    const FilaGim fg = llegirFilaGim(dorsal);
    if (fg.trobada) {
        m_franja.LbNom = QString::number(fg.dorsal) + QStringLiteral("   ") + fg.cognoms;
        QString punts = d >= 6 && d <= 11 ? fg.notes[d - 6] : fg.total;
        // Drops a leading zero: "0.500" and " 0.500" both become ".500". A text of one character
        // is left alone, so a plain "0" does not disappear.
        if (punts.size() > 1) {
            if (punts.startsWith(QLatin1Char('0')))
                punts.remove(0, 1);
            else if (punts.startsWith(QLatin1String(" 0")))
                punts.remove(0, 2);
        }
        // AcceptarExercici reads this label to tell whether the list already shows a mark, so it
        // has to be refreshed after each write.
        m_franja.LbPunts = punts;
    } else {
        // An unknown bib clears the points but leaves the name of the participant shown before,
        // which the fallback lookups read through dorsalDeLbNom.
        m_franja.LbPunts.clear();
    }
    emetre();
}

void DeskEngine::BuscarImatgeImApa()
{
    int a = 0;
    // A visible strip shows the exercise's apparatus; otherwise the list's column decides, with 6
    // to 11 giving 1 to 6 and other columns giving none.
    if (m_franja.franjaVisible) {
        a = aparellActual();
    } else if (m_hooks.llistaColumna) {
        const int c = m_hooks.llistaColumna();
        a = c >= 6 && c <= 11 ? c - 5 : 0;
    }
    if (a < 1 || a > 6)
        a = 0;
    ImatgeAparell im;
    im.aparell = a;
    const int dorsal = !m_files.isEmpty() ? m_files.first().num : m_txNum.toInt();
    FilaGim fg;
    // A failed read is swallowed: fg stays not found and the plain apparatus picture is used.
    try {
        fg = llegirFilaGim(dorsal);
    } catch (const store::StoreError &) {
    }
    if (fg.trobada && fg.conjunt && a != 0) {
        QVector<store::GroupSlot> apar;
        try {
            apar = store::groupSlotsOfCategory(db(), fg.categoria.toString());
        } catch (const store::StoreError &) {
        }
        // The slots are indexed by apparatus, so they are used only when there is one for each of
        // the six.
        if (apar.size() == 6) {
            const store::GroupSlot &slot = apar.at(a - 1);
            // Without a second apparatus only the number of objects is added to the picture. With
            // one, the second apparatus takes the main place, this one moves to aparell2, and both
            // object counts are passed on.
            if (slot.second == 0) {
                m_entorn.setObjectesConjunt(slot.objects, QString());
                im.lbApa2 = slot.objects;
                im.deu = slot.objects == QLatin1String("10");
            } else {
                m_entorn.setObjectesConjunt(slot.objects, slot.secondObjects);
                im.aparell = slot.second;
                im.aparell2 = a;
                im.lbApa = slot.objects;
                im.lbApa2 = QStringLiteral("2");
            }
        }
    }
    m_franja.imatge = im;
}

// Shows a participant whose marks cannot be entered now. buscarNum calls it when the bib has no
// exercises or no judges are counted.
void DeskEngine::PrepararFranjaNotes()
{
    const int dorsal = m_txNum.toInt();
    const FilaGim fg = llegirFilaGim(dorsal);
    if (!fg.trobada) {
        avis(missatge(244), missatge(242) + QLatin1Char(' ') + m_txNum + QLatin1Char(' ') + missatge(243));
        const QString mostrat = dorsalDeLbNom(m_franja.LbNom);
        // An unknown bib goes back to the participant the strip still names. Example: 99 is typed
        // while 23 is shown, so 23 is looked up again. The bib must differ and the depth stay
        // below 3, so this cannot go on without end.
        if (!mostrat.isEmpty() && mostrat != m_txNum && m_profunditatBuscar < 3) {
            m_txNum = mostrat;
            buscarNum(m_profunditatBuscar + 1);
        }
        if (m_ui->numVisible())
            focus({Caixa::Num, 0});
        return;
    }
    const int pos = m_hooks.llistaAnarADorsal ? m_hooks.llistaAnarADorsal(dorsal) : -1;
    if (m_files.isEmpty() || v().EstatAcces == 4) {
        setFranjaVisible(false);
        // Without an exercise there is nothing to accept and no other apparatus to step to.
        m_franja.boto5 = m_franja.boto7 = m_franja.boto9 = false;
        v().ExerciciModificat = 0;
        if (pos >= 0)
            m_entorn.setPosicioLlista(pos);
        if (v().EstatAcces == 1) {
            v().EstatAcces = 0;
            // The list goes to the first empty cell, columns 6 to 11 being the marks and 12 the
            // total. If none is empty, column 6 is kept.
            int columna = 6;
            for (int c = 6; c <= 12; ++c) {
                const QString cell = c <= 11 ? fg.notes[c - 6] : fg.total;
                if (cell.isEmpty()) {
                    columna = c;
                    break;
                }
            }
            if (m_hooks.llistaSetColumna)
                m_hooks.llistaSetColumna(columna);
        } else {
            MostrarGimnastaActual();
        }
    } else {
        // Exercises but no judge counted: the list stands on the exercise's apparatus.
        if (pos >= 0)
            m_entorn.setPosicioLlista(pos);
        const int a = m_files.first().aparell;
        if (a >= 1 && a <= 6 && m_hooks.llistaSetColumna)
            m_hooks.llistaSetColumna(5 + a);
    }
}

// Decides where the focus goes once the strip is shown: to a list column, the bib box or the first
// D box.
void DeskEngine::SituarColumnaAparell()
{
    m_ui->processEvents();
    // A maximised list covers the work, so only its column is set, with 6 used when there is no
    // apparatus.
    if (m_hooks.llistaMaximitzada && m_hooks.llistaMaximitzada()) {
        const int a = aparellActual();
        if (m_hooks.llistaSetColumna)
            m_hooks.llistaSetColumna(a >= 1 && a <= 6 ? 5 + a : 6);
        return;
    }
    // The first time round, an EstatFocus left from loading the window is dropped, so the focus
    // takes the ordinary way below.
    if (v().PrimeraVegada == 1) {
        v().EstatFocus = 0;
        v().PrimeraVegada = 0;
    }
    // A small state machine across calls: 1 turns into 2 and does nothing else, 2 returns to 0 and
    // moves the list to the requested column, and 3, set on entering the bib box, returns to 0 and
    // goes on to the first D box.
    switch (v().EstatFocus) {
    case 1:
        v().EstatFocus = 2;
        return;
    case 2:
        v().EstatFocus = 0;
        if (m_hooks.llistaSetColumna)
            m_hooks.llistaSetColumna(v().ColumnaAparellDemanada);
        return;
    case 3:
        v().EstatFocus = 0;
        break;
    default:
        break;
    }
    if (!caixaVisible({Caixa::D, 0}))
        return;
    // Left by a refused lookup; it is used once and turned back to "0".
    if (m_franja.tagD0 == QLatin1String("1")) {
        m_franja.tagD0 = QStringLiteral("0");
        if (m_ui->numVisible())
            focus({Caixa::Num, 0});
        return;
    }
    if (m_ui->finestraActiva())
        focus({Caixa::D, 0});
}

// ---- The register ----------------------------------------------------------------------------

int DeskEngine::ActualitzarRegistreNotes()
{
    // Gives register numbers to accepted exercises that have none, in order of passage and after
    // the highest number in use: with 41 as the highest, two such exercises get 42 and 43. Numbers
    // already given are not changed. It returns how many were given, or 0 when the write fails.
    int numerats = 0;
    try {
        store::Database &d = db();
        // The highest number is read and the new ones are written in one transaction, so a failure
        // part-way gives none of them.
        store::Transaction tx(d);
        const QVariant max = d.scalar(QStringLiteral("select max(NumCon) from Rot"));
        qint64 n = max.isNull() ? 0 : max.toLongLong();
        const QList<QVariantList> sense = d.rows(QStringLiteral(
            "select rowid from Rot where Control = 1 and Aparell < 7 and NumCon is null order by OrdrePas"));
        for (const QVariantList &r : sense) {
            d.execute(QStringLiteral("update Rot set NumCon = ? where rowid = ?"), {++n, r.first()});
            ++numerats;
        }
        tx.commit();
    } catch (const store::StoreError &) {
        numerats = 0;  // a register that cannot be numbered stays as it is
    }
    // Rows already loaded were read before the numbering, so the missing numbers are fetched from
    // the file; one that cannot be read stays null in memory.
    for (FilaExercici &f : m_files) {
        if (f.control == 1 && f.numCon.isNull()) {
            try {
                f.numCon = db().scalar(QStringLiteral("select NumCon from Rot where Num = ? and Aparell = ?"), {f.num, f.aparell});
            } catch (const store::StoreError &) {
            }
        }
    }
    actualitzarRegistre();
    return numerats;
}

}  // namespace scoring
