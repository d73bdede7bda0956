#pragma once
// The batch dialect that orvalis-cmd understands: the few things the workbench's scripts use,
// in the forms a DOS command interpreter accepts them.
//
// - Lines end at CR LF or LF; a lone CR is dropped, as the DOS interpreter drops it. Inside
//   double quotes neither CR nor LF ends the line: both stay part of the quoted text.
// - "%NAME%" becomes the variable's value (empty when unset), "%%" one '%'. A '%' without a
//   closing one stays as it is.
// - A leading '@' keeps the line out of the prompt echo.
// - echo TEXT, echo. (empty line, or echo.TEXT), echo on, echo off, a bare echo.
// - SET NAME=VALUE sets a variable for the programs run later; SET NAME= removes it; SET NAME
//   lists the variables starting with NAME. Double quotes in a SET line are removed.
// - del NAME... (also erase) deletes files; rem and ":label" lines do nothing.
// - Anything else runs a program: words are split at blanks and tabs, double quotes group
//   words and are removed. There are no redirections, pipes or command separators.
//
// The scripts speak DOS, the programs POSIX: in SET values and in every word of a command
// line, '\' becomes '/' and ';' becomes ':'. This applies to quoted words as well, because
// the workbench quotes the paths it writes. A word that names an existing file exactly as
// written (in the current folder, or an absolute path) is left as it is, so "a;b.java" stays
// the file it names; an argument meant as plain text that contains either character is
// changed.

#include "cmd/CmdStatement.h"

#include <QStringList>

class CCmdEnvironment;

class CCmdParser {
public:
    static QStringList splitLines(const QString& script);
    static QString expandVariables(const QString& line, const CCmdEnvironment& env);
    // The line must already be expanded.
    static CCmdStatement parseLine(const QString& line);
    static QStringList splitWords(const QString& text);
    // The mapping itself, whatever the file system holds.
    static QString toPosix(const QString& text);
    // A word of a line: mapped unless it names an existing file as written.
    static QString toPosixWord(const QString& word);
    // "X:\...", "X:/..." or the drive-relative "X:NAME": a DOS path on a drive, which never
    // names a file here.
    static bool startsWithDrive(const QString& word);

private:
    static void parseEcho(const QString& rest, CCmdStatement* statement);
    static void parseSet(const QString& rest, CCmdStatement* statement);
    static void parseDelete(const QString& rest, CCmdStatement* statement);
    static void parseProgram(const QString& line, CCmdStatement* statement);
};
