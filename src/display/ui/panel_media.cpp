// The display's media layer: pictures and videos called up by key or by the competition window,
// the links a video follows when it ends, and the player's events.
#include <QCoreApplication>
#include <QComboBox>
#include <QFrame>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QSignalBlocker>

#include "common/pictures.h"
#include "common/state.h"
#include "display/tecles.h"
#include "display/ui/ajudapanel.h"
#include "display/ui/panel.h"
#include "display/ui/reproductor.h"
#include "store/storeerror.h"

namespace display::ui {

namespace st = common::state;

void Panel::BUSCARRECURS()
{
    std::optional<Recurs> r;
    if (m_rscreen.isOpen() && !TeclaRecurs.isNull()) {
        try {
            r = recursPerTecla(m_rscreen, TeclaRecurs);
        } catch (const store::StoreError &) {
        }
    }
    if (r && r->esCategoria()) {
        // A category jump: the ranking pages switch to the category; the layer shown stays.
        const int idx = CbCateg->findText(r->categoria(), Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (idx >= 0) {
            CbCateg->setCurrentIndex(idx);
            LbCate->setText(idx == 0 ? QString() : CbCateg->itemText(idx));
            LbCate->adjustSize();
        }
    } else if (r) {
        const QString fitxer = fitxerRecurs(r->direccio);
        if (!fitxer.isEmpty()) {
            EnllasPendent = r->enllas;
            mostrarRecurs(*r, fitxer);
        }
    }
    setFocus();
}

void Panel::BUSCARENLLAS()
{
    const Enllas e = llegirEnllas(EnllasPendent);
    switch (e.tipus) {
    case Enllas::Tipus::Cap: break;
    case Enllas::Tipus::Vista:
        EnllasPendent.clear();
        postarTecla(vk::F3 + e.vista - 1, false);
        break;
    case Enllas::Tipus::Res: EnllasPendent.clear(); break;
    case Enllas::Tipus::Recurs: {
        // A link naming a resource that is gone stays pending until another resource is shown.
        std::optional<Recurs> r;
        if (m_rscreen.isOpen()) {
            try {
                r = recursPerNom(m_rscreen, e.nom);
            } catch (const store::StoreError &) {
            }
        }
        const QString fitxer = r ? fitxerRecurs(r->direccio) : QString();
        if (!fitxer.isEmpty()) {
            EnllasPendent = r->enllas;
            mostrarRecurs(*r, fitxer);
        }
        break;
    }
    }
    setFocus();
}

void Panel::mostrarRecurs(const Recurs &r, const QString &fitxer)
{
    QImage imatge;
    if (!r.esVideo()) {
        imatge = QImage(fitxer);
        // A file that is not a picture leaves the display as it was.
        if (imatge.isNull())
            return;
    }
    aturarVideo();
    ImImatge->hide();
    ImImatge->clear();
    PcImatge->hide();
    PcImatge->clear();
    if (r.esVideo()) {
        OcultarNotes();
        mostrarCapa(Capa::Video);
        if (!m_reproductor) {
            m_reproductor = crearReproductor(PnVideo);
            connect(m_reproductor.get(), &Reproductor::estatCanviat, this, &Panel::estatReproductor);
            connect(m_reproductor.get(), &Reproductor::error, this, &Panel::errorReproductor);
        }
        m_videoEnCurs = true;
        m_teclaVideo = m_teclaPremuda;
        if (segonMonitor()) {
            if (hooksPanel().miniatura) {
                const QImage film = common::Pictures::image(QStringLiteral("Film.gif"));
                if (!film.isNull())
                    hooksPanel().miniatura(QPixmap::fromImage(film));
            }
            if (hooksPanel().habilitarCompeticio) {
                hooksPanel().habilitarCompeticio(false);
                m_competicioInhabilitada = true;
            }
        }
        m_reproductor->reproduir(fitxer);
        return;
    }
    const QPixmap pixmap = QPixmap::fromImage(imatge);
    if (!r.completa) {
        // At its own size, centred; a larger picture loses equal parts on each side.
        PcImatge->setPixmap(pixmap);
        PcImatge->resize(pixmap.size());
        PcImatge->move((width() - pixmap.width()) / 2, (height() - pixmap.height()) / 2);
        PcImatge->show();
    } else {
        ImImatge->setGeometry(rect());
        ImImatge->setPixmap(pixmap);
        ImImatge->show();
    }
    OcultarNotes();
    mostrarCapa(Capa::Video);
    if (segonMonitor())
        miniatura();
}

void Panel::estatReproductor(int estat)
{
    switch (estat) {
    case Reproductor::Indefinit:
    case Reproductor::Aturat:
    case Reproductor::Pausat:
        m_videoEnCurs = false;
        habilitarCompeticio();
        setFocus();
        break;
    case Reproductor::Reproduint:
        if (m_reproductor)
            m_reproductor->pantallaCompleta();
        break;
    case Reproductor::Acabat: {
        m_videoEnCurs = false;
        habilitarCompeticio();
        QPointer<Panel> viu(this);
        BUSCARENLLAS();
        if (viu && segonMonitor())
            miniatura();
        break;
    }
    default: break;
    }
}

void Panel::errorReproductor()
{
    // A video that cannot be played gives the desk back at once.
    m_videoEnCurs = false;
    habilitarCompeticio();
    if (m_reproductor) {
        const QSignalBlocker bloqueig(m_reproductor.get());
        m_reproductor->amagar();
    }
    setFocus();
}

void Panel::aturarVideo()
{
    if (m_reproductor) {
        const QSignalBlocker bloqueig(m_reproductor.get());
        m_reproductor->amagar();
    }
    if (m_videoEnCurs) {
        m_videoEnCurs = false;
        habilitarCompeticio();
    }
}

void Panel::habilitarCompeticio()
{
    if (!m_competicioInhabilitada)
        return;
    m_competicioInhabilitada = false;
    if (hooksPanel().habilitarCompeticio)
        hooksPanel().habilitarCompeticio(true);
}

// A key while a video plays reaches the player: Esc typed gives the desk back; any key released
// stops the video and is then handed to the display as a key of its own.
void Panel::teclaReproductor(QKeyEvent *e, bool alliberada)
{
    if (!alliberada) {
        if (e->key() != Qt::Key_Escape)
            return;
        habilitarCompeticio();
        setFocus();
        if (segonMonitor() && hooksPanel().focusCompeticio)
            hooksPanel().focusCompeticio();
        return;
    }
    if (m_reproductor)
        m_reproductor->aturar();
    // The player reports the stop; a player that does not still lets go of the desk.
    if (m_videoEnCurs)
        estatReproductor(Reproductor::Aturat);
    const int codi = codiTecla(e->key(), e->modifiers() & Qt::KeypadModifier);
    if ((codi >= vk::F1 && codi <= vk::F10) || codi == vk::F12)
        postarTecla(codi, false);
    else if (codi != 0)
        caracter(codi, false);
}

void Panel::mostrarAjuda()
{
    const bool notes = m_capa == Capa::Notes;
    const QColor fons = notes ? PnLocal->palette().color(QPalette::Window) : FrNotes->palette().color(QPalette::Window);
    AjudaPanel ajuda(this, notes, fons, st::Idioma);
    ajuda.exec();
}

}  // namespace display::ui
