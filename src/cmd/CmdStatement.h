#pragma once
// One line of a batch script, classified by the parser and carried out by the interpreter.

#include <QString>
#include <QStringList>

struct CCmdStatement {
    enum class Kind {
        Nothing,   // blank line or label: not even echoed
        Remark,    // rem: echoed, does nothing
        Echo,      // prints text
        EchoOn,    // echo on
        EchoOff,   // echo off
        EchoState, // a bare echo: reports whether echo is on
        Set,       // sets a variable, or removes it when the value is empty
        SetShow,   // SET with no '=': lists the variables whose names start with text
        Delete,    // deletes the files in words
        Program,   // runs words[0] with the other words as arguments
        Invalid,   // a built-in command with arguments it cannot take
    };

    Kind kind = Kind::Nothing;
    bool hidden = false; // the line began with '@', so the prompt does not show it
    QString echoed;      // the line as the prompt shows it, without the '@'
    QString text;        // Echo: the text; Set, SetShow: the name; Program: the program as written
    QString value;       // Set: the value in POSIX form
    QStringList words;   // Delete, Program: the words in POSIX form
};
