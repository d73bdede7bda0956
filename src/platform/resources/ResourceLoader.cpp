/*
 * Answers lookups by numeric id in the program's resource tables. The lookups go through
 * AfxResources, so one pointer switches them all to another set at once. A missing id is an
 * ordinary result, not an error: callers get null, an empty string or an empty icon and must allow
 * for it.
 */
#include "platform/resources/ResourceLoader.h"

#include <algorithm>

namespace {

// The set is not copied, so it has to stay alive while it is in force.
const ResourceSet* g_pResourceOverride = nullptr;

// The binary search relies on the table being sorted by id. It stops at the first id not below the
// wanted one: with 10 and 20 in the table, 15 lands on 20, and the comparison turns that into
// null.
const StringRes* findString(UINT nID)
{
    const auto& strings = AfxResources().strings;
    auto it = std::lower_bound(strings.begin(), strings.end(), nID,
                               [](const StringRes& s, UINT id) { return s.id < id; });
    return (it != strings.end() && it->id == nID) ? &*it : nullptr;
}

// A plain scan, so these tables need no order; of two entries with one id the first wins. The
// pointer leads into the table itself.
template <typename T> const T* findById(std::span<const T> table, UINT nID)
{
    auto it = std::find_if(table.begin(), table.end(), [nID](const T& t) { return t.id == nID; });
    return it != table.end() ? &*it : nullptr;
}

QString imagePath(std::span<const ImageRes> table, UINT nID)
{
    const ImageRes* image = findById(table, nID);
    return image ? QString::fromLatin1(image->path) : QString();
}

Qt::Key virtualKeyToQt(uint16_t vk)
{
    // Qt gives digits and capital letters the same codes, so they pass straight through.
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z'))
        return Qt::Key(vk);
    // The function keys are consecutive on both sides: 0x74 is 4 past F1, which gives F5.
    if (vk >= 0x70 && vk <= 0x87) // F1..F24
        return Qt::Key(Qt::Key_F1 + (vk - 0x70));
    switch (vk) {
    case 0x08:
        return Qt::Key_Backspace;
    case 0x09:
        return Qt::Key_Tab;
    case 0x0D:
        return Qt::Key_Return;
    case 0x1B:
        return Qt::Key_Escape;
    case 0x20:
        return Qt::Key_Space;
    case 0x21:
        return Qt::Key_PageUp;
    case 0x22:
        return Qt::Key_PageDown;
    case 0x26:
        return Qt::Key_Up;
    case 0x28:
        return Qt::Key_Down;
    case 0x2D:
        return Qt::Key_Insert;
    case 0x2E:
        return Qt::Key_Delete;
    // The punctuation keys of the US layout, named by the character they type unshifted.
    case 0xBB:
        return Qt::Key_Equal;
    case 0xBD:
        return Qt::Key_Minus;
    case 0xBF:
        return Qt::Key_Slash;
    default:
        return Qt::Key_unknown;
    }
}

} // namespace

void AfxSetResources(const ResourceSet* pResources)
{
    g_pResourceOverride = pResources;
}

const ResourceSet& AfxResources()
{
    return g_pResourceOverride ? *g_pResourceOverride : AfxGetResources();
}

QString AfxLoadString(UINT nID)
{
    const StringRes* s = findString(nID);
    // The text is read as Latin-1, one byte to a character, so UTF-8 in a table would come out
    // garbled.
    return s ? QString::fromLatin1(s->text) : QString();
}

bool AfxHasString(UINT nID)
{
    return findString(nID) != nullptr;
}

QString AfxCommandPrompt(UINT nID)
{
    // A string without a line feed is all prompt, and its tooltip is empty.
    return AfxLoadString(nID).section(QLatin1Char('\n'), 0, 0);
}

QString AfxCommandTooltip(UINT nID)
{
    const QString s = AfxLoadString(nID);
    const qsizetype lf = s.indexOf(QLatin1Char('\n'));
    return lf < 0 ? QString() : s.mid(lf + 1);
}

QString AfxFormatString1(UINT nID, const QString& arg)
{
    QString s = AfxLoadString(nID);
    // Replaces each "%1" in a single pass; a "%1" inside the argument stays as it is.
    s.replace(QLatin1String("%1"), arg);
    return s;
}

const MenuRes* AfxFindMenu(UINT nID)
{
    return findById(AfxResources().menus, nID);
}

const AccelTableRes* AfxFindAccelerators(UINT nID)
{
    return findById(AfxResources().accelerators, nID);
}

const ToolbarRes* AfxFindToolbar(UINT nID)
{
    return findById(AfxResources().toolbars, nID);
}

const DialogRes* AfxFindDialog(UINT nID)
{
    return findById(AfxResources().dialogs, nID);
}

QIcon AfxLoadIcon(UINT nID)
{
    const QString path = imagePath(AfxResources().icons, nID);
    return path.isEmpty() ? QIcon() : QIcon(path);
}

QPixmap AfxLoadBitmap(UINT nID)
{
    const QString path = imagePath(AfxResources().bitmaps, nID);
    return path.isEmpty() ? QPixmap() : QPixmap(path);
}

QKeyCombination AfxAccelKey(const AccelRes& accel)
{
    // An unknown key drops the modifiers too. Of the flags, Shift, Control and Alt count here:
    // 0x0C with 'S' gives Ctrl+Shift+S.
    const Qt::Key key = virtualKeyToQt(accel.key);
    if (key == Qt::Key_unknown)
        return QKeyCombination();
    Qt::KeyboardModifiers mods;
    if (accel.flags & FSHIFT)
        mods |= Qt::ShiftModifier;
    if (accel.flags & FCONTROL)
        mods |= Qt::ControlModifier;
    if (accel.flags & FALT)
        mods |= Qt::AltModifier;
    return QKeyCombination(mods, key);
}
