/*
 * Plays the display's videos through QMediaPlayer and turns its playback and media states into the
 * single set that Reproductor signals. crearReproductor asks the factory held by fabrica() first
 * and builds this player when there is none. A started file stays out of sight until
 * pantallaCompleta is called, and amagar undoes both.
 */
#include <QAudioOutput>
#include <QMediaPlayer>
#include <QUrl>
#include <QVideoWidget>

#include "reproductor.h"

namespace display::ui {

namespace {

// Qt Multimedia's player with a video widget laid over the whole display window. The widget takes
// no focus: keys reach the display, which handles them as keys typed while a video plays.
class ReproductorMultimedia : public Reproductor {
public:
    explicit ReproductorMultimedia(QWidget *pare) : Reproductor(pare), m_pare(pare)
    {
        m_video = new QVideoWidget(pare);
        m_video->setObjectName(QStringLiteral("PcVideo"));
        m_video->setFocusPolicy(Qt::NoFocus);
        // Mouse events pass through to the display underneath.
        m_video->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_video->setGeometry(0, 0, 0, 0);
        m_video->hide();
        m_player.setAudioOutput(&m_audio);
        m_player.setVideoOutput(m_video);
        connect(&m_player, &QMediaPlayer::playbackStateChanged, this, [this](QMediaPlayer::PlaybackState s) {
            switch (s) {
            case QMediaPlayer::PlayingState: emit estatCanviat(Reproduint); break;
            case QMediaPlayer::PausedState: emit estatCanviat(Pausat); break;
            case QMediaPlayer::StoppedState:
                // The end of the media is told by its own state.
                if (m_player.mediaStatus() != QMediaPlayer::EndOfMedia)
                    emit estatCanviat(Aturat);
                break;
            }
        });
        // A bad file can show up both as InvalidMedia and through errorOccurred, so a listener may
        // get error twice for it.
        connect(&m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus s) {
            if (s == QMediaPlayer::EndOfMedia)
                emit estatCanviat(Acabat);
            else if (s == QMediaPlayer::InvalidMedia)
                emit error(m_player.errorString());
        });
        connect(&m_player, &QMediaPlayer::errorOccurred, this,
                [this](QMediaPlayer::Error, const QString &text) { emit error(text); });
    }

    ~ReproductorMultimedia() override
    {
        m_player.stop();
        // The widget is a child of the display window, not of this object, so it is deleted here
        // to go away with the player.
        delete m_video;
    }

    void reproduir(const QString &fitxer) override
    {
        // Stopping a file that is still playing signals Aturat before the new one signals
        // Reproduint.
        m_player.stop();
        m_player.setSource(QUrl::fromLocalFile(fitxer));
        m_player.play();
    }

    void aturar() override { m_player.stop(); }

    void pantallaCompleta() override
    {
        // The size is taken at this moment and does not follow later changes of the window; raise
        // puts the video above its siblings.
        m_video->setGeometry(m_pare->rect());
        m_video->show();
        m_video->raise();
    }

    void amagar() override
    {
        m_player.stop();
        // The empty source is what makes the player give up the file; stopping alone keeps it
        // loaded.
        m_player.setSource(QUrl());
        m_video->hide();
        m_video->setGeometry(0, 0, 0, 0);
    }

private:
    QWidget *m_pare;
    QVideoWidget *m_video = nullptr;
    QMediaPlayer m_player;
    QAudioOutput m_audio;
};

// One factory shared by the two functions below, created on first use.
FabricaReproductor &fabrica()
{
    static FabricaReproductor f;
    return f;
}

}  // namespace

void setFabricaReproductor(FabricaReproductor f)
{
    fabrica() = std::move(f);
}

std::unique_ptr<Reproductor> crearReproductor(QWidget *pare)
{
    // An empty std::function tests false. A factory set later affects only players made after it.
    if (fabrica())
        return fabrica()(pare);
    return std::make_unique<ReproductorMultimedia>(pare);
}

}  // namespace display::ui
