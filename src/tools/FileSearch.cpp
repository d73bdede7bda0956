#include "tools/FileSearch.h"

#include "platform/files/File.h"

#include <QDirIterator>
#include <QElapsedTimer>

#include <algorithm>

namespace {

// How many hits make a batch, and the longest a found hit waits to be shown.
constexpr int kBatchHits = 200;
constexpr qint64 kBatchMillis = 100;

// The column, from 1, of a place in a line, counted in characters as the editor counts them.
int columnOf(const QString& line, qsizetype index)
{
    int column = 1;
    for (qsizetype i = 0; i < index; ++i)
        column += !line[i].isLowSurrogate();
    return column;
}

} // namespace

CFileSearch::CFileSearch(Options options) : m_options(std::move(options))
{
    if (m_options.regularExpression) {
        QRegularExpression::PatternOptions flags = QRegularExpression::UseUnicodePropertiesOption;
        if (!m_options.matchCase)
            flags |= QRegularExpression::CaseInsensitiveOption;
        m_regex = QRegularExpression(m_options.text, flags);
    }
}

bool CFileSearch::IsValid(QString* error) const
{
    if (m_options.text.isEmpty())
        return false;
    if (m_options.regularExpression && !m_regex.isValid()) {
        *error = m_regex.errorString();
        return false;
    }
    return true;
}

QStringList CFileSearch::Patterns(const QString& patterns)
{
    static const QRegularExpression separators(QStringLiteral("[;,\\s]+"));
    QStringList list = patterns.split(separators, Qt::SkipEmptyParts);
    if (list.isEmpty())
        list << QStringLiteral("*");
    return list;
}

void CFileSearch::searchLine(const QString& path, int nLine, const QString& line, int nMaxHits,
                             QList<Hit>& hits) const
{
    auto add = [&](qsizetype index) {
        // The indent says nothing in a list of hits; the column still counts it.
        qsizetype from = 0;
        while (from < line.size() && (line[from] == u' ' || line[from] == u'\t'))
            ++from;
        hits.append({path, nLine, columnOf(line, index), line.mid(from, kMaxLineText)});
    };
    if (m_options.regularExpression) {
        QRegularExpressionMatchIterator it = m_regex.globalMatch(line);
        while (it.hasNext() && hits.size() < nMaxHits) {
            const QRegularExpressionMatch match = it.next();
            add(match.capturedStart());
        }
        return;
    }
    const Qt::CaseSensitivity cs = m_options.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (qsizetype at = line.indexOf(m_options.text, 0, cs); at >= 0 && hits.size() < nMaxHits;
         at = line.indexOf(m_options.text, at + m_options.text.size(), cs))
        add(at);
}

QList<CFileSearch::Hit> CFileSearch::SearchBytes(const QString& path, const QByteArray& bytes,
                                                 int nMaxHits) const
{
    QList<Hit> hits;
    int line = 1;
    qsizetype from = 0;
    // Lines end at LF, CR LF and a lone CR, as the editor numbers them.
    while (from <= bytes.size() && hits.size() < nMaxHits) {
        qsizetype end = from;
        while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r')
            ++end;
        searchLine(path, line, QString::fromUtf8(bytes.constData() + from, end - from), nMaxHits,
                   hits);
        if (end >= bytes.size())
            break;
        from =
            end + (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n' ? 2 : 1);
        ++line;
    }
    return hits;
}

bool CFileSearch::ReadRegularFile(const QString& path, QByteArray* bytes)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead, nullptr))
        return false;
    const qint64 length = file.GetLength();
    if (length < 0 || length > kMaxFileSize)
        return false;
    // One byte more than the limit tells a file that grew meanwhile; a read that fails part of
    // the way leaves the file unsearched, not searched in part.
    bytes->resize(qsizetype(kMaxFileSize) + 1);
    const qint64 got = file.Read(bytes->data(), bytes->size(), nullptr);
    bytes->resize(qsizetype(std::max<qint64>(got, 0)));
    return got >= 0 && got <= kMaxFileSize;
}

CFileSearch::Summary CFileSearch::Run(const std::atomic<bool>& stop,
                                      const std::function<void(const QList<Hit>&)>& sink) const
{
    Summary summary;
    QList<Hit> batch;
    QElapsedTimer sinceBatch;
    sinceBatch.start();
    // Links to folders are not followed, so a link back up cannot make the walk endless; FIFOs,
    // sockets and devices are not listed (no QDir::System), and a link to one is refused when
    // it is opened.
    QDirIterator it(m_options.folder, Patterns(m_options.patterns), QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        if (stop.load()) {
            summary.stopped = true;
            break;
        }
        const QString path = it.next();
        QByteArray bytes;
        const auto open = m_options.openTexts.constFind(it.fileInfo().canonicalFilePath());
        if (open != m_options.openTexts.constEnd())
            bytes = *open;
        else if (!ReadRegularFile(path, &bytes)) {
            ++summary.skipped;
            continue;
        }
        ++summary.files;
        const QList<Hit> hits = SearchBytes(path, bytes, kMaxHits - summary.hits + 1);
        summary.hits += int(hits.size());
        batch += hits;
        if (summary.hits > kMaxHits) {
            batch.resize(batch.size() - (summary.hits - kMaxHits));
            summary.hits = kMaxHits;
            summary.cut = true;
        }
        if (batch.size() >= kBatchHits ||
            (!batch.isEmpty() && sinceBatch.elapsed() >= kBatchMillis)) {
            sink(batch);
            batch.clear();
            sinceBatch.restart();
        }
        if (summary.cut)
            break;
    }
    if (!batch.isEmpty())
        sink(batch);
    return summary;
}
