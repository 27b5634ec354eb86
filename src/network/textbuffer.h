#pragma once

#include <QString>

namespace network {

// A chunked text buffer: the content is the first Length() characters of an internal text of
// Capacity() characters; the rest is a reserve that grows one chunk at a time, so an addition
// copies only the text added. Used to build the long participant lists sent to the web service.
class cStringBuilder {
public:
    // Subscript out of range (an index beyond the content).
    static constexpr int ErrorSubscript = 9;

    int Length() const { return m_length; }
    int Capacity() const { return static_cast<int>(m_text.size()); }
    int ChunkSize() const { return m_chunk; }
    void setChunkSize(int chunk) { m_chunk = chunk > 0 ? chunk : 1; }

    QString ToString() const { return m_text.left(m_length); }
    // Replaces the whole content; an empty text also drops the reserve.
    void setTheString(const QString &text);

    void Append(const QString &text);
    void AppendByVal(QString text) { Append(text); }
    // Inserts before the 0-based position index (0 to Length()); false (error 9, nothing changed)
    // beyond the content.
    bool Insert(int index, const QString &text);
    bool InsertByVal(int index, QString text) { return Insert(index, text); }
    // Removes count characters from the 0-based position index; the capacity stays. False (error
    // 9, nothing changed) when index or index + count lies beyond the content.
    bool Remove(int index, int count);
    // 1-based position of text in the content, searched from the 1-based position start (from the
    // beginning when start is 0 or less); 0 when absent. The reserve is never searched.
    int Find(const QString &text, int start = 0, Qt::CaseSensitivity compare = Qt::CaseSensitive) const;
    // Gives back the reserve beyond one chunk.
    void HeapMinimize();

private:
    void reservar(int needed);
    QString m_text;  // content followed by the reserve (blanks)
    int m_length = 0;
    int m_chunk = 8192;
};

}  // namespace network
