#pragma once

#include <QString>
#include <QVector>
#include <functional>
#include <optional>

// The display terminal's watch over a shared competition file: the exercises not yet accepted when
// the display loaded, the file's modification time as a change marker, and one poll per tick that
// finds the first of them accepted meanwhile on another computer. The file is only ever opened
// read-only.
namespace display {

struct ExerciciPendent {
    int num = 0;
    int aparell = 0;
    bool operator==(const ExerciciPendent &o) const { return num == o.num && aparell == o.aparell; }
};

// Whether and how often the display polls, from the workstation settings (section LlistatCompe):
// Actualitzar, Terminal and ActualitzarIntervar as stored, and whether the competition window shows
// its display tab.
struct ConfigSondeig {
    int terminalPanel = 0;   // 0 when network refresh is off
    int intervalMs = 0;      // 0: no polling
};
ConfigSondeig configuracioSondeig(const QString &actualitzar, const QString &terminal, const QString &interval,
                                  bool pestanyaPanel);
// The terminal role as the settings give it while refresh is on (0 or empty counts as 1).
int rolTerminal(const QString &terminal);

class Sondeig {
public:
    // The marker that keeps the poll looking at every tick.
    static const QString SegueixRotant;

    // horaFitxer gives the file's modification time as text (the program reads it without any
    // cache); tests give a fake.
    using HoraFitxer = std::function<QString(const QString &cami)>;
    explicit Sondeig(HoraFitxer horaFitxer = {});

    // The file's modification time, read afresh from the file system.
    static QString horaModificacio(const QString &cami);

    // Takes the queue of exercises not yet accepted (in order of passage) and the marker.
    void crear(const QString &cami);
    // One poll: the first queued exercise accepted meanwhile, which leaves the queue; one per tick.
    std::optional<ExerciciPendent> tick(const QString &cami);
    void buidar();

    const QVector<ExerciciPendent> &cua() const { return m_cua; }
    QString marca() const { return m_marca; }
    int voltesSenseCanvi() const { return m_voltes; }
    // How many times the file has been opened (the idle state never opens it).
    int obertures() const { return m_obertures; }

private:
    QString hora(const QString &cami) const;

    HoraFitxer m_horaFitxer;
    QVector<ExerciciPendent> m_cua;
    QString m_marca;
    int m_voltes = 0;
    int m_obertures = 0;
};

}  // namespace display
