#pragma once
// Completes the word before the caret from the words of the text: one word that fits goes in at
// once, several are offered in a list, and the chosen one goes in as one change. Letters,
// digits, '_', '$' and every byte beyond ASCII make up words.

#include <QByteArray>
#include <QObject>
#include <QStringList>

class QsciScintilla;

class CWordCompletion : public QObject {
    Q_OBJECT
public:
    explicit CWordCompletion(QsciScintilla& edit);

    // false when no word of the text goes on from what is before the caret.
    bool Complete();

    // The words of the text that start with the prefix and are longer, each once, sorted;
    // at most kMaxWords of them.
    static QList<QByteArray> Candidates(const QByteArray& text, const QByteArray& prefix,
                                        qsizetype nSkipAt);
    static constexpr qsizetype kMaxWords = 500;

private:
    void insert(const QByteArray& word);

    QsciScintilla& m_edit;
    QList<QByteArray> m_offered;
    long m_nPrefixStart = 0;
};
