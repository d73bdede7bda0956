#pragma once
// Desktop entries as the freedesktop rules describe them: the text of the entry the program
// writes for itself when it runs from its build folder, and which program an entry found on the
// system starts, so that an installed program can tell its own entry.

#include <QByteArray>
#include <QString>

// What a written entry says. The Exec lines run the program with /dde %F, and its Print action
// with /dde /p %F. Lists (categories, keywords) are written as given, each item ending in ';'.
struct DesktopEntryFields {
    QString name;
    QString genericName;
    QString comment;
    QString program; // absolute path of the program file
    QString iconName;
    QString categories;
    QString mimeType;
    QString keywords;
};

QByteArray AfxDesktopEntryText(const DesktopEntryFields& fields);

// The program's own entry, with its texts from the resources (its comment says what the program
// does; the document type's name stays with the type's registration): the same for the entry an
// installation puts into the system's applications and for the per-user one that a run from the
// build folder writes, but for the program and icon they name.
DesktopEntryFields AfxProgramDesktopEntry(const QString& program, const QString& iconName,
                                          const QString& mimeType);

// The program that the main group's Exec line starts, with the value's escapes and the Exec
// quoting undone; empty when there is no such line or its quoting is broken.
QString AfxDesktopEntryProgram(const QByteArray& entry);

// The entry fileName that the desktop would take for that id: the first of the applications
// folders of XDG_DATA_HOME and XDG_DATA_DIRS that holds it. Its path is returned when it is a
// regular file whose Exec starts exePath (links followed on both sides), else an empty string.
QString AfxFindOwnDesktopEntry(const QString& fileName, const QString& exePath);
