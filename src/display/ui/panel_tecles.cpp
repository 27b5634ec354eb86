// The public display's keys: the operator's keys and the characters typed on it, the ranking
// layer a function key shows and the countdown.
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QScopeGuard>

#include "common/pictures.h"
#include "common/state.h"
#include "display/recorregut.h"
#include "display/tecles.h"
#include "display/ui/graella.h"
#include "display/ui/panel.h"
#include "display/ui/panel_detail.h"

namespace display::ui {

namespace st = common::state;
using namespace panel_detail;

// Deals with what acts on the press: F11, the Control and Alt flags and typed characters. The
// notes, ranking and help keys wait for keyReleaseEvent. While a video runs, the whole event goes
// to teclaReproductor instead.
void Panel::keyPressEvent(QKeyEvent *e)
{
    if (m_videoEnCurs) {
        teclaReproductor(e, false);
        return;
    }
    m_teclaPremuda = e->key();
    // The guard clears the key on every way out, the early return for F11 included, so it does not
    // outlast this call.
    const auto fi = qScopeGuard([this] { m_teclaPremuda = 0; });
    const int codi = codiTecla(e->key(), e->modifiers() & Qt::KeypadModifier);
    if (codi == vk::F11) {
        OcultarNotes();
        mostrarCapa(Capa::Video);
        return;
    }
    if (codi == vk::Control)
        m_paginacioDemanada = true;
    if (codi == vk::Alt) {
        m_siMedaller = !m_siMedaller;
        CbCateg_Click();
    }
    int c = 0;
    // Ctrl with a letter becomes its control code by position: Ctrl+T gives 84 - 65 + 1 = 20.
    // Other keys give the first character of their text if it is below 256. 0 means there is
    // nothing to pass on.
    if ((e->modifiers() & Qt::ControlModifier) && e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z)
        c = e->key() - Qt::Key_A + 1;
    else if (!e->text().isEmpty() && e->text().at(0).unicode() < 256)
        c = e->text().at(0).unicode();
    if (c != 0)
        caracter(c, false);
}

void Panel::keyReleaseEvent(QKeyEvent *e)
{
    // A held key sends repeated releases. Without this test a held Esc would count as two and
    // close the panel.
    if (e->isAutoRepeat())
        return;
    if (m_videoEnCurs && m_teclaVideo != 0 && e->key() == m_teclaVideo) {
        // The key that started the video is let go: the video goes on.
        m_teclaVideo = 0;
        return;
    }
    if (m_videoEnCurs) {
        // Letting go of a modifier does not stop the video.
        if (e->key() != Qt::Key_Shift && e->key() != Qt::Key_Control && e->key() != Qt::Key_Alt &&
            e->key() != Qt::Key_Meta)
            teclaReproductor(e, true);
        return;
    }
    int k = codiTecla(e->key(), e->modifiers() & Qt::KeypadModifier);
    if (segonMonitor())
        k = filtreSegonMonitor(k, Tag);
    // Another key between two Esc releases disarms the first: Esc, Esc closes the panel, but Esc,
    // Control, Esc does not. The test comes before filtreTerminal, so a code changed there does
    // not affect it.
    if (k != vk::Esc) {
        m_escPremut = false;
        ImImatge->hide();
    }
    if (m_terminalPanel == 3)
        k = filtreTerminal(k, hooksPanel().seleccioOferta && hooksPanel().seleccioOferta(), m_ocults);
    switch (teclaAlliberada(k)) {
    case TeclaAlliberada::Esc:
        if (m_escPremut) {
            close();
            return;
        }
        m_escPremut = true;
        break;
    case TeclaAlliberada::Notes:
        mostrarCapa(Capa::Notes);
        TmAuto.stop();
        m_paginacioAutomatica = false;
        break;
    // The view is the code less 113, so code 116 gives view 3. capaRanquing reads
    // m_paginacioDemanada, so Control must still be down when this key comes up for automatic
    // paging to start.
    case TeclaAlliberada::Ranquing: capaRanquing(k - 113); break;
    case TeclaAlliberada::Ajuda: mostrarAjuda(); return;
    case TeclaAlliberada::Editor: obrirEditor(); break;
    case TeclaAlliberada::Cap: break;
    }
    if (k == vk::Control)
        m_paginacioDemanada = false;
    // A key can reach caracter twice, as text on the press and as its key code here; the flag
    // tells them apart. The Esc that closes and the help key have returned before this.
    if (k != 0)
        caracter(k, true);
}

void Panel::caracter(int c, bool alliberada)
{
    // With LbEnt[1] hidden the countdown's digits are off the screen, so the countdown is stopped
    // too. compteEnrere shows that label and capaRanquing hides it.
    if (c != vk::CtrlT && LbEnt[1]->isHidden() && hooksPanel().aturarCompteEnrere)
        hooksPanel().aturarCompteEnrere();
    m_marcarRegistre = false;
    m_modeCerca = 1;
    const AccioCaracter a = accioCaracter(c, m_capa, CbCateg->currentIndex() <= 0);
    switch (a.accio) {
    case Caracter::Crono: compteEnrere(); break;
    case Caracter::Digit:
        // Only a typed character goes into the number box; a released key's code does not.
        if (alliberada)
            break;
        // The number holds at most four characters and a fifth is dropped. Backspace on an empty
        // number changes nothing.
        if (c == vk::Retroces)
            TxNum.chop(1);
        else if (TxNum.size() < 4)
            TxNum += QChar(c);
        break;
    case Caracter::Mostrar:
        if (!TxNum.isEmpty())
            BtNum_Click();
        break;
    case Caracter::Seguent:
    case Caracter::Anterior:
        m_sentitPas = a.accio == Caracter::Seguent ? 3 : 2;
        PasarGimnastaOrdrePas();
        break;
    case Caracter::SeguentAparell:
        // The row wraps: with six rows, row 5 goes to (5 + 1) % 6 = 0. The test for no rows also
        // prevents a modulo by zero. m_modeCerca is 2 just for mirarAcces, whose result becomes
        // the row.
        if (!m_files.isEmpty()) {
            m_fila = (m_fila + 1) % m_files.size();
            st::OrdrePasActual = m_files[m_fila].ordrepas;
            m_modeCerca = 2;
            m_fila = mirarAcces(m_files, m_fila, m_modeCerca, m_ocults);
            m_modeCerca = 1;
            ACTUALITZARNOTES();
        }
        break;
    case Caracter::CommutarCategoria:
        m_mostrarCategoria = !m_mostrarCategoria;
        if (m_mostrarCategoria)
            regleCategoria();
        else
            LbCate->clear();
        break;
    case Caracter::PrimeraCategoria:
        // An entry that is already current runs CbCateg_Click directly; seleccionarCategoria is
        // kept for a real change. An empty box has index -1 and takes the second branch.
        if (CbCateg->currentIndex() == 0) {
            CbCateg_Click();
            LbCate->clear();
        } else if (CbCateg->currentIndex() == 1 || CbCateg->count() < 2) {
            CbCateg_Click();
        } else {
            seleccionarCategoria(1);
        }
        break;
    case Caracter::UltimaCategoria:
        // With five entries the last index is 4. In an empty box -1 equals 0 - 1, so CbCateg_Click
        // runs and no entry is selected.
        if (CbCateg->currentIndex() == 0) {
            CbCateg_Click();
            LbCate->clear();
        } else if (CbCateg->currentIndex() == CbCateg->count() - 1) {
            CbCateg_Click();
        } else {
            seleccionarCategoria(CbCateg->count() - 1);
        }
        break;
    case Caracter::Recurs:
        TeclaRecurs = a.lletra;
        BUSCARRECURS();
        break;
    case Caracter::CommutarConjunts:
        EsLlistatConjuntPanel = !EsLlistatConjuntPanel;
        ACTUALITZARLLISTATSCOMPETICIONS();
        PANELMEDALLER();
        break;
    case Caracter::PaginaAnterior: paginaAnterior(); break;
    case Caracter::PaginaSeguent: paginaSeguent(); break;
    case Caracter::Consumit: break;
    }
}

void Panel::capaRanquing(int vista)
{
    if (m_capa != Capa::Llistats)
        mostrarCapa(Capa::Llistats);
    OcultarNotes();
    LbEnt[0]->hide();
    LbEnt[1]->hide();
    for (QLabel *l : {TxCompe, LbCate, LbSub, LbRot})
        l->show();
    SgClas->show();
    // Control held starts the page timer. Without it, paging left running by an earlier layer is
    // stopped.
    if (m_paginacioDemanada) {
        TmAuto.start(m_intervalPaginacio);
        m_paginacioAutomatica = true;
        regleCategoria();
    } else {
        TmAuto.stop();
        m_paginacioAutomatica = false;
    }
    m_vista = vista;
    TbClas_ButtonClick();
}

void Panel::compteEnrere()
{
    if (m_capa != Capa::Crono)
        mostrarCapa(Capa::Crono);
    OcultarNotes();
    ImCrono->clear();
    int aparell = 0;
    // With some apparatus hidden, the highest one not hidden wins: if 1, 2 and 5 remain, the
    // picture is that of 5. Otherwise views 3 to 8 give apparatus 1 to 6, so view 4 gives 2. 0
    // means no picture.
    if (algunOcult(m_ocults)) {
        for (int a = 1; a <= 6; ++a)
            if (!m_ocults[a])
                aparell = a;
    } else if (m_vista >= 3 && m_vista <= 8) {
        aparell = m_vista - 2;
    }
    if (aparell) {
        posarImatge(ImCrono, common::Pictures::apparatus(aparell));
        ImCrono->show();
    } else {
        ImCrono->hide();
    }
    TmAuto.stop();
    m_paginacioAutomatica = false;
    const int temps = hooksPanel().tempsCrono ? hooksPanel().tempsCrono() : 30;
    for (QLabel *l : LbEnt) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, color(ColorCrono));
        l->setPalette(p);
    }
    const DigitsCrono d = digitsCrono(QString::number(temps));
    // Two digits stand side by side, while a single one goes in LbEnt[1], moved back by half the
    // width of LbEnt[0]. With LbEnt[0] at x 100 and 200 wide, LbEnt[1] starts at 300 for two
    // digits and at 200 for one.
    if (!d.unDigit) {
        LbEnt[0]->setText(d.primer);
        LbEnt[1]->setText(d.segon);
        LbEnt[1]->move(LbEnt[0]->x() + LbEnt[0]->width(), LbEnt[1]->y());
        LbEnt[0]->show();
    } else {
        LbEnt[1]->move(LbEnt[0]->x() + LbEnt[0]->width() / 2, LbEnt[1]->y());
        LbEnt[0]->clear();
        LbEnt[0]->hide();
        LbEnt[1]->setText(d.segon);
    }
    LbEnt[1]->show();
    if (hooksPanel().iniciarCompteEnrere)
        hooksPanel().iniciarCompteEnrere();
    setFocus();
}
}  // namespace display::ui
