// What the registry browser's source files share: its settings section, its texts and its
// toolbar pictures.
#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>

#include "common/pictures.h"
#include "common/ui/current.h"

namespace registry::ui::form7_detail {

// The settings section of the window's place and size and of each list's row height.
inline const QString Seccio = QStringLiteral("LlistatGeneral");

inline QString msgForm7(int codi)
{
    return common::MissatgeOr(codi, QString());
}

inline QString minuscula(int codi)
{
    return msgForm7(codi).toLower();
}

// A toolbar picture by its short name.
inline QIcon iconaForm7(const QString &nom)
{
    const QImage imatge = common::Pictures::icon(nom);
    return imatge.isNull() ? QIcon() : QIcon(QPixmap::fromImage(imatge));
}

}  // namespace registry::ui::form7_detail
