#pragma once
// The pieces of text that the tool dialogs put into their batch scripts.

#include <QString>

class CToolScript {
public:
    // The fields that the program fills with paths take the longest path the platform has.
    static constexpr int kMaxPath = 4096;

    // The longest word QuotePath makes of n characters: every '%' doubled, and the quotes.
    static constexpr int QuotedLength(int n) { return 2 * n + 2; }

    // Room for the longest script a tool dialog composes from fields at their limits, so that
    // its hidden command field never refuses what the program put there: lead characters of
    // fixed text, a typed field of up to fieldLimit characters, the quoted home with the tool's
    // toolSize characters after it and the quoted file, with one character (a blank or a line
    // end) after the field and one after the tool.
    static constexpr int CommandLimit(int lead, int toolSize, int fieldLimit)
    {
        return lead + QuotedLength(kMaxPath + toolSize) + 1 + fieldLimit + 1 +
               QuotedLength(kMaxPath);
    }

    // ".;" + Swing home + "\swing.jar;" + Swing home + "\windows.jar;" + JDK home +
    // "\lib\classes.zip": the homes go in as they are, a trailing backslash included.
    static QString StandardClassPath(const QString& strSwingHome, const QString& strJavaHome);

    // A path that the workbench itself writes onto a tool's command line, in the form the
    // command interpreter reads back as one word naming that path: '%' doubled, and enclosed
    // in double quotes only when a blank or one of & | < > ^ would otherwise split the line or
    // make the interpreter run something else. Plain paths stay exactly as they are.
    static QString QuotePath(const QString& strPath);
};
