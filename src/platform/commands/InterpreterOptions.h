#pragma once
// The command line of orvalis-cmd, our own interpreter program, is an interface between two
// programs of ours: the workbench writes it (CommandLine.cpp) and the interpreter reads it
// (CmdApp.cpp). Its words are defined once, here, because both sides can include this folder
// while the workbench's platform layer must not depend on src/cmd; they are no text the user
// reads, so they do not belong in src/res.

namespace InterpreterOptions {

// Tells the interpreter that the window is its own, so it keeps failures on screen.
inline constexpr char Terminal[] = "--terminal";
// Names the file that the interpreter copies the programs' output into.
inline constexpr char Log[] = "--log";
// Runs the program named by the next word with the words after it as its arguments, exactly
// as they are: nothing of them is read as script text, mapped or split again.
inline constexpr char Exec[] = "--exec";
// Comes before the script or command line to run; the interpreter takes it in any case.
inline constexpr char Command[] = "/c";

} // namespace InterpreterOptions
