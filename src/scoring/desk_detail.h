#pragma once

// What the desk engine's source files share: the Rot column names, small conversions and the
// participant's row as the desk reads it.

#include <QString>
#include <QVariant>

#include "scoring/desk.h"

namespace scoring {

namespace detail {

// The Rot columns in the order of Camp.
inline const char *const NomsCamps[NumCamps] = {"D1",      "D2",      "D3",     "D4",     "E1",     "E2",    "E3",
                                                "E4",      "E5",      "E6",     "PANALL", "PANALT", "PANALO", "TEMPS",
                                                "TOTALD1", "TOTALD2", "TOTALD", "TOTALA", "TOTALE", "PANAL", "TOTAL"};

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

// The strip's exercise row as the file holds it: Control, NoPuntuar and every box of the strip.
struct DeskEngine::FilaFitxer {
    bool trobada = false;
    QVariant control;
    bool noPuntuar = false;
    // The strip's bib is no longer its participant's, or her exercise on the apparatus is gone:
    // nothing of the row under the bib is the strip's.
    bool mogut = false;
    QString valors[NumCamps];
    bool operator==(const FilaFitxer &o) const
    {
        if (trobada != o.trobada || mogut != o.mogut || control.isNull() != o.control.isNull() || control.toInt() != o.control.toInt() ||
            noPuntuar != o.noPuntuar)
            return false;
        for (int c = 0; c < NumCamps; ++c)
            if (valors[c] != o.valors[c])
                return false;
        return true;
    }
};

// The boxes the scorer types marks into (every other box is a total made from them).
inline constexpr int NumCampsDeNota = CampTEMPS + 1;

}  // namespace scoring
