#pragma once
// Splits a typed line of arguments or options as a shell splits words: blanks separate,
// single or double quotes group (and may be joined to the text around them), and nothing else
// is read: no variables, no escapes, no globbing. Each word then reaches the program as one
// argument exactly as it stands between the quotes.

#include <QString>
#include <QStringList>

class CArgumentSplitter {
public:
    static QStringList Split(const QString& text);
};
