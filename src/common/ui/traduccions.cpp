#include "common/ui/traduccions.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QString>
#include <QTranslator>

namespace common {

void aplicarTraduccionsQt(int idioma)
{
    static QTranslator *actual = nullptr;
    if (actual) {
        QCoreApplication::removeTranslator(actual);
        delete actual;
        actual = nullptr;
    }
    QString nom;
    switch (idioma) {
    case 1: nom = QStringLiteral("qtbase_ca"); break;
    case 2: nom = QStringLiteral("qtbase_es"); break;
    case 4: nom = QStringLiteral("qtbase_pt_BR"); break;
    default: return;  // Qt's own texts are English
    }
    auto *t = new QTranslator;
    if (!t->load(nom, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return;
    }
    QCoreApplication::installTranslator(t);
    actual = t;
}

}  // namespace common
