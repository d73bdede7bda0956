#pragma once
// Whether a JDK home can build and run: it holds bin/javac and bin/java as programs.

#include <QString>

class CJdkCheck {
public:
    static bool HasJdk(const QString& strHome);
};
