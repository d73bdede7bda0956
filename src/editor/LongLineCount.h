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

    // `length` bytes are about to go in at `pos`. Returns whether the count waits for their bytes:
    // only an insertion that may make a long line needs them. QScintilla's notice before an
    // insertion carries no text, and asking for the one after it makes QScintilla count every
    // character before the change for its accessibility event; so they are read from the text
    // once it holds them, at the next notice or when the count is asked for (Resolve).
    bool BeforeInsert(const QsciScintillaBase& edit, long pos, long length);
    // The bytes of the insertion just made, when the caller has them.
    void AfterInsert(QByteArrayView inserted);
    // Reads the bytes of an insertion that the count still waits for.
    void Resolve(const QsciScintillaBase& edit);
    // `length` bytes at `pos` are about to go.
    void BeforeDelete(const QsciScintillaBase& edit, long pos, long length);
    // Counts the lines of the control's text afresh.
    void Recount(const QsciScintillaBase& edit);
    // After Resolve.
    long Count() const { return m_nLong; }

    // The lines longer than `limit` in the text, the first of them after `before` bytes of
    // another, the last before `after` bytes more.
    static long LongLinesIn(QByteArrayView text, long before, long after, long limit);

private:
    // Takes the lines the change touches out of the count, and tells what is left of the first
    // and the last beside it.
    void takeOutTouched(const QsciScintillaBase& edit, long pos, long end, long* before,
                        long* after);
    struct Pending {
        long pos = 0;
        long length = 0;
        long before = 0;
        long after = 0;
    };
    long m_nLong = 0;
    std::optional<Pending> m_pending;
};
