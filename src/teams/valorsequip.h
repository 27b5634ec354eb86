#pragma once

#include <QString>
#include <QVariant>

// Text forms of the team values. Team totals, team scores and team tie-break values are always
// written with a comma as the decimal separator, whatever the computer's locale, so that the
// conditions that compare with the literal zero "000,000" hold everywhere; every reader accepts a
// comma or a point. The counted marks themselves (EquipCor ... EquipMan) are copies of the marks
// and keep their point.
namespace teams {

// "000,000": at least three integer digits, a comma and three decimals; a sign in front of a
// negative value ("-001,500").
QString formatEquip(qint64 thousandths);
// "00,000": at least two integer digits ("27,350", "105,500"); used for a gymnast's counted sum by
// the whole-file team pass.
QString formatEquipCurt(qint64 thousandths);

// The numeric reading of a stored team value or mark, in thousandths: leading blanks, an optional
// sign, digits, then a comma or a point and decimals (beyond the third rounded half away from
// zero). Null, the empty text and a text without digits give 0.
qint64 llegirMilesimes(const QVariant &value);
qint64 llegirMilesimes(const QString &text);

// True when the value is Null or the empty text (a team column that holds no counted mark).
bool buit(const QVariant &value);

}  // namespace teams
