#pragma once
// Requests from the desktop to open or print files, in the bracketed form the desktop's file
// type registration names: [open("FILE")], [print("FILE")], [printto("FILE","printer","driver",
// "port")]. One request string may carry several commands. A double quote inside a quoted
// argument is written twice.

#include <QList>
#include <QString>
#include <QStringList>

struct ShellCommand {
    QString verb; // lower case: "open", "print", "printto", or whatever the request named
    QStringList args;

    bool operator==(const ShellCommand&) const = default;
};

// The commands of a request in their order. A command that cannot be read is skipped and the
// reading goes on at the next opening bracket.
QList<ShellCommand> AfxParseShellRequest(const QString& request);

// The bracketed form of one command, every argument quoted.
QString AfxFormatShellCommand(const ShellCommand& command);

// The requests that a launch by the desktop carries: its arguments (after the program's name)
// are "/dde", then "/p" for print or "/pt" for print-to (file, printer, driver, port), then the
// files. Relative file names are taken from currentDir. Without "/dde" there is no request: an
// ordinary command line opens nothing.
QStringList AfxShellRequestsFromArguments(const QStringList& args, const QString& currentDir);
