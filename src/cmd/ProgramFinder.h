#pragma once
// Finds the program a script line names. The scripts name DOS programs ("javac.exe"); on POSIX
// the same program has no extension, so a missing X.exe falls back to X.

#include <QString>

class CProgramFinder {
public:
    // searchPath is a PATH value (':'-separated). Empty when there is no such program.
    static QString find(const QString& program, const QString& searchPath);
    // For a program named as HOME/bin/appletviewer[.exe]: the java program in that same folder,
    // which runs our own viewer where the JDK has none. Empty for any other name, or when there
    // is no java beside it.
    static QString javaBesideAppletViewer(const QString& program);

    // The name a DOS script knows a program by is that of its file without ".exe", in any case:
    // the program with that ending taken off, or as it is when it has none (or nothing else).
    static QString withoutExe(const QString& program);
    // The file name of a program path, in lower case and without ".exe": "java" for
    // HOME\bin\JAVA.EXE as for HOME/bin/java.
    static QString programName(const QString& path);
    static bool isAppletViewer(const QString& path);

private:
    static QString findOne(const QString& program, const QString& searchPath);
    static bool isProgram(const QString& path);
};
