#pragma once
// Searching UTF-8 bytes without regard to case for letters of every script (the editor
// component folds ASCII letters only). Bytes that are not UTF-8 are never letters and match
// nothing that a search text can hold.

#include <QByteArray>

struct FoldedMatch {
    long start = -1;
    long end = -1;
    bool found() const { return start >= 0; }
};

// Looks for the find text (UTF-8) in text[0, length), the match lying wholly between from and
// to. With from <= to the first match at or after from is taken; with from > to the search goes
// backwards and takes the last match that ends at or before from and starts at or after to.
FoldedMatch AfxFoldedFind(const char* text, long length, long from, long to,
                          const QByteArray& find);
