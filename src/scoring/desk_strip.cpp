// The marks strip: its boxes, the gymnast shown, the apparatus picture and the list column it follows.
#include "scoring/desk.h"

#include "scoring/desk_detail.h"
#include "store/groupapparatus.h"

namespace scoring {

using namespace detail;

// ---- The strip -------------------------------------------------------------------------------

void DeskEngine::MostrarCasellesNotes()
{
    setFranjaVisible(true);
    const int a = aparellActual();
    // Apparatus 1 to 6 sit in list columns 6 to 11, hence a + 5. The column is set only when it
    // differs, so a list already standing there is not moved again.
    if (a >= 1 && a <= 6 && m_hooks.llistaColumna && m_hooks.llistaSetColumna && m_hooks.llistaColumna() != a + 5)
        m_hooks.llistaSetColumna(a + 5);
    // Comes after the strip is made visible, because the picture lookup takes the desk's apparatus
    // or the list's column according to that visibility.
    BuscarImatgeImApa();
    const RecompteJutges jutges = m_entorn.jutges();
    m_franja.disposicio = disposicioCaixes(m_franja.disposicio, v().ModeJurat, jutges.numD(a), jutges.numE(a), v().Caixa);
    if (m_franja.franjaVisible)
        SituarColumnaAparell();
    v().ExerciciModificat = 0;
    emetre();
}

// Picks a list column d first, then lets it decide both the picture and the mark shown: 6 to 11
// mean an apparatus, anything else the all-around total.
void DeskEngine::MostrarGimnastaActual()
{
    int d = 0;
    const int a = aparellActual();
    // State 4 is left by MirarSiUsuariTeAccesAparell when it finds no exercise to stand on.
    // Columns are tried in the order given, as apparatus 4, 5, 6, 1 and 2; column 8 is what
    // remains when those five are hidden.
    if (v().EstatAcces == 4) {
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
        // With the strip hidden the list's own column rules. A missing hook or a negative column
        // falls back to the desk's apparatus, and to 0 when that is out of range.
        const int columna = m_hooks.llistaColumna ? m_hooks.llistaColumna() : -1;
        d = columna >= 0 ? columna : (a >= 1 && a <= 6 ? 5 + a : 0);
    }
    if (d >= 6 && d <= 11)
        BuscarImatgeImApa();
    else
        m_franja.imatge = ImatgeAparell();
    const int dorsal = !m_files.isEmpty() ? m_files.first().num : m_txNum.toInt();
    const FilaGim fg = llegirFilaGim(dorsal);
    if (fg.trobada) {
        m_franja.LbNom = QString::number(fg.dorsal) + QStringLiteral("   ") + fg.cognoms;
        QString punts = d >= 6 && d <= 11 ? fg.notes[d - 6] : fg.total;
        // A leading zero is dropped for display only, so "09.500" reads "9.500". The length test
        // keeps a lone "0" from becoming blank.
        if (punts.size() > 1) {
            if (punts.startsWith(QLatin1Char('0')))
                punts.remove(0, 1);
            else if (punts.startsWith(QLatin1String(" 0")))
                punts.remove(0, 2);
        }
        m_franja.LbPunts = punts;
    } else {
        // LbNom keeps its earlier text here; PrepararFranjaNotes can read the bib shown back from
        // it.
        m_franja.LbPunts.clear();
    }
    emetre();
}

// Builds the picture in a local and assigns it whole at the end, so a failed read still replaces
// the former picture. It also hands the object counts of a group's exercise to the environment.
void DeskEngine::BuscarImatgeImApa()
{
    int a = 0;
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
        // The slots are indexed by apparatus, so anything but six of them, including the empty
        // list a failed read leaves, gives the plain picture.
        if (apar.size() == 6) {
            const store::GroupSlot &slot = apar.at(a - 1);
            if (slot.second == 0) {
                m_entorn.setObjectesConjunt(slot.objects, QString());
                im.lbApa2 = slot.objects;
                im.deu = slot.objects == QLatin1String("10");
            } else {
                // With two apparatus the second one takes the main picture and the column's own
                // moves to aparell2: column apparatus 3 with second 5 gives aparell 5 and aparell2
                // 3.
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

void DeskEngine::PrepararFranjaNotes()
{
    const int dorsal = m_txNum.toInt();
    const FilaGim fg = llegirFilaGim(dorsal);
    if (!fg.trobada) {
        avis(missatge(244), missatge(242) + QLatin1Char(' ') + m_txNum + QLatin1Char(' ') + missatge(243));
        const QString mostrat = dorsalDeLbNom(m_franja.LbNom);
        // An unknown bib puts the desk back on the one the strip shows. The comparison and the
        // depth limit of 3 stop the lookup from calling itself endlessly when that bib is not
        // found either.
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
        m_franja.boto5 = m_franja.boto7 = m_franja.boto9 = false;
        v().ExerciciModificat = 0;
        if (pos >= 0)
            m_entorn.setPosicioLlista(pos);
        // State 1 is used up here. The list goes to the first empty cell from column 6 to the
        // total in 12: with only the first two marks filled it stands on column 8, and with none
        // empty on 6.
        if (v().EstatAcces == 1) {
            v().EstatAcces = 0;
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

// Decides whether the list column or the keyboard focus moves after the strip is laid out;
// EstatFocus carries that decision from one call to the next.
void DeskEngine::SituarColumnaAparell()
{
    m_ui->processEvents();
    if (m_hooks.llistaMaximitzada && m_hooks.llistaMaximitzada()) {
        const int a = aparellActual();
        if (m_hooks.llistaSetColumna)
            m_hooks.llistaSetColumna(a >= 1 && a <= 6 ? 5 + a : 6);
        return;
    }
    if (v().PrimeraVegada == 1) {
        v().EstatFocus = 0;
        v().PrimeraVegada = 0;
    }
    // State 1 lets one call pass untouched and becomes 2; the next call moves the list to the
    // column TbAparells_ButtonClick asked for and returns to 0. State 3 is cleared and goes on to
    // the focus below.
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
    // The tag works once: it sends the focus to the number box instead of the first D box, and is
    // reset so that the next call goes to D.
    if (m_franja.tagD0 == QLatin1String("1")) {
        m_franja.tagD0 = QStringLiteral("0");
        if (m_ui->numVisible())
            focus({Caixa::Num, 0});
        return;
    }
    if (m_ui->finestraActiva())
        focus({Caixa::D, 0});
}

}  // namespace scoring
