#pragma once

#include <QString>

// Marks as text. Every mark, total and rank is stored as text with "." as the decimal point,
// whatever the system's decimal separator; the empty text is "no mark". Arithmetic is done on
// integer thousandths and rounding is half away from zero.
namespace common {

// Numeric reading of a mark text: the number at the start of the text with "." as the decimal
// separator; reading stops at the first character that cannot continue the number; 0 for an empty
// or non-numeric text.
double markValue(const QString &text);

// The largest whole part a mark text is read with: a text whose whole part is larger reads as
// this many units (far beyond any mark), so that no reading or sum of readings overflows.
constexpr qint64 MaxWholePart = Q_INT64_C(1000000000000);

// The same in integer thousandths: digits beyond the third decimal round half away from zero;
// the whole part is bounded by MaxWholePart.
qint64 markThousandths(const QString &text);

// num / den rounded half away from zero (den > 0).
qint64 roundDiv(qint64 num, qint64 den);

// A number of thousandths formatted with `decimals` decimals (0 to 3), rounded half away from
// zero, "." as the decimal point, the integer part padded with zeros to minIntegerDigits.
QString formatThousandths(qint64 thousandths, int decimals, int minIntegerDigits = 1);

// The point rule: the first "," of a text produced by number formatting becomes "."; a text
// without a comma is returned unchanged.
QString pointRule(const QString &text);

// True when a formatted result reads as zero in either spelling ("0.000", "0,000", "0").
bool isZeroText(const QString &text);

// A penalty as printed and shown: the stored text after a minus ("-0.30"); a penalty of zero is
// "0", never "-0"; no penalty stays empty.
QString penaltyText(const QString &stored);

// Text forms of the stored marks (all take thousandths):
// a judge's mark "08.500" (two integer digits, three decimals); zero is "0".
QString judgeMarkText(qint64 thousandths);
// D, artistry and execution totals "7.850"; zero is "0".
QString totalText(qint64 thousandths);
// D pair sub-totals: the three-decimal text less its last character ("3.425" -> "3.42"); zero is "0".
QString subTotalText(qint64 thousandths);
// Penalty total with two decimals ("0.30", "1.60"); the caller leaves it empty when no penalty box
// holds a value.
QString penaltyTotalText(qint64 thousandths);
// The all-around of gim.Total: seven characters, three integer positions padded with a blank
// (" 45.500", " 05.200", "123.450"); " 0" when the marks add up to zero.
QString allAroundText(qint64 thousandths);
// Time of an exercise "m:ss" from seconds ("1:30").
QString timeText(int seconds);
// Completion of a typed time: 1 character gets ":00", 2 characters "00", 3 characters "0"
// ("1" -> "1:00", "1:" -> "1:00", "1:3" -> "1:30"); other texts stay.
QString completeTimeText(const QString &typed);

// Result of ComprovarNota: the normalised text, and whether the value was refused as 100 or more
// (the caller then shows comprovarNotaMessage() and puts the focus back in the box).
struct NotaComprovada {
    QString text;
    bool tooLarge = false;
};

// Normalises a judge's mark into "00.000" form: "" stays "", a text reading 0 becomes "0", a value
// of 100 or more is refused (empty text), decimals beyond the third are dropped, never rounded.
// A "," is taken as the decimal point (as the mark boxes enter it), blanks around the text and
// anything after the number are dropped, and surplus leading zeros of the integer part go, so the
// result always has the judge's-mark form.
NotaComprovada ComprovarNota(const QString &NotaAComprovar);

// The final mark of an exercise from its value: "0" when zero or below, else the three-decimal text
// normalised by ComprovarNota ("05.000", "23.450"); tooLarge when 100 or more.
NotaComprovada finalMarkText(qint64 thousandths);

// Normalisation of a typed penalty: a leading "." gets a "0" in front; a value of 0, or of 10 or
// more, gives "" (the box is emptied and takes the focus back); otherwise a text of 3 characters
// gets "0" behind, a digit and a point "00", a single character ".00" ("0.3" -> "0.30",
// "1" -> "1.00"); other texts stay as typed. An empty text stays empty.
QString normalitzarPenalitzacio(const QString &typed);

// Title and text of the message shown when a mark of 100 or more is refused, in the current
// language (throws MissingText while no language is set).
QString comprovarNotaTitle(int language);
QString comprovarNotaMessage(int language);

}  // namespace common
