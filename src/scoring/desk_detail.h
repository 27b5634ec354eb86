#pragma once

// What the desk engine's source files share: the Rot and gim column names, small conversions and
// the private records of DeskEngine that more than one of its files reads.

#include <QHash>
#include <QPair>
#include <QString>
#include <QVariant>

#include "scoring/desk.h"

namespace scoring {

namespace detail {

// The Rot columns in the order of Camp.
inline const char *const NomsCamps[NumCamps] = {"D1",      "D2",      "D3",     "D4",     "E1",     "E2",    "E3",
                                                "E4",      "E5",      "E6",     "PANALL", "PANALT", "PANALO", "TEMPS",
                                                "TOTALD1", "TOTALD2", "TOTALD", "TOTALA", "TOTALE", "PANAL", "TOTAL"};

// The gim columns of apparatus 1-6.
inline const char *const ColumnesGim[6] = {"Corda", "Aro", "Pilota", "Masses", "Cinta", "Mans"};

inline QVariant nullSiBuit(const QString &t)
{
    return t.isEmpty() ? QVariant() : QVariant(t);
}

// The bib at the start of the name label ("23   SURNAME, Name" -> "23"); "" when it holds none.
inline QString dorsalDeLbNom(const QString &lbNom)
{
    const int blank = lbNom.indexOf(QLatin1Char(' '));
    const QString first = blank < 0 ? lbNom : lbNom.left(blank);
    bool ok = false;
    first.toInt(&ok);
    return ok ? first : QString();
}

// Bits of the three network timers in the mask the hooks exchange.
inline constexpr int CapTemporitzador = 0;

}  // namespace detail

// The exercises of Rot still to accept, the highest subdivision and, per subdivision, its
// exercises and those still to accept, as read on one connection at one data version of the file.
struct DeskEngine::ResumRot {
    bool valid = false;
    const void *connexio = nullptr;
    QString fitxer;
    qint64 versio = 0;
    qint64 pendents = 0;
    int darrera = 0;
    QHash<int, QPair<qint64, qint64>> perSubdivisio;  // subdivision -> (exercises, still to accept)
};

// The participant's gim row as the desk reads it.
struct DeskEngine::FilaGim {
    bool trobada = false;
    int dorsal = 0;
    QString cognoms;
    QVariant categoria;
    bool conjunt = false;
    QString notes[6];
    QString total;
};

}  // namespace scoring
