#pragma once
// A source with two semantic errors and what javac (OpenJDK 17) prints for it, for the tests
// that read that output and those that show it in the workbench.

#include <QByteArray>

// The second error's line starts with a tab, which javac copies into the caret line.
inline const QByteArray kTwoErrorsSource = "public class Two {\n"
                                           "    public static void main(String[] a) {\n"
                                           "        int x = \"s\";\n"
                                           "\tfoo();\n"
                                           "    }\n"
                                           "}\n";

// What javac prints for kTwoErrorsSource when it is named by a relative path.
inline const QByteArray kTwoErrors = "Two.java:3: error: incompatible types: String cannot be "
                                     "converted to int\n"
                                     "        int x = \"s\";\n"
                                     "                ^\n"
                                     "Two.java:4: error: cannot find symbol\n"
                                     "\tfoo();\n"
                                     "\t^\n"
                                     "  symbol:   method foo()\n"
                                     "  location: class Two\n"
                                     "2 errors\n";
