#pragma once
// Searching and replacing in an edit control's text. A search never wraps around: it ends at the
// end of the text going down, and at its start going up.

#include <QString>

class QsciScintilla;

// An edit control may carry in this property the most characters its text may hold; a
// replacement never takes the text past it (a refused insertion would leave the matched text
// deleted and nothing in its place).
inline constexpr const char* kTextLimitProperty = "orvalisTextLimit";

// How many characters the text may still grow by.
long AfxTextRoom(const QsciScintilla* pEdit);

// Replaces the selection when the result fits the limit; false, with nothing changed, otherwise.
bool AfxReplaceSelection(QsciScintilla* pEdit, const QString& strReplace);

// Looks for the text from the selection's end (down) or before the selection's start (up) and
// selects the match. False when there is none; the selection then stays as it was.
bool AfxFindText(QsciScintilla* pEdit, const QString& strFind, bool bNext, bool bCase);

// True when the selection is exactly one match of the text.
bool AfxSelectionMatches(QsciScintilla* pEdit, const QString& strFind, bool bCase);

// Replaces every match in the whole text as one undo step and leaves the caret after the last
// replacement. Returns the number of replacements; when the limit leaves no room for all of
// them, the first ones that fit are replaced and the rest stay as they were.
int AfxReplaceAll(QsciScintilla* pEdit, const QString& strFind, const QString& strReplace,
                  bool bCase);
