#pragma once
// How many lines of a text are longer than a limit (their line breaks not counted), kept up to
// date from each change as the control announces it, before it is made.

#include <QByteArrayView>
#include <optional>

class QsciScintillaBase;

class CLongLineCount {
public:
    // A line longer than this many bytes is long.
    static constexpr long kLimit = 32 * 1024;

    // `length` bytes are about to go in at `pos`. Returns whether AfterInsert must be given
    // them for the count to stay right: only what may make a long line needs to be read.
    bool BeforeInsert(const QsciScintillaBase& edit, long pos, long length);
    void AfterInsert(QByteArrayView inserted);
    // `length` bytes at `pos` are about to go.
    void BeforeDelete(const QsciScintillaBase& edit, long pos, long length);
    // Counts the lines of the control's text afresh.
    void Recount(const QsciScintillaBase& edit);
    long Count() const { return m_nLong; }

    // The lines longer than `limit` in the text, the first of them after `before` bytes of
    // another, the last before `after` bytes more.
    static long LongLinesIn(QByteArrayView text, long before, long after, long limit);

private:
    // Takes the lines the change touches out of the count, and tells what is left of the first
    // and the last beside it.
    void takeOutTouched(const QsciScintillaBase& edit, long pos, long end, long* before,
                        long* after);
    // An insertion announced and not made (the length limit refused it) changed nothing.
    void dropPending();

    struct Pending {
        long before = 0;
        long after = 0;
        long taken = 0; // long lines taken out of the count
    };
    long m_nLong = 0;
    std::optional<Pending> m_pending;
};
