// Finding and binding an exercise: the rows of a bib, the bib box and the lookup.
#include "scoring/desk.h"

#include "common/settings.h"
#include "scoring/correccions.h"
#include "scoring/desk_detail.h"
#include "scoring/identitat.h"
#include "store/escripturaexacta.h"

#include <algorithm>

namespace scoring {

using namespace detail;

// ---- Rows of the bib -------------------------------------------------------------------------

void DeskEngine::carregarFiles(int dorsal, Identitat *identitat)
{
    m_files.clear();
    m_actual = -1;
    ++m_carregues;
    // The rows and the participant they belong to, as one reading of the file.
    store::Transaction tx(db(), false);
    QString sql = QStringLiteral("Select Num, Aparell, OrdrePas, Rotacio, Subdivisio, Control, NoPuntuar, NumCon, Nom");
    for (int c = 0; c < NumCamps; ++c)
        sql += QStringLiteral(", [%1]").arg(QString::fromLatin1(NomsCamps[c]));
    // Read from the table itself: the rows shown are all the bib holds, whatever an index lost.
    sql += QStringLiteral(", rowid, Categoria from Rot not indexed where Num = ? and Aparell < 7 order by Ordrepas");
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
        f.rowid = q.value(9 + NumCamps).toLongLong();
        f.categoria = q.text(10 + NumCamps);
        m_files << f;
    }
    // The order's index finds every one of them and no other row, or it was damaged since the file
    // was opened (the writes through it would miss the rows it lost, or write the other row its
    // entry leads to): told as the damaged file, which leads to the repair, never shown as a bib
    // without exercises nor as one whose other exercise the scorer would not see (and the walk
    // would pass over). The rows themselves are compared: an index that lost one and leads another
    // entry of the bib elsewhere finds as many.
    QList<qint64> perIndex;
    for (const QVariantList &r : db().rows(QStringLiteral("Select rowid from Rot where Num = ? and Aparell < 7"), {dorsal}))
        perIndex << r.value(0).toLongLong();
    QList<qint64> perTaula;
    for (const FilaExercici &f : std::as_const(m_files))
        perTaula << f.rowid;
    std::sort(perIndex.begin(), perIndex.end());
    std::sort(perTaula.begin(), perTaula.end());
    if (perIndex != perTaula) {
        m_files.clear();
        throw store::errorTextUsuari(store::jet::Damaged, missatge(1514));
    }
    if (identitat)
        *identitat = m_files.isEmpty() ? Identitat() : identitatDelDorsal(db(), dorsal);
    tx.commit();
    if (!m_files.isEmpty())
        m_actual = 0;
}

void DeskEngine::vincular()
{
    m_caixaTeclejada = false;  // the boxes show the row: nothing typed in them yet
    oblidarTeclejades();
    for (int c = 0; c < NumCamps; ++c) {
        m_valors[c] = teExercici() ? m_files.at(m_actual).valors[c] : QString();
        m_originals[c] = m_valors[c];
    }
    if (teExercici()) {
        v().ControlExercici = m_files.at(m_actual).control;
        m_franja.signe = !m_valors[CampPANAL].isEmpty();
    }
}

void DeskEngine::totalsDeLaFila()
{
    if (!teExercici() || m_files.at(m_actual).control != 0)
        return;
    bool algunaNota = false;
    for (int c = CampD1; c <= CampE6 && !algunaNota; ++c)
        algunaNota = !m_valors[c].isEmpty();
    if (!algunaNota)
        return;
    const int modificat = v().ExerciciModificat;
    recalcularTotals();
    v().ExerciciModificat = modificat;
}

void DeskEngine::escriureCamps(const QVector<Camp> &camps, const QVariantList &extraCols, const QStringList &extraNames)
{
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
    store::executarSobreTotes(db(), QStringLiteral("Rot"), sets.join(QStringLiteral(", ")), params,
                              QStringLiteral("Num = ? and Aparell = ?"), {f.num, f.aparell});
}

void DeskEngine::marcarDesats(const QVector<Camp> &camps)
{
    if (!teExercici())
        return;
    FilaExercici &f = m_files[m_actual];
    for (Camp c : camps) {
        f.valors[c] = m_valors[c];
        m_originals[c] = m_valors[c];
        m_teclejades[c] = false;
    }
}

bool DeskEngine::teclejada(int c) const
{
    return c >= 0 && c < NumCampsDeNota && (m_teclejades[c] || m_valors[c] != m_originals[c]);
}

bool DeskEngine::algunaTeclejada() const
{
    for (int c = 0; c < NumCampsDeNota; ++c)
        if (teclejada(c))
            return true;
    return false;
}

void DeskEngine::oblidarTeclejades()
{
    for (bool &t : m_teclejades)
        t = false;
}

QString DeskEngine::notesTeclejades(const FilaFitxer *fila) const
{
    QStringList out;
    for (int c = 0; c < NumCampsDeNota; ++c) {
        if (!teclejada(c) || (fila && m_valors[c] == fila->valors[c]))
            continue;
        const QString etiqueta = c == CampTEMPS ? missatge(976) : etiquetaCamp(Camp(c));
        const QString nota = etiqueta + QLatin1Char(' ') + (m_valors[c].isEmpty() ? QStringLiteral("-") : m_valors[c]);
        out << unaLinia(nota);
    }
    return out.join(QStringLiteral(", "));
}

bool DeskEngine::desarFila(bool forcar, SiAcceptat siAcceptat, bool deixa)
{
    if (!teExercici())
        return true;
    if (v().DescartarEdicioNum == 1 && !forcar) {
        // The list asked for the strip's pending changes to be dropped.
        v().DescartarEdicioNum = 0;
        for (int c = 0; c < NumCamps; ++c)
            m_valors[c] = m_originals[c];
        oblidarTeclejades();
        return true;
    }
    QVector<Camp> canviats;
    bool notaCanviada = false;
    for (int c = 0; c < NumCamps; ++c)
        if (m_valors[c] != m_originals[c] || teclejada(c)) {
            canviats << Camp(c);
            notaCanviada = notaCanviada || c < NumCampsDeNota;
        }
    // Only a mark typed on the strip (or taken in from a judge) is stored, also one typed back to
    // the value the strip loaded (the file may hold another computer's since): totals the strip made
    // again from the row's own marks (an exercise in progress loaded with totals its marks no
    // longer give) stay on the strip until a mark changes or the exercise is accepted.
    if (!notaCanviada)
        return true;
    FilaExercici &f = m_files[m_actual];
    FilaFitxer ara;
    {
        store::Transaction tx(db());
        // The row as the file holds it now, under the write lock.
        ara = llegirFilaFitxer();
        if (ara.mogut) {
            // Her bib changed, went to another participant, or she was deleted since the desk
            // loaded it, here or on another computer: nothing is written onto the exercise that
            // holds the bib now.
            m_mogutPendent = true;
        } else if (ara.control.toInt() != 1) {
            // Marks that reached the row since the strip loaded it are taken into the boxes the
            // scorer did not change, and the totals are made again from them, so that the row never
            // holds totals made from other marks than its own.
            const QString vist = m_valors[CampTOTAL];
            if (prendreNotesDelFitxer(ara)) {
                const int modificat = v().ExerciciModificat;
                recalcularTotals();
                v().ExerciciModificat = modificat;
            }
            // Every box, so that the row holds the marks its totals were made from.
            QVector<Camp> camps;
            for (int c = 0; c < NumCamps; ++c)
                camps << Camp(c);
            escriureCamps(camps);
            // The scorer's own marks are noted in the file: a later fetch of every phone mark, on
            // any computer, does not put the judges' earlier marks back over them.
            QStringList corregides;
            for (Camp c : canviats)
                if (c < NumCampsDeNota)
                    corregides << nomCamp(c);
            anotarCorreccions(db(), f.num, f.aparell, corregides);
            tx.commit();
            marcarDesats(camps);
            // The desk leaving the exercise stored the typed marks with marks the file took since
            // the strip showed it: the scorer is told the total they made.
            if (deixa && m_valors[CampTOTAL] != vist)
                avisarTotalCanviat(m_valors[CampTOTAL], 1202);
            return true;
        }
    }
    if (m_mogutPendent) {
        // Told and followed once no transaction is open (a store of the strip inside one tells it
        // after its commit).
        if (!m_escrivintNotes) {
            m_mogutPendent = false;
            exerciciMogut(deixa);
        }
        return false;
    }
    // The exercise is accepted in the file: its result changes only through an acceptance (with the
    // participant's mark, the ranks and the register), and one accepted on another computer since
    // this desk loaded it only on the scorer's word. Nothing is written.
    if (siAcceptat == SiAcceptat::Pendent)
        return false;  // the typed marks stay pending: the next validation accepts them, or asks
    // The desk leaves the exercise: the strip shows the file's row, and the scorer is told which
    // typed marks were not stored.
    bool comVist = true;
    for (int c = 0; c < NumCamps && comVist; ++c)
        comVist = ara.valors[c] == f.valors[c];
    const bool altreLloc = !(f.control == 1 && comVist);
    const QString noDesades = notesTeclejades(&ara);
    for (int c = 0; c < NumCamps; ++c) {
        f.valors[c] = ara.valors[c];
        m_valors[c] = ara.valors[c];
        m_originals[c] = ara.valors[c];
    }
    oblidarTeclejades();
    f.control = 1;
    f.noPuntuar = ara.noPuntuar;
    v().ControlExercici = 1;
    v().ExerciciModificat = 0;
    m_franja.signe = !m_valors[CampPANAL].isEmpty();
    m_franja.noPuntuar = ara.noPuntuar;
    if (!noDesades.isEmpty()) {
        QString text = m_franja.LbNom.toUpper() + QStringLiteral("\t\n\n");
        if (altreLloc) {
            const QString total = ara.valors[CampTOTAL].trimmed();
            text += missatge(1115) + QLatin1Char(' ') +
                    (total.isEmpty() && ara.noPuntuar ? QStringLiteral("No ") + missatge(1086) : total) +
                    QStringLiteral(".\n");
        }
        text += missatge(1192) + QLatin1Char(' ') + noDesades + QLatin1Char('.');
        m_ui->missatge(Icona::Avis, missatge(849).mid(1), text);
    }
    return false;
}

bool DeskEngine::escriureNotes()
{
    if (!teExercici())
        return true;
    if (!validarCaixaEnCurs())
        return false;  // a mark being typed that cannot be read yet: nothing stored
    bool canviat = algunaTeclejada();
    for (int c = 0; c < NumCamps && !canviat; ++c)
        canviat = m_valors[c] != m_originals[c];
    if (!canviat || v().DescartarEdicioNum == 1)
        return desarFila(false, SiAcceptat::Pendent);  // writes nothing; drops the changes the list asked to discard
    bool desat = false;
    {
        store::Transaction tx(db());
        m_escrivintNotes = true;
        try {
            desat = desarFila(false, SiAcceptat::Pendent);
        } catch (...) {
            m_escrivintNotes = false;
            throw;
        }
        m_escrivintNotes = false;
        tx.commit();
    }
    if (m_mogutPendent) {
        m_mogutPendent = false;
        exerciciMogut();
    }
    return desat;
}

void DeskEngine::buidarFranja()
{
    m_files.clear();
    m_actual = -1;
    m_txNum.clear();
    setFranjaVisible(false);
    m_franja.LbNom.clear();
    m_franja.LbPunts.clear();
    m_franja.imatge = ImatgeAparell();
}

void DeskEngine::exerciciMogut(bool deixa)
{
    if (!teExercici())
        return;
    const FilaExercici abans = m_files.at(m_actual);
    const QString teclejades = notesTeclejades();
    const QString nom = m_franja.LbNom.toUpper();
    bool seguit = false;
    if (!deixa) {
        // Where her exercise is now, when that is certain: the strip follows it, as the file holds it.
        int actual = -1;
        try {
            // Her bib and the rows under it, as one reading of the file: a move of her bib between
            // the two would leave the strip empty while she still holds the exercise.
            store::Transaction tx(db(), false);
            if (const std::optional<qint64> dorsal = dorsalDeLExercici(db(), m_gimnasta, abans.aparell)) {
                if (m_hooks.entreDorsalIFiles)
                    m_hooks.entreDorsalIFiles();
                Identitat qui;
                carregarFiles(int(*dorsal), &qui);
                for (int i = 0; i < m_files.size() && qui == m_gimnasta; ++i)
                    if (m_files.at(i).aparell == abans.aparell)
                        actual = i;
            }
            tx.commit();
        } catch (const store::StoreError &) {
        }
        seguit = actual >= 0;
        if (seguit) {
            m_actual = actual;
            m_txNum = QString::number(m_files.at(m_actual).num);
        } else {
            buidarFranja();  // she no longer has it, or she cannot be told apart: the strip is emptied
        }
        vincular();
        totalsDeLaFila();
        m_franja.noPuntuar = teExercici() && m_files.at(m_actual).noPuntuar;
        v().ExerciciModificat = 0;
        if (teExercici())
            try {
                MostrarGimnastaActual();
            } catch (const store::StoreError &) {
            }
    }
    QString text = nom + QStringLiteral("\t\n\n") + missatge(seguit ? 1196 : 1200);
    if (!teclejades.isEmpty())
        text += QLatin1Char('\n') + missatge(1197) + QLatin1Char(' ') + teclejades + QLatin1Char('.');
    m_ui->missatge(Icona::Avis, missatge(849).mid(1), text);
    emetre();
}

void DeskEngine::seguirExercici()
{
    if (!teExercici())
        return;
    const FilaExercici abans = m_files.at(m_actual);
    const QVector<FilaExercici> files = m_files;
    const int actual = m_actual;
    // Where her exercise is, and what stands there, as one reading of the file: her bib moving
    // between the two reads would lose the exercise she still holds.
    std::optional<qint64> nou;
    FilaGim fg;
    int trobat = -1;
    try {
        store::Transaction tx(db(), false);
        nou = dorsalDeLExercici(db(), m_gimnasta, abans.aparell);
        if (nou && m_hooks.entreDorsalIFiles)
            m_hooks.entreDorsalIFiles();
        if (nou && *nou == abans.num) {
            fg = llegirFilaGim(abans.num);
        } else if (nou) {
            Identitat qui;
            carregarFiles(int(*nou), &qui);
            for (int i = 0; i < m_files.size() && qui == m_gimnasta; ++i)
                if (m_files.at(i).aparell == abans.aparell)
                    trobat = i;
        }
        tx.commit();
    } catch (const store::StoreError &) {
        // The file cannot be read now: the next write checks the exercise again.
        m_files = files;
        m_actual = actual;
        return;
    }
    if (!nou) {
        // She no longer has the exercise (deleted here), or she cannot be told apart from another
        // participant: the exercise leaves the strip; the scorer is told only of typed marks lost.
        if (algunaTeclejada())
            return exerciciMogut();
        buidarFranja();
        vincular();
        m_franja.noPuntuar = false;
        v().ExerciciModificat = 0;
        emetre();
        return;
    }
    if (*nou == abans.num) {
        // Still on her bib: the strip names her as the file holds her now (her name edited in the
        // list, or filled in from the registry).
        const QString nom = QString::number(fg.dorsal) + QStringLiteral("   ") + fg.cognoms;
        if (fg.trobada && m_franja.LbNom != nom) {
            m_franja.LbNom = nom;
            for (FilaExercici &f : m_files)
                f.nom = fg.cognoms;
            emetre();
        }
        return;
    }
    // The same exercise under her new bib, with the marks typed on it still pending. What the desk
    // counts as loaded stays as it was: the scorer has not been shown the file's row.
    if (trobat < 0) {
        m_files = files;
        m_actual = actual;
        return;
    }
    FilaExercici &f = m_files[trobat];
    for (int c = 0; c < NumCamps; ++c)
        f.valors[c] = abans.valors[c];
    f.control = abans.control;
    f.noPuntuar = abans.noPuntuar;
    m_actual = trobat;
    m_txNum = QString::number(f.num);
    try {
        MostrarGimnastaActual();
    } catch (const store::StoreError &) {
    }
    emetre();
}

void DeskEngine::anarAFila(int index)
{
    if (index < 0 || index >= m_files.size())
        return;
    m_actual = index;
}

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
    m_txNum = text;
    m_txNumTag = tag;
}

ResultatTecla DeskEngine::teclaNum(QChar key)
{
    v().PassadaAutomatica = 1;
    v().EstatAcces = 1;
    if (key == QLatin1Char('*') || key == QLatin1Char('-')) {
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
    if (m_txNum.isEmpty())
        return;
    BuscarNum();
    m_ui->selectAllNum();
}

void DeskEngine::entrarNum()
{
    if (v().ExerciciModificat == 1 && m_franja.boto7)
        AcceptarExercici();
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
    if (!validarCaixaEnCurs())
        return;
    buscarNum(0);
}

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
        // 4-5. The row being left keeps its typed marks (or the scorer is told which were not
        // stored); then the bib asked for, and who holds it, are read.
        const QString demanat = m_txNum;
        const QString ordreDemanat = m_txNumTag;
        g([&] { desarFila(false, SiAcceptat::Avisar, true); });
        m_txNum = demanat;
        m_txNumTag = ordreDemanat;
        const int dorsal = m_txNum.toInt();
        if (!g([&] { carregarFiles(dorsal, &m_gimnasta); })) {
            m_files.clear();
            m_actual = -1;
            m_gimnasta = Identitat();
        }
        vincular();
        // 6. No exercise, or no judge: the participant is shown without the strip.
        if (m_files.isEmpty() || !m_entorn.jutges().comptats) {
            v().PrimeraVegada = 0;
            v().ExerciciModificat = 0;
            g([&] { PrepararFranjaNotes(); });
            if (m_hooks.reprendreTmFun)
                m_hooks.reprendreTmFun();
            emetre();
            m_profunditatBuscar = anterior;
            return;
        }
        // 7. The exercise in progress.
        m_entorn.setNumActual(m_files.first().num);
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
        const int columna = v().ColumnaAparellDemanada;
        if (columna >= 6 && columna <= 11) {
            for (int i = 0; i < m_files.size(); ++i)
                if (m_files.at(i).aparell == columna - 5) {
                    fila = i;
                    break;
                }
        } else if (m_txNumTag.isEmpty()) {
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
            v().EstatAcces = 1;
            m_franja.tagD0 = QStringLiteral("1");
            v().ExerciciModificat = 0;
            m_actual = -1;
            vincular();
            m_ui->processEvents();
            const QString mostrat = dorsalDeLbNom(m_franja.LbNom);
            if (profunditat < 3) {
                if (!mostrat.isEmpty() && m_txNum == mostrat) {
                    QVariant primer;
                    const QString condicio = condicioAparells();
                    // The first of the order, read from the table itself: an order index that
                    // lost entries while the file was open would pass over it.
                    if (!condicio.isEmpty())
                        g([&] {
                            primer = db().scalar(QStringLiteral("Select Num from Rot not indexed where ") + condicio +
                                                 QStringLiteral(" order by Ordrepas"));
                        });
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
        totalsDeLaFila();
        const FilaExercici &f = m_files.at(m_actual);
        // 13. The do-not-score button's look.
        m_franja.noPuntuar = f.noPuntuar;
        // 14.
        v().ExerciciModificat = 0;
        v().ColumnaAparellDemanada = 0;
        if (m_hooks.llistaAnarADorsal) {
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
            if (m_franja.franjaVisible && m_ui->finestraActiva()) {
                m_ui->processEvents();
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
        m_franja.boto7 = true;
        if (!terminal)
            m_franja.boto5 = m_franja.boto9 = true;
        if (m_hooks.reprendreTmFun)
            m_hooks.reprendreTmFun();
        emetre();
    } catch (const PasAcabat &a) {
        if (a.tancar && m_hooks.tancarFinestra)
            m_hooks.tancarFinestra();
        emetre();
    }
    m_profunditatBuscar = anterior;
}

}  // namespace scoring
