#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace display::ui {

// The display's video player: what the display asks of a media engine. The program's player plays
// through Qt Multimedia; tests put a fake in its place (setFabricaReproductor).
class Reproductor : public QObject {
    Q_OBJECT
public:
    // Play states the display acts on.
    enum Estat { Indefinit = 0, Aturat = 1, Pausat = 2, Reproduint = 3, Acabat = 8 };

    using QObject::QObject;
    ~Reproductor() override = default;

    // Empties the playlist, queues the file at its head and plays it.
    virtual void reproduir(const QString &fitxer) = 0;
    virtual void aturar() = 0;
    // The video fills the display window.
    virtual void pantallaCompleta() = 0;
    // The video is hidden and the player gives up its file.
    virtual void amagar() = 0;

signals:
    void estatCanviat(int estat);
    // The file cannot be loaded or played (missing codec, unreadable media, ...).
    void error(const QString &text);
};

using FabricaReproductor = std::function<std::unique_ptr<Reproductor>(QWidget *pare)>;
// The player the display makes when it first plays a video; an empty factory puts the program's
// player back.
void setFabricaReproductor(FabricaReproductor f);
std::unique_ptr<Reproductor> crearReproductor(QWidget *pare);

}  // namespace display::ui
