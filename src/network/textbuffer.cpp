/*
 * Keeps text in a buffer longer than its content: m_length marks where the content ends, and the
 * rest is reserve. Additions call reservar first and then overwrite characters in place, so the
 * internal text grows by chunks. Removals shift the tail left and keep the capacity.
 */
#include "network/textbuffer.h"

namespace network {

// Rounds the shortfall up to whole chunks: capacity and chunk 8192 with needed 8193 give (1 +
// 8191) / 8192 = 1 chunk, so capacity 16384.
void cStringBuilder::reservar(int needed)
{
    if (needed <= Capacity())
        return;
    const int chunks = (needed - Capacity() + m_chunk - 1) / m_chunk;
    m_text.append(QString(qsizetype(chunks) * m_chunk, QLatin1Char(' ')));
}

void cStringBuilder::setTheString(const QString &text)
{
    if (text.isEmpty()) {
        m_text.clear();
        m_length = 0;
        return;
    }
    reservar(static_cast<int>(text.size()));
    m_text.replace(0, text.size(), text);
    m_length = static_cast<int>(text.size());
}

void cStringBuilder::Append(const QString &text)
{
    if (text.isEmpty())
        return;
    reservar(m_length + static_cast<int>(text.size()));
    m_text.replace(m_length, text.size(), text);
    m_length += static_cast<int>(text.size());
}

bool cStringBuilder::Insert(int index, const QString &text)
{
    if (index < 0 || index > m_length)
        return false;
    if (text.isEmpty())
        return true;
    const int n = static_cast<int>(text.size());
    reservar(m_length + n);
    // The content from index moves right by the length of the new text.
    m_text.replace(index + n, m_length - index, m_text.mid(index, m_length - index));
    m_text.replace(index, n, text);
    m_length += n;
    return true;
}

bool cStringBuilder::Remove(int index, int count)
{
    if (index < 0 || count < 0 || index > m_length || index + count > m_length)
        return false;
    const int tail = m_length - index - count;
    // For "abcdef", index 1, count 2, the tail "def" moves to 1 and blanks fill 4 and 5, leaving
    // length 4.
    m_text.replace(index, tail, m_text.mid(index + count, tail));
    m_text.replace(index + tail, count, QString(count, QLatin1Char(' ')));
    m_length -= count;
    return true;
}

int cStringBuilder::Find(const QString &text, int start, Qt::CaseSensitivity compare) const
{
    const int from = start > 0 ? start - 1 : 0;
    // An empty text still matches at the very end: content "abc" with start 4 gives from 3 and
    // returns 4.
    if (from >= m_length && !(text.isEmpty() && from == m_length))
        return 0;
    const qsizetype at = QStringView(m_text).left(m_length).indexOf(text, from, compare);
    return at < 0 ? 0 : static_cast<int>(at) + 1;
}

void cStringBuilder::HeapMinimize()
{
    int capacity = Capacity();
    // Length 100, capacity 24576 and chunk 8192 step down to 16384, then 8192, where the reserve
    // of 8092 fits one chunk.
    while (capacity - m_length > m_chunk)
        capacity -= m_chunk;
    m_text.truncate(capacity);
}

}  // namespace network
