/*
 * Polls a competition file for exercises whose Control has become 1, opening it only when its
 * modification time differs from m_marca. crear fills the queue and sets the mark; until it has
 * found something pending, tick does nothing. A tick hands out at most one exercise and removes it
 * from the queue, while m_voltes counts the fruitless reads that must pass before the mark settles
 * on a real time again.
 */
#include "sondeig.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QPair>
#include <cmath>
#include <limits>

#include "common/settings.h"
#include "store/database.h"

namespace display {

const QString Sondeig::SegueixRotant = QStringLiteral("Segueix Rotant");

int rolTerminal(const QString &terminal)
{
    const int rol = int(common::Settings::leadingNumber(terminal));
    return rol == 0 ? 1 : rol;
}

ConfigSondeig configuracioSondeig(const QString &actualitzar, const QString &terminal, const QString &interval,
                                  bool pestanyaPanel)
{
    ConfigSondeig c;
    if (common::Settings::leadingNumber(actualitzar) != 1)
        return c;
    // Set before the interval is judged, so the role is reported even when the result is no
    // polling.
    c.terminalPanel = rolTerminal(terminal);
    double segons = common::Settings::leadingNumber(interval);
    if (segons == 0)
        segons = 5;
    // A number that does not fit a 32-bit integer gives no ticks.
    if (!std::isfinite(segons) || std::abs(segons) > double(std::numeric_limits<qint32>::max()))
        return c;
    if (c.terminalPanel == 3 || pestanyaPanel)
        return c;
    // Rounding to whole seconds comes first: 2.6 gives 3000 ms, 0.4 gives 0 and so no polling, and
    // 66 gives 66000, which is refused.
    const double ms = std::round(segons) * 1000;
    // The timer takes at most 65,535 ms; a longer (or negative) interval cannot be set.
    if (ms <= 0 || ms > 65535)
        return c;
    c.intervalMs = int(ms);
    return c;
}

Sondeig::Sondeig(HoraFitxer horaFitxer) : m_horaFitxer(std::move(horaFitxer)) {}

QString Sondeig::horaModificacio(const QString &cami)
{
    QFileInfo info(cami);
    // QFileInfo may otherwise answer from remembered data, and a change made on another computer
    // would go unnoticed.
    info.setCaching(false);
    info.refresh();
    if (!info.exists())
        return QString();
    return info.lastModified().toUTC().toString(Qt::ISODateWithMs);
}

QString Sondeig::hora(const QString &cami) const
{
    return m_horaFitxer ? m_horaFitxer(cami) : horaModificacio(cami);
}

void Sondeig::buidar()
{
    m_cua.clear();
}

void Sondeig::crear(const QString &cami)
{
    buidar();
    QList<QVariantList> files;
    try {
        ++m_obertures;
        store::Database db = store::Database::openReadOnly(cami);
        files = db.rows(QStringLiteral("Select Num, Aparell from Rot not indexed where Control = 0 and Aparell < 7 order by ordrepas"));
    } catch (const store::StoreError &) {
    }
    // A file that cannot be read ends here too. The empty mark keeps tick idle until crear is
    // called again.
    if (files.isEmpty()) {
        m_marca.clear();
        return;
    }
    m_marca = hora(cami);
    m_voltes = 0;
    for (const QVariantList &f : files)
        m_cua << ExerciciPendent{f.value(0).toInt(), f.value(1).toInt()};
}

std::optional<ExerciciPendent> Sondeig::tick(const QString &cami)
{
    if (m_marca.isEmpty() || m_marca == hora(cami))
        return std::nullopt;
    QList<QVariantList> files;
    try {
        ++m_obertures;
        store::Database db = store::Database::openReadOnly(cami);
        files = db.rows(QStringLiteral("Select Num, Aparell, Control from Rot not indexed order by ordrepas"));
    } catch (const store::StoreError &) {
    }
    // The mark is left as it was, so a failed read is tried again on the next tick.
    if (files.isEmpty() || m_cua.isEmpty())
        return std::nullopt;
    const QString t = hora(cami);
    // The first row of each exercise in order of passage decides.
    QHash<QPair<int, int>, int> control;
    for (const QVariantList &f : files) {
        const QPair<int, int> clau(f.value(0).toInt(), f.value(1).toInt());
        if (!control.contains(clau))
            control.insert(clau, f.value(2).toInt());
    }
    for (int i = 0; i < m_cua.size(); ++i) {
        const ExerciciPendent e = m_cua[i];
        // An exercise no longer in the table counts as 0 and stays in the queue.
        if (control.value(qMakePair(e.num, e.aparell), 0) != 1)
            continue;
        // The mark is not updated on a hit, so the next tick reads the file again: three exercises
        // accepted together come out over three ticks.
        m_cua.removeAt(i);
        m_voltes = 0;
        return e;
    }
    // Eleven fruitless reads in a row keep the marker that matches no file time. From the twelfth,
    // the mark settles on t if the file time still equals the one taken just after the read;
    // otherwise the watch goes on.
    if (m_voltes <= 10) {
        ++m_voltes;
        m_marca = SegueixRotant;
    } else if (hora(cami) == t) {
        m_marca = t;
        m_voltes = 0;
    } else {
        ++m_voltes;
        m_marca = SegueixRotant;
    }
    return std::nullopt;
}

}  // namespace display
