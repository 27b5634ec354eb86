#pragma once

// The team classification engine: team scores and the cap on counted marks, the team ranking with
// its tie-break cascade, and team qualification.
#include "teams/actualitzarequips.h"
#include "teams/classificacioequips.h"
#include "teams/dadesequips.h"
#include "teams/exclusio.h"
#include "teams/modelequips.h"
#include "teams/notesequip.h"
#include "teams/passadafinestres.h"
#include "teams/penalitzacions.h"
#include "teams/puntsequips.h"
#include "teams/qualificacioequips.h"
#include "teams/valorsequip.h"
