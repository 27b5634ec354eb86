#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <exception>

#include "store/storeerror.h"

// The version ladders that bring database files made by earlier schemas up to the current one.
// Each step adds the columns its version introduced, writes its defaults and raises the stored
// version by one. A column that already exists is skipped, so a file whose step was cut short by
// an older program can pass the step again. The ladder of a competition or query file runs in one
// transaction: when a step fails the file is left as it was. (The ladders of General.mdb and
// format.mdb run a transaction per step; the steps completed keep their versions when a later one
// fails.) A file at the current version is not written; a file of a newer version is refused.
namespace store {

constexpr int VersioCompeticio = 20;  // competition files (Dades.Versio)
constexpr int VersioConsulta = 2;     // query files (Dades.Versio)
constexpr int VersioGeneral = 5;      // General.mdb (El Meu Equip.Versio)
constexpr int VersioFormat = 8;       // format.mdb (Versio.Versio)

// A file made by a newer version of the program: it is never written.
class VersioPosterior : public StoreError {
public:
    VersioPosterior(const QString &path, qint64 versio, int versioPrograma);
    QString path() const { return m_path; }
    qint64 versio() const { return m_versio; }
    int versioPrograma() const { return m_versioPrograma; }

private:
    QString m_path;
    qint64 m_versio;
    int m_versioPrograma;
};

// A file whose stored version is no version at all (a text, a fraction, a negative number, one
// too large for any count): the file is damaged, and it is never written.
class VersioDanyada : public StoreError {
public:
    VersioDanyada(const QString &path, const QString &valor);
    QString path() const { return m_path; }

private:
    QString m_path;
};

// Every stored version is read through these two. versioEmmagatzemada: the version a file stores,
// as read from its version column (not Null): a whole number from 0 up, else VersioDanyada.
// versioComprovada: the same, and VersioPosterior when it is above versioPrograma.
qint64 versioEmmagatzemada(const QVariant &valor, const QString &path);
int versioComprovada(const QVariant &valor, const QString &path, int versioPrograma);

// What ActualitzarVersio upgrades.
struct OpcionsActualitzacio {
    QString fitxer;             // the open file; "" when none is open
    bool consulta = false;      // the open file is a query file
    QString connect;            // the ";pwd=" text of the program's own databases
    QString connectCompeticio;  // and of competition and query files
    int idioma = 0;             // the language of the stock formats (NewFor<idioma>.mdb)
    QString identificadorInstallacio;  // begins the Id_Compe an old competition file receives
};

// With no file open, General.mdb and then format.mdb in the program folder (format.mdb only when
// General.mdb's ladder completed); otherwise the open file, as a query file or as a competition
// file. Shows no message; returns false when a ladder stopped on a failure, which `fallada` then
// holds when given (a VersioPosterior or VersioDanyada for a file refused for its version).
bool ActualitzarVersio(const OpcionsActualitzacio &opcions, std::exception_ptr *fallada = nullptr);

// The ladders of one file, for an explicit path. Each returns the version the file holds at the
// end and throws (StoreError, or MissingText for a text of the message table) on the failure that
// ended the run; each throws VersioPosterior for a file of a newer version and VersioDanyada for
// one whose version is no version, before anything is written. connect is the ";pwd=" text the
// file is opened with.
//
// A file without its version (no Dades.Versio column, no El Meu Equip.Versio column, no Versio
// table in format.mdb) gets it, at 0, and passes every step: columns it already has are skipped.
// identificadorInstallacio begins the Id_Compe that step 10 -> 11 gives the file.
int ActualitzarVersioCompeticio(const QString &path, const QString &connect = QString(),
                                const QString &identificadorInstallacio = QString());
int ActualitzarVersioConsulta(const QString &path, const QString &connect = QString());
// newGener: the file of stock federations imported by step 2 -> 3.
int ActualitzarVersioGeneral(const QString &path, const QString &newGener, const QString &connect = QString());
// stockSet: the stock formats of the language idioma (NewFor<idioma>.mdb); idioma also gives the
// texts of the page items that step 4 -> 5 removes from the formats. Step 2 -> 3 replaces the file
// by the stock set, keeping the user's formats (Id 10 and above): the new file is built beside the
// old one and takes its place only when complete. That step ends the run.
int ActualitzarVersioFormat(const QString &path, const QString &stockSet, int idioma,
                            const QString &connect = QString());

// The identity a competition receives at the federation web service: the installation identifier,
// a blank, the date in the system's short date format, a blank and the time in the system's time
// format.
QString identitatCompeticio(const QString &identificadorInstallacio,
                            const QDateTime &when = QDateTime::currentDateTime());

}  // namespace store
