#pragma once
// Registering the one document type with the desktop, so that the file manager offers the
// program for the type and shows the type with the program's document icon.

#include "platform/files/FileException.h"

#include <QImage>
#include <QString>

struct ShellFileType {
    QString typeId;      // e.g. "Orvalis.Document"
    QString typeName;    // e.g. "Java Source Document"
    QString extension;   // e.g. ".java"
    QString mimeType;    // e.g. "text/x-java"
    QString appName;     // e.g. "Orvalis" (the desktop entry's Name)
    QString exePath;     // absolute path of the program file
    QImage documentIcon; // the document icon (32x32)
    QImage appIcon;      // the program's icon
};

// Registers the document type with the desktop; meant to run at every start, and cheap when
// nothing changed. On Linux the association goes into the XDG config folder's mimeapps.list,
// where another program's default is left alone, and the document icon into the XDG data folder
// while the type is ours. An installed program (see AfxInstalledDesktopFileName) names its
// installed entry there; any other writes a desktop entry of its own and the program icon into
// the XDG data folder. Every file is replaced whole or not at all. A file that cannot be written
// is skipped and the rest goes on; false then, with the first such failure in pError.
bool AfxRegisterShellFileType(const ShellFileType& type, CFileException* pError = nullptr);

// The name of the desktop entry that AfxRegisterShellFileType writes for typeId, such as
// "orvalis.document.desktop"; it is also what mimeapps.list names.
QString AfxShellDesktopFileName(const QString& typeId);

// The name of the desktop entry that came with the installed program exePath, such as
// "orvalis.desktop": the entry named after the program file that the desktop finds first in the
// XDG data folders, when it starts this very program. Empty for a program run from elsewhere,
// such as its build folder.
QString AfxInstalledDesktopFileName(const QString& exePath);
