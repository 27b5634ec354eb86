/*
 * Switches Qt's own texts and the calendars to the language of a given number.
 * aplicarTraduccionsQt() can be called again to change language: it updates the calendars that
 * exist, leaves the number for an event filter that handles those shown later, and replaces the
 * installed translator.
 */
#include "common/ui/traduccions.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCoreApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <QString>
#include <QTranslator>

namespace common {

namespace {

// Read by the filter when a calendar is polished, so it must hold the current language before one
// is shown.
int idiomaCalendaris = 3;

void posarLocale(QCalendarWidget *c, int idioma)
{
    const QLocale locale = localeIdioma(idioma);
    if (c->locale() == locale)
        return;
    c->setLocale(locale);
    // Another first day of the week moves the days across the grid: the chosen day is marked again.
    c->setSelectedDate(c->selectedDate());
}

// Gives every calendar, as it is first shown, the locale of the program's language.
class CalendarisAlIdioma : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Qt sends Polish once, before a widget is first shown; a change of language after that
        // reaches the calendar through the allWidgets() loop.
        if (event->type() == QEvent::Polish)
            if (auto *c = qobject_cast<QCalendarWidget *>(watched))
                posarLocale(c, idiomaCalendaris);
        return false;
    }
};

}  // namespace

QLocale localeIdioma(int idioma)
{
    switch (idioma) {
    case 1: return QLocale(QLocale::Catalan, QLocale::Spain);
    case 2: return QLocale(QLocale::Spanish, QLocale::Spain);
    case 4: return QLocale(QLocale::Portuguese, QLocale::Brazil);
    default: return QLocale(QLocale::English, QLocale::UnitedKingdom);
    }
}

void aplicarTraduccionsQt(int idioma)
{
    idiomaCalendaris = idioma;
    static CalendarisAlIdioma *calendaris = nullptr;
    // Widgets need a QApplication; under a plain QCoreApplication the filter is not made, and a
    // later call may still make it.
    if (!calendaris && qobject_cast<QApplication *>(QCoreApplication::instance())) {
        calendaris = new CalendarisAlIdioma(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(calendaris);
    }
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        for (QWidget *w : QApplication::allWidgets())
            if (auto *c = qobject_cast<QCalendarWidget *>(w))
                posarLocale(c, idioma);

    static QTranslator *actual = nullptr;
    // Removed before the new one is chosen, so that English, or a file that fails to load, leaves
    // Qt's source texts.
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
