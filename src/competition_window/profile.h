#pragma once

#include <QString>

// The workstation profile as the competition window reads it: the keys of the settings section
// LlistatCompe (and Pantalla for the display clocks). A key stored as "" counts as missing.
namespace competition_window::profile {

inline const QString Section = QStringLiteral("LlistatCompe");

QString llegir(const QString &key);
void escriure(const QString &key, const QString &value);
bool present(const QString &key);
// The numeric value of a key (the number its text begins with; 0 when none).
double valor(const QString &key);
// A Boolean key stored as "1"/"0", "True"/"False" (or "-1"); the default when missing.
bool boolea(const QString &key, bool perDefecte);

// An "Ocultar..." key hides its commands when it holds text whose numeric value is 0 ("0",
// "False" or any text that does not begin with a number); a missing key never hides.
bool amaga(const QString &key);
// Apparatus n (1-6) is hidden on this workstation: its key (OcultarCorda ... OcultarMaces ...
// OcultarMans) is present and its numeric value is 0.
bool aparellOcult(int n);

// Widths of the participant list's columns 0-12, in twips.
QString clauAmplada(int column);   // "WNom", "WNum", "WCat", ... "WTot"
int ampladaMinima(int column);     // 1600, 380, 830, ...
int ampladaDisseny(int column);    // the width of the list's design (used when the key is missing)
// The width of a column from its key: missing -> WNom 3000, the others their design width;
// present -> its numeric value (0 when not a number) raised to the minimum.
int ampladaColumna(int column);

// Judge-box mode: 0 every box; 1 the first difficulty judge validates; 2 the boxes one by one.
int modeJurat();
// The kind of workstation on a local network: 0 alone, 1 competition control, 2 viewer,
// 3 apparatus terminal (any other stored whole number is returned as it is).
int terminalXarxa();
// The polling interval in milliseconds: ActualitzarIntervar seconds rounded up to whole seconds,
// 5 when missing, 0 or not positive.
int intervalXarxaMs();

// Writes the profile defaults the window relies on when they are missing: Ocultar "1",
// ControlTareas "True", Classificacions "False" (in that order).
void escriureValorsPerDefecte();

}  // namespace competition_window::profile
