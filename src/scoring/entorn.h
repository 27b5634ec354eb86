#pragma once

#include <QString>
#include <functional>

#include "scoring/jutges.h"
#include "scoring/ranquired.h"
#include "scoring/totals.h"

namespace store {
class Database;
}

namespace scoring {

// The options of the open competition that the desk works with (from its Dades row) and the
// network judging switch of the program.
struct Opcions {
    OpcionsTotals totals;             // maximum marks and deductions (NotaMaximaD, NotaMaximaE, NotaEDeduccio)
    bool selNotesIndividual = false;  // the all-around counts the best numNotesIndividual marks
    int numNotesIndividual = 0;
    bool perCategoria = false;        // places within each category (RanquinCat)
    bool desempat = false;            // tie-break rounds (Desempat)
    bool xarxaMobil = false;          // marks come from the judges' mobile terminals
};

// Where the desk finds the competition file, the options and the judge counts it works with, and
// where it leaves what the rest of the program reads after it: the exercise in progress, the
// list position, the results-changed flag and the object counts of a group's exercise. The
// window side answers from and writes back to the program-wide state; EntornFix answers with
// fixed values (tests, benchmarks).
class DeskEntorn {
public:
    virtual ~DeskEntorn() = default;

    // The open competition file. Throws store::StoreError when it cannot be opened.
    virtual store::Database &baseDades() = 0;
    virtual Opcions opcions() const = 0;
    virtual RecompteJutges jutges() const = 0;
    // The language of the texts the desk shows (1 Catalan, 2 Spanish, 3 English, 4 Portuguese).
    virtual int idioma() const = 0;
    // Runs one tie-break round the re-ranking handed over, after the acceptance committed.
    virtual void desempatar(const Desempat &d) = 0;

    virtual void setNumActual(int num) = 0;                   // NumActual
    virtual void setOrdrePasActual(int ordre) = 0;            // OrdrePasActual
    virtual void setPosicioLlista(int posicio) = 0;           // PosicioLlistaGim
    virtual void setResultatsCanviats(int valor) = 0;         // ResultatsCanviats
    // ObjectesConjunt and SegonAparellConjunt ("" when the exercise has no second apparatus).
    virtual void setObjectesConjunt(const QString &objectes, const QString &segon) = 0;
};

// A desk environment of fixed values on a file already open; what the desk leaves is kept in the
// public members.
class EntornFix : public DeskEntorn {
public:
    explicit EntornFix(store::Database &db, const Opcions &o = Opcions(), const RecompteJutges &j = RecompteJutges())
        : opcionsFixes(o), jutgesFixos(j), m_db(db)
    {
    }

    store::Database &baseDades() override { return m_db; }
    Opcions opcions() const override { return opcionsFixes; }
    RecompteJutges jutges() const override { return jutgesFixos; }
    int idioma() const override { return idiomaFix; }
    void desempatar(const Desempat &d) override
    {
        desempats.append(d);
        if (desempatador)
            desempatador(m_db, d);
    }
    void setNumActual(int num) override { numActual = num; }
    void setOrdrePasActual(int ordre) override { ordrePasActual = ordre; }
    void setPosicioLlista(int posicio) override { posicioLlista = posicio; }
    void setResultatsCanviats(int valor) override { resultatsCanviats = valor; }
    void setObjectesConjunt(const QString &objectes, const QString &segon) override
    {
        objectesConjunt = objectes;
        segonAparellConjunt = segon;
    }

    Opcions opcionsFixes;
    RecompteJutges jutgesFixos;
    int idiomaFix = 1;
    // Runs a tie-break round handed over (none runs when it is empty).
    std::function<void(store::Database &db, const Desempat &d)> desempatador;

    QVector<Desempat> desempats;  // every round handed over, in order
    int numActual = 0;
    int ordrePasActual = 0;
    int posicioLlista = 0;
    int resultatsCanviats = 0;
    QString objectesConjunt;
    QString segonAparellConjunt;

private:
    store::Database &m_db;
};

}  // namespace scoring
