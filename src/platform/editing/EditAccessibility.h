#pragma once
// What an edit control tells accessibility clients, such as screen readers. The editor
// component's own interface counts the characters up to the caret after every repaint and up
// to every change, which makes each key press cost time in proportion to its place in the text;
// so it is used only while a client listens, and the control shows itself as a plain editable
// widget otherwise.

#include <QAccessible>
#include <functional>

class QsciScintilla;

class CEditAccessibility : public QAccessible::ActivationObserver {
public:
    // onActiveChanged hears of every change, with the new state.
    CEditAccessibility(QsciScintilla* pEdit, std::function<void(bool)> onActiveChanged);
    ~CEditAccessibility() override;
    CEditAccessibility(const CEditAccessibility&) = delete;
    CEditAccessibility& operator=(const CEditAccessibility&) = delete;

    static bool IsActive() { return QAccessible::isActive(); }

    void accessibilityActiveChanged(bool active) override;

private:
    static QAccessibleInterface* plainInterface(const QString& className, QObject* object);

    QsciScintilla* m_pEdit;
    std::function<void(bool)> m_onActiveChanged;
};
