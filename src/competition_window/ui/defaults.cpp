// The shared procedures the competition window calls, taken from the parts of the program built
// into this library's link: the exercise in progress and the judges' count from the scoring desk,
// the individual ranking and the qualification from the ranking engine.

#include <QApplication>

#include "competition_window/ui/form2.h"
#include "competition_window/hooks.h"
#include "competition_window/ui/panels.h"

#ifdef TORVEL_HAVE_SCORING
#include "scoring/ui/procediments.h"
#endif
#ifdef TORVEL_HAVE_RANKING
#include "ranking/ui/procediments.h"
#endif

namespace competition_window {

#ifdef TORVEL_HAVE_RANKING
// The ranking's progress in the selection panel PnSelec, while the competition window is the
// active window.
class ProgresPnSelec : public ranking::ProgressoRanquing {
public:
    void inici() override
    {
        if (PanelProgres *p = panell()) {
            p->setPercent(0);
            p->setFillOn(true);
        }
    }
    void percentatge(int percent) override
    {
        if (PanelProgres *p = panell()) {
            p->setPercent(percent);
            p->repaint();
        }
    }
    void fi() override
    {
        if (PanelProgres *p = panell())
            p->setFillOn(false);
    }

private:
    static PanelProgres *panell()
    {
        Form2 *f = Form2::instance();
        return (f && f->isActiveWindow()) ? f->PnSelec : nullptr;
    }
};
#endif

void installDefaultServices()
{
    Hooks &h = hooks();
#ifdef TORVEL_HAVE_SCORING
    if (!h.SeguentGimnasta)
        h.SeguentGimnasta = [] { scoring::SeguentGimnasta(); };
    if (!h.ComptarJutges)
        h.ComptarJutges = [] { scoring::ComptarJutges(); };
#endif
#ifdef TORVEL_HAVE_RANKING
    if (!h.CalcularClassificacioIndividual)
        h.CalcularClassificacioIndividual = [] {
            static ProgresPnSelec progres;
            ranking::CalcularClassificacioIndividual(&progres);
        };
    if (!h.CalcularQualificats)
        h.CalcularQualificats = [] { ranking::CalcularQualificats(); };
#endif
    Q_UNUSED(h);
}

}  // namespace competition_window
