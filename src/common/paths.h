#pragma once

#include <QString>

namespace common {

// Where the program's files live. The program folder is <data root>/RG, a writable folder seeded
// from the files the build ships; its parent (the data root) holds the flags. Every
// "program folder + name" question is answered here.
class Paths {
public:
    // The data root: set explicitly (tests), else $TORVEL_DATA_ROOT, else the per-user application
    // data location.
    static void setDataRoot(const QString &root);
    static QString dataRoot();
    static QString programFolder();
    // program folder + name; when a file of that name exists in another letter case, its real
    // name is used (the stored names compare without regard to case).
    static QString programFile(const QString &name);
    // parent folder of the program folder + relative path ("Flags/ESP.bmp").
    static QString parentFile(const QString &relative);
    // The folder of the files the build ships (templates, stock databases, pictures).
    static QString shippedFolder();
    // Copies the shipped files into the program folder (the shipped RG folder) and the data root
    // (the other shipped folders), never overwriting an existing file (compared without regard
    // to case); loose files of the shipped folder are not copied. Returns false when the folder
    // could not be made.
    static bool seedProgramFolder();

    // The entry of dir whose name equals name without regard to case; "" when none.
    static QString findCaseInsensitive(const QString &dir, const QString &name);
    // A path as stored (possibly with "\" separators) made usable here; relative paths resolve
    // against base (without regard to case for each part that does not exist as spelled).
    static QString resolveStored(const QString &stored, const QString &base = QString());
};

}  // namespace common
