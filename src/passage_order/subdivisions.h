#pragma once

#include <QString>

// The names of the subdivisions as the organiser shows and reads them back: the header row of a
// subdivision reads its upper-cased ordinal, a blank and the upper-cased word "Subdivisió"
// ("PRIMERA SUBDIVISIÓ"); the subdivision list offers "  1ª Subdivisió" ... "20ª Subdivisió", the
// two leading blanks keeping the sorted list in numeric order. Every ordinal is one word in each
// language, so a header's subdivision is the text before its first blank.
namespace passage_order {

constexpr int MaxSubdivisions = 20;

// The ordinal of subdivision n (1-20) in a language ("Primera" ... "Vintena"); "" outside 1-20.
QString ordinal(int n, int idioma);
// The text of the header row of subdivision n.
QString textCapcalera(int n, int idioma);
// The subdivision named by a header's text: the ordinal before its first blank, compared with the
// upper-cased ordinals; 0 when none matches.
int subdivisioDeCapcalera(const QString &text, int idioma);
// True when a row's name column reads as a header: the text after its first blank is the
// upper-cased word "Subdivisió".
bool esTextCapcalera(const QString &text, int idioma);
// The entry of subdivision n in the subdivision list.
QString entradaSubdivisio(int n, int idioma);
// The subdivision of a list entry: the number in its first three characters (0 when none).
int subdivisioDEntrada(const QString &entrada);

}  // namespace passage_order
