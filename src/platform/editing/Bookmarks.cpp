/*
 * Keeps bookmarks as markers inside the Scintilla control and holds no list of its own, so each
 * question and change is a message to it. The command and a click in the margin both end in
 * toggleAt, while Next and Previous search from the caret's line and hand the hit to goTo.
 */
#include "platform/editing/Bookmarks.h"

#include <Qsci/qsciscintilla.h>

namespace {

using Sci = QsciScintillaBase;
// Adding and deleting take the marker's number, 1; reading and searching take a bit mask, 1 << 1 =
// 2.
constexpr long kMask = 1L << CBookmarks::kMarker;

auto U(long value)
{
    return static_cast<unsigned long>(value);
}

} // namespace

CBookmarks::CBookmarks(QsciScintilla& edit) : QObject(&edit), m_edit(edit)
{
    edit.SendScintilla(Sci::SCI_MARKERDEFINE, U(kMarker), long(Sci::SC_MARK_BOOKMARK));
    edit.SendScintilla(Sci::SCI_MARKERSETFORE, U(kMarker), 0x804000L);
    edit.SendScintilla(Sci::SCI_MARKERSETBACK, U(kMarker), 0xFF9933L);
    edit.SendScintilla(Sci::SCI_SETMARGINTYPEN, U(kMargin), long(Sci::SC_MARGIN_SYMBOL));
    // The mask limits this margin to the bookmark's marker.
    edit.SendScintilla(Sci::SCI_SETMARGINMASKN, U(kMargin), kMask);
    edit.SendScintilla(Sci::SCI_SETMARGINWIDTHN, U(kMargin), 14L);
    edit.SendScintilla(Sci::SCI_SETMARGINSENSITIVEN, U(kMargin), 1L);
    connect(&edit, &QsciScintilla::marginClicked, this,
            [this](int margin, int line, Qt::KeyboardModifiers) {
                if (margin == kMargin)
                    toggleAt(line);
            });
}

bool CBookmarks::HasBookmark(long nLine) const
{
    return (m_edit.SendScintilla(Sci::SCI_MARKERGET, U(nLine)) & kMask) != 0;
}

void CBookmarks::Toggle()
{
    const long caret = m_edit.SendScintilla(Sci::SCI_GETCURRENTPOS);
    toggleAt(m_edit.SendScintilla(Sci::SCI_LINEFROMPOSITION, U(caret)));
}

void CBookmarks::toggleAt(long nLine)
{
    if (HasBookmark(nLine))
        m_edit.SendScintilla(Sci::SCI_MARKERDELETE, U(nLine), long(kMarker));
    else
        m_edit.SendScintilla(Sci::SCI_MARKERADD, U(nLine), long(kMarker));
}

bool CBookmarks::Next()
{
    const long caret = m_edit.SendScintilla(Sci::SCI_GETCURRENTPOS);
    const long line = m_edit.SendScintilla(Sci::SCI_LINEFROMPOSITION, U(caret));
    long found = m_edit.SendScintilla(Sci::SCI_MARKERNEXT, U(line + 1), kMask);
    if (found < 0)
        found = m_edit.SendScintilla(Sci::SCI_MARKERNEXT, 0UL, kMask);
    if (found < 0)
        return false;
    goTo(found);
    return true;
}

bool CBookmarks::Previous()
{
    const long caret = m_edit.SendScintilla(Sci::SCI_GETCURRENTPOS);
    const long line = m_edit.SendScintilla(Sci::SCI_LINEFROMPOSITION, U(caret));
    long found = line > 0 ? m_edit.SendScintilla(Sci::SCI_MARKERPREVIOUS, U(line - 1), kMask) : -1;
    if (found < 0) {
        // Lines count from 0, so with 10 lines the search starts at 9.
        const long last = m_edit.SendScintilla(Sci::SCI_GETLINECOUNT) - 1;
        found = m_edit.SendScintilla(Sci::SCI_MARKERPREVIOUS, U(last), kMask);
    }
    if (found < 0)
        return false;
    goTo(found);
    return true;
}

void CBookmarks::goTo(long nLine)
{
    // A bookmark inside a folded block shows its line first.
    m_edit.SendScintilla(Sci::SCI_ENSUREVISIBLEENFORCEPOLICY, U(nLine));
    m_edit.SendScintilla(Sci::SCI_GOTOLINE, U(nLine));
}
