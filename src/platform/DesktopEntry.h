#pragma once
// Desktop entries as the freedesktop rules describe them: the text of the entry the program
// writes for itself when it runs from its build folder, and which program an entry found on the
// system starts, so that an installed program can tell its own entry.

#include <QByteArray>
#include <QString>

// What a written entry says. The Exec lines run the program with /dde %F, and its Print action
// with /dde /p %F.
struct DesktopEntryFields {
    QString name;
    QString comment;
    QString program; // absolute path of the program file
    QString iconName;
    QString mimeType;
};

QByteArray AfxDesktopEntryText(const DesktopEntryFields& fields);

// The program that the main group's Exec line starts, with the value's escapes and the Exec
// quoting undone; empty when there is no such line or its quoting is broken.
QString AfxDesktopEntryProgram(const QByteArray& entry);

// The entry fileName that the desktop would take for that id: the first of the applications
// folders of XDG_DATA_HOME and XDG_DATA_DIRS that holds it. Its path is returned when it is a
// regular file whose Exec starts exePath (links followed on both sides), else an empty string.
QString AfxFindOwnDesktopEntry(const QString& fileName, const QString& exePath);
