#pragma once
// Registering the one document type with the desktop, so that the file manager offers the
// program for the type and shows the type with the program's document icon.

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
// nothing changed. On Linux: a desktop entry and the icons in the XDG data folder, and the
// association in the XDG config folder's mimeapps.list, where another program's default is left
// alone. Failures are skipped silently.
void AfxRegisterShellFileType(const ShellFileType& type);

// The name of the desktop entry that AfxRegisterShellFileType writes for typeId, such as
// "orvalis.document.desktop"; it is also what mimeapps.list names.
QString AfxShellDesktopFileName(const QString& typeId);
