#pragma once

#include <QDate>
#include <QString>

class QWidget;

// The registry's record cards as other windows open them.
namespace registry::ui {

// The values the import hands to the gymnast card, and what the card hands back after a save.
struct DadesImportacio {
    // In: the imported gymnast (a code only when above 0).
    qint32 codi = 0;
    QString nom;
    QString cognoms;
    QString categoria;
    QString club;
    QString fed;
    QDate dataNeix;
    // Out: the boxes when the card's save ended (InsCodi 0 when the code box is empty).
    bool tornat = false;
    QString NomGim;
    QString CogGim;
    qint32 InsCodi = 0;
    QString InsInst;
    QString InsFed;
    QString InsCat;
    QString InsDat;
};

// The gymnast card for the import: modal; the values come back in dades.
void mostrarFitxaImportacio(QWidget *parent, DadesImportacio &dades);

}  // namespace registry::ui
