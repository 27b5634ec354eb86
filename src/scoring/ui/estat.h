#pragma once

#include <optional>

#include "scoring/desk.h"
#include "scoring/entorn.h"
#include "scoring/jutges.h"
#include "scoring/ui/procediments.h"
#include "store/database.h"

// The scoring procedures as the windows call them: each reads the program-wide state (the open
// file, the cached options, the judge counts), runs the scoring engine and writes back what the
// state keeps.
namespace scoring {

// The desk options from the program-wide state (the values cached from the open file's Dades row).
Opcions opcionsDeLEstat();

// The judge counts kept in the program-wide state (NumJutgesD..., JutgesComptats).
RecompteJutges jutgesDeLEstat();

// The desk's environment in the running program: the open competition file (opened on first use,
// again when NomBaseDades changes), the options and judge counts of the program-wide state, and
// what the desk leaves written back there.
class EntornEstat : public DeskEntorn {
public:
    store::Database &baseDades() override;
    Opcions opcions() const override;
    RecompteJutges jutges() const override;
    int idioma() const override;
    void desempatar(const Desempat &d) override;
    void setNumActual(int num) override;
    void setOrdrePasActual(int ordre) override;
    void setPosicioLlista(int posicio) override;
    void setResultatsCanviats(int valor) override;
    void setObjectesConjunt(const QString &objectes, const QString &segon) override;

private:
    std::optional<store::Database> m_db;
    QString m_dbPath;
};

}  // namespace scoring
