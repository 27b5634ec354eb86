#pragma once

#include <QString>
#include <QStringList>

#include "shell/repair.h"
#include "store/upgrade.h"

// Notices of the opening of a file that the message table has no text for, in the current
// language.
namespace shell {

// What a repaired copy could not recover, table by table, and the question whether it may replace
// the damaged file, which is kept as backup.
QString textPerduesReparacio(const ResultatReparacio &r, const QString &backup);

// What finishing a stopped repair left, and where each file is.
QString textRecuperacioReparacio(const RecuperacioReparacio &r);

// A file made by a newer version of the program (versio above the program's versioPrograma, or
// columns the program does not know), which is not opened so that nothing in it changes.
QString textVersioPosterior(const QString &path, qint64 versio, int versioPrograma, const QStringList &columnes);

// One of the program's own databases refused at start: newer than the program's (versio above
// versioPrograma), or damaged (versio below 0, with its cause). Its upgrade wrote nothing in it.
QString textVersioRefusadaInici(const QString &path, qint64 versio, int versioPrograma,
                                const QString &causa = QString());
// Several of them found damaged at the same start (paths), with their cause: one notice naming
// each.
QString textFitxersDanyatsInici(const QStringList &paths, const QString &causa);

// A file the check finds damaged: the damaged-file message and what is wrong in it.
QString textFitxerDanyat(const store::FitxerDanyat &e);

// A file shipped with the program found damaged (store::FitxerInstallacioDanyat), which the
// step on `afectat` needed: named, with what is wrong in it and that the program must be installed
// again; the step was not done and nothing in `afectat` was changed. obert: `afectat` is a file
// being opened (not opened), else one of the program's own files at start (not brought up to date).
QString textFitxerInstallacioDanyat(const store::FitxerInstallacioDanyat &e, const QString &afectat, bool obert);

// The program's unique indexes the open could not make because rows of the file share their
// values: each with its table, its columns and the values held twice, for the user to mend.
QString textIndexosRefusats(const QVector<store::IndexUnicRefusat> &refusats);

// The schema upgrade of a file stopped; the file was left as it was.
QString textActualitzacioFallida(const QString &path, int numero, const QString &descripcio);

}  // namespace shell
