#pragma once
// Whether the clipboard holds text, kept from the clipboard's change notices, so that the idle
// updates of Paste do not ask the display server every time.

#include <QObject>
#include <optional>

class CClipboardWatch : public QObject {
    Q_OBJECT
public:
    CClipboardWatch();

    // Reads the clipboard once after each change, and answers from that until the next.
    bool HasText();

private:
    std::optional<bool> m_hasText;
};
