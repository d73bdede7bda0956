#pragma once
// The modeless Find and Replace dialogs. One of them at most is open in the whole program; it
// works on the edit control of the view that opened it last, and remembers its texts and choices
// in a CFindState that outlives it.

#include <QDialog>

struct CFindState;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QsciScintilla;

class CFindReplaceDialog : public QDialog {
    Q_OBJECT
public:
    // Opens the Find dialog (bFindOnly) or the Replace dialog for the edit control. The kind that
    // is open already comes to the front; the other kind is closed first.
    static CFindReplaceDialog* Open(bool bFindOnly, QsciScintilla* pEdit, CFindState& state,
                                    QWidget* pOwner);

    // The text a newly opened dialog looks for: the selection up to its first line break, or,
    // when that is empty, the text of the last search.
    static QString StartText(const QsciScintilla* pEdit, const CFindState& state);

    bool IsFindOnly() const { return m_bFindOnly; }
    QsciScintilla* GetEditor() const { return m_pEdit; }

    void OnFindNext();
    void OnReplace();
    void OnReplaceAll();

private:
    CFindReplaceDialog(bool bFindOnly, QsciScintilla* pEdit, CFindState& state, QWidget* pOwner);

    // The selection as the text of the Find field, a byte that is not UTF-8 as its stand-in.
    static QString selectedBytesAsText(const QsciScintilla* pEdit);
    void buildControls();
    QWidget* buildOptions();
    void setEditor(QsciScintilla* pEdit);
    void updateButtons();
    // Copies the dialog's fields into the remembered state.
    void storeState();
    bool searchesDown() const;

    bool m_bFindOnly;
    QsciScintilla* m_pEdit = nullptr;
    CFindState& m_state;
    QLineEdit* m_pFindWhat = nullptr;
    QLineEdit* m_pReplaceWith = nullptr;
    QCheckBox* m_pMatchCase = nullptr;
    QRadioButton* m_pUp = nullptr;
    QRadioButton* m_pDown = nullptr;
    QPushButton* m_pFindNext = nullptr;
    QPushButton* m_pReplace = nullptr;
    QPushButton* m_pReplaceAll = nullptr;
    QMetaObject::Connection m_editorGone;
};
