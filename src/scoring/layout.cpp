#include "scoring/layout.h"

#include <algorithm>

namespace scoring {

namespace {
// The D boxes shown for 0-4 D judges when one scorer types every mark: up to two judges, one box
// of each pair.
const bool BoxesDPerJutges[5][4] = {
    {true, false, true, false}, {true, false, true, false}, {true, false, true, false},
    {true, true, true, false}, {true, true, true, true}};

// The artistry and execution boxes shown for 0-6 E judges when one scorer types every mark.
const bool BoxesEPerJutges[7][6] = {
    {true, false, true, false, false, false}, {true, false, true, false, false, false},
    {true, false, true, true, false, false},  {true, false, true, true, true, false},
    {true, false, true, true, true, true},    {true, false, true, true, true, true},
    {true, true, true, true, true, true}};

// The k-th box (from 1) that a row of boxes shows; -1 when it shows fewer.
int caixaVista(const bool *vistes, int caixes, int k)
{
    int vist = 0;
    for (int i = 0; i < caixes; ++i)
        if (vistes[i] && ++vist == k)
            return i;
    return -1;
}
}  // namespace

int caixaJutgeD(int k, int d)
{
    d = std::min(d, 4);
    if (k < 1 || k > d)
        return -1;
    return caixaVista(BoxesDPerJutges[d], 4, k);
}

int caixaJutgeE(int k, int e)
{
    e = std::min(e, 6);
    if (k < 1 || k > e)
        return -1;
    return caixaVista(BoxesEPerJutges[e], 6, k);
}

DisposicioCaixes disposicioCaixes(const DisposicioCaixes &previous, int modeJurat, int d, int e,
                                  const bool switches[10])
{
    DisposicioCaixes r = previous;
    VisibilitatCaixes &v = r.caixes;
    bool panelD;
    bool panelE;
    if (modeJurat == ModeJuratTots) {
        // Boxes by count; the box shown and its label go together.
        if (d >= 0 && d <= 4) {
            for (int i = 0; i < 4; ++i)
                v.D[i] = r.etiquetaD[i] = BoxesDPerJutges[d][i];
        }
        if (e >= 0 && e <= 6) {
            for (int i = 0; i < 6; ++i)
                v.E[i] = r.etiquetaE[i] = BoxesEPerJutges[e][i];
        }
        panelD = true;
        panelE = true;
    } else {
        panelD = false;
        panelE = false;
        for (int k = 0; k < 4; ++k) {
            v.D[k] = k < d && switches[k];
            r.etiquetaD[k] = k < d;
            panelD = panelD || switches[k];
        }
        for (int k = 0; k < 6; ++k) {
            v.E[k] = k < e && switches[4 + k];
            r.etiquetaE[k] = k < e;
            panelE = panelE || switches[4 + k];
        }
    }
    v.panelP = switches[0];
    v.panelD = panelD;
    v.panelE = panelE;
    r.filaEPrimera = panelE && !panelD;
    const bool parcial = modeJurat == ModeJuratParcial;
    v.panelNota = !parcial;
    v.panelTemps = !parcial;
    r.totalD = !parcial;
    r.totalE = !parcial;
    return r;
}

}  // namespace scoring
