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

private:
    static QString findOne(const QString& program, const QString& searchPath);
    static bool isProgram(const QString& path);
};
