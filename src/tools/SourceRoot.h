#pragma once
// Where a source file's package tree begins. javac and java find a class of package a.b under
// ROOT/a/b, so Build and Run needs the folder that the file's package declaration leads back
// to. Pure text work on the file's bytes; nothing is opened here.

#include <QByteArray>
#include <QString>

class CSourceRoot {
public:
    struct Result {
        QString root;      // absolute, without a trailing slash
        QString package;   // "a.b"; empty for the unnamed package
        QString className; // the package and the file name without ".java"
        // False when the file's folders do not end in its package's path: the root is then the
        // file's own folder.
        bool matches = true;
    };

    // The name the package declaration gives, read past comments and blanks; empty when the
    // file has none or it is not a well-formed name.
    static QString PackageOf(const QByteArray& source);
    static Result Find(const QString& filePath, const QByteArray& source);
    // Whether a class name made only of Java identifiers separated by dots.
    static bool IsQualifiedName(const QString& name);

private:
    static qsizetype skipBlanksAndComments(const QString& text, qsizetype i);
};
