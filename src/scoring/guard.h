#pragma once

#include "common/guardedstep.h"

// The guarded steps of the scoring desk (see common/guardedstep.h): their log events, question
// prefixes and the error numbers each one ends on or passes over. The desk asks its question
// through the window that shows it.
namespace scoring {

using common::esErrorBaseDades;
using common::Guard;
using common::PasAcabat;
using common::PasGuardat;

namespace passos {
const PasGuardat &acceptar();             // AcceptarExercici
const PasGuardat &buscarNum();            // the lookup of a bib
const PasGuardat &passarGimnasta();       // PasarGimnastaOrdrePas
const PasGuardat &mantenLoad();           // the competition window's load
const PasGuardat &notaD();                // a D box getting the focus
const PasGuardat &notaE();                // an artistry or execution box getting the focus
PasGuardat penal(int numero);             // penalty box 1-3 getting the focus
}  // namespace passos

// An error raised by the desk's own code with an engine-style number.
class ErrorDesk : public common::NumberedError {
public:
    using common::NumberedError::NumberedError;
};

}  // namespace scoring
