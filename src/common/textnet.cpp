#include "common/textnet.h"

namespace common {

namespace {

bool esControl(QChar c)
{
    switch (c.category()) {
    case QChar::Other_Control:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

}  // namespace

QString textNet(const QString &text)
{
    QString net;
    net.reserve(text.size());
    bool enControl = false;
    for (const QChar c : text) {
        if (esControl(c)) {
            if (!enControl)
                net += QLatin1Char(' ');
            enControl = true;
        } else {
            net += c;
            enControl = false;
        }
    }
    return net.trimmed();
}

}  // namespace common
