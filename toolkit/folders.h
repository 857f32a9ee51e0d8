#pragma once

#include <QString>

namespace Folders {

// The name of the program's folder in Documents and on the Desktop.
inline constexpr char ProductFolder[] = "Tetrahand";

// The path of name inside parent; empty when the parent is not known (no
// home folder), so nothing ever lands in the current folder instead.
QString itemIn(const QString &parent, const QString &name);

struct Made {
    QString path;    // the item's path; empty when the parent is not known
    QString error;   // why the folder could not be made; empty when it is there
};

// Makes sure an item called name exists in parent, creating the parent's
// whole path too when it is missing (a fresh account may have no Documents
// or Desktop folder yet). An item of that name that is a plain file is left
// alone. Nothing is made when the parent is not known.
Made ensureFolder(const QString &parent, const QString &name);

// The user's Documents and Desktop folders as Qt reports them for the
// platform.
QString documentsFolder();
QString desktopFolder();

}
