// What the test programs include most, on top of the window libraries' classes.
#include "ui.h"
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
