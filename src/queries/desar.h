#pragma once

#include <QString>
#include <QVariant>
#include <QVector>

#include "common/replacefile.h"
#include "queries/opcions.h"

// Saving a built query: the checks on the file chosen, the copy of the working file and the
// options written into the saved file.
namespace queries {

// What the file chosen for the save is.
enum class Desti {
    Lliure,            // no file of that name: the save goes on
    Reservat,          // one of the program's own names
    Competicio,        // a competition, or a file that cannot be opened as a database
    Consulta,          // a query of this program: asked before it is replaced
    AltraConsulta,     // a query of a sister discipline or a file of any other kind
};
struct ComprovacioDesti {
    Desti desti = Desti::Lliure;
    QString model;  // Dades.Model of an existing file
};
ComprovacioDesti comprovarDesti(const QString &path, const QString &connect);

struct ResultatDesar {
    QString titol;                  // the query's title: file name less ".mdb", in upper case
    QVector<CompeticioDesada> competicions;
};

// Saves the working file as the target with the options, the title and the logo written in; the
// target is replaced only by the complete saved query, and the working file is deleted only once
// that is in place. Throws store::StoreError 53 when there is no working file, 3051 when the
// target cannot be written, and the database errors of the writing; after any of them the working
// file and the target are as they were. When the saved query could not be written (3051, or a
// database error of the file itself: a full disk, a read-only or locked file), `causa` gets why.
ResultatDesar desarConsulta(const QString &temp, const QString &desti, const QString &connect,
                            const OpcionsConsulta &opcions, const QVariant &logo,
                            common::ReplaceFailure *causa = nullptr);

// The title a query saved in path takes.
QString titolConsulta(const QString &path);

}  // namespace queries
