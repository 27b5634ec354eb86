/*
 * Keeps a colour number on a tool button: the "vb" property holds the value and the icon is only
 * painted from it, so reading a swatch returns exactly the number last put there, system colours
 * included.
 */
#include "format_designer/ui/colors.h"

#include <QColorDialog>
#include <QPixmap>
#include <QToolButton>

#include "common/units.h"

namespace format_designer::ui {

QToolButton *nouSwatch(QWidget *parent, const QString &name, const QString &tooltip)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setToolTip(tooltip);
    b->setIconSize(QSize(28, 16));
    posarColor(b, ColorTextFinestra);
    return b;
}

void posarColor(QToolButton *swatch, qint64 vb)
{
    swatch->setProperty("vb", vb);
    QPixmap p(28, 16);
    p.fill(common::units::vbColorToQColor(vb));
    swatch->setIcon(QIcon(p));
}

qint64 colorSwatch(const QToolButton *swatch)
{
    return swatch->property("vb").toLongLong();
}

bool triarColorSwatch(QWidget *parent, QToolButton *swatch)
{
    // A test (or any caller) may answer in place of the user through the "colorTriat" property.
    const QVariant scripted = parent->property("colorTriat");
    QColor c;
    // A valid property skips the dialog altogether; an invalid colour in it acts like Cancel.
    if (scripted.isValid())
        c = scripted.value<QColor>();
    else
        c = QColorDialog::getColor(common::units::vbColorToQColor(colorSwatch(swatch)), parent);
    // A cancelled dialog returns an invalid colour, and the swatch keeps its number.
    if (!c.isValid())
        return false;
    posarColor(swatch, common::units::qColorToVbColor(c));
    return true;
}

}  // namespace format_designer::ui
