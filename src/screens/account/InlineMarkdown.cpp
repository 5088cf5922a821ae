#include "screens/account/InlineMarkdown.h"

#include <QHash>

#include <array>
#include <vector>

namespace vundel {

// One pass over the text builds a flat list of nodes; emphasis and links become
// marks on those nodes instead of subtrees, and every look-ahead reads a table
// built once, so the work grows with the length of the text, whatever it holds.

namespace {

struct Node {
    enum class Type { text, delimiter, bracket, code, linkStart, linkEnd };
    Type type = Type::text;
    QString text;
    // A run of "*" or "_".
    QChar mark;
    int count = 0;
    bool canOpen = false;
    bool canClose = false;
    QString url;
    // Emphasis that this run closes, innermost first (true: strong), and opens,
    // innermost first.
    std::vector<bool> closes;
    std::vector<bool> opens;
    // Neighbours in the stack of delimiter runs still open to pairing.
    int prev = -1;
    int next = -1;
    bool stacked = false;
};

// The start and the end of the text count as white space.
bool isSpace(QChar c) {
    return c.isNull() || c.isSpace();
}
bool isPunctuation(QChar c) {
    return c.isPunct() || c.isSymbol();
}
bool isAsciiPunctuation(QChar c) {
    return c.unicode() < 128 && c.isPrint() && isPunctuation(c);
}
bool isLinkSpace(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n';
}
bool isSpecial(QChar c) {
    switch (c.unicode()) {
    case u'\\':
    case u'`':
    case u'*':
    case u'_':
    case u'<':
    case u'[':
    case u']':
        return true;
    default:
        return false;
    }
}

// For every position, the first position at or after it that holds a wanted
// character (the text's size when none does).
std::vector<qsizetype> nextWhere(const QString& s, bool (*wanted)(QChar)) {
    std::vector<qsizetype> next(size_t(s.size()) + 1);
    next[size_t(s.size())] = s.size();
    for (qsizetype i = s.size(); i-- > 0;)
        next[size_t(i)] = wanted(s[i]) ? i : next[size_t(i) + 1];
    return next;
}

class Parser {
public:
    explicit Parser(const QString& text) : m_s(text) { buildTables(); }

    std::vector<Node> run() {
        while (m_i < m_s.size()) {
            const QChar c = m_s[m_i];
            if (c == u'\\')
                escape();
            else if (c == u'`')
                codeSpan();
            else if (c == u'*' || c == u'_')
                delimiterRun();
            else if (c == u'<' && autolink())
                continue;
            else if (c == u'[')
                openBracket();
            else if (c == u']')
                closeBracket();
            else
                plain();
        }
        processEmphasis(-1);
        return std::move(m_nodes);
    }

private:
    void buildTables() {
        m_nextSpace = nextWhere(m_s, [](QChar c) { return c.isSpace(); });
        m_nextNonLinkSpace = nextWhere(m_s, [](QChar c) { return !isLinkSpace(c); });
        m_nextAngleEnd = nextWhere(m_s, [](QChar c) { return c == u'>' || c == u'\n'; });
        m_nextDoubleQuote = nextWhere(m_s, [](QChar c) { return c == u'"'; });
        m_nextSingleQuote = nextWhere(m_s, [](QChar c) { return c == u'\''; });
        m_nextParen = nextWhere(m_s, [](QChar c) { return c == u')'; });

        // A destination without angle brackets ends at the first ")" that its
        // own "(" do not balance: the first later position whose running
        // balance falls below the balance at its start.
        const size_t n = size_t(m_s.size());
        std::vector<int> balance(n + 1, 0);
        for (size_t i = 0; i < n; ++i)
            balance[i + 1] = balance[i] + (m_s[qsizetype(i)] == u'('   ? 1
                                           : m_s[qsizetype(i)] == u')' ? -1
                                                                       : 0);
        m_unbalancedClose.assign(n + 1, -1);
        std::vector<size_t> waiting;
        for (size_t q = 0; q <= n; ++q) {
            while (!waiting.empty() && balance[q] < balance[waiting.back()]) {
                m_unbalancedClose[waiting.back()] = qsizetype(q) - 1;
                waiting.pop_back();
            }
            waiting.push_back(q);
        }

        // Maximal backtick runs by length, in text order.
        for (qsizetype i = 0; i < m_s.size();) {
            if (m_s[i] != u'`') {
                ++i;
                continue;
            }
            qsizetype k = 0;
            while (i + k < m_s.size() && m_s[i + k] == u'`')
                ++k;
            m_backtickRuns[k].push_back(i);
            i += k;
        }
    }

    void plain() {
        qsizetype end = m_i + 1;
        while (end < m_s.size() && !isSpecial(m_s[end]))
            ++end;
        appendText(QStringView(m_s).mid(m_i, end - m_i));
        m_i = end;
    }

    QChar at(qsizetype i) const { return i >= 0 && i < m_s.size() ? m_s[i] : QChar(); }

    void appendText(QStringView text) {
        if (!m_nodes.empty() && m_nodes.back().type == Node::Type::text)
            m_nodes.back().text += text;
        else
            m_nodes.push_back(Node{.text = text.toString()});
    }

    void escape() {
        const QChar next = at(m_i + 1);
        if (isAsciiPunctuation(next)) {
            appendText(QStringView(&m_s.constData()[m_i + 1], 1));
            m_i += 2;
        } else if (next == u'\n') {
            appendText(u"\n");
            m_i += 2;
        } else {
            appendText(u"\\");
            ++m_i;
        }
    }

    // The first backtick run of exactly `length` that starts at or after `from`.
    qsizetype closingRun(qsizetype length, qsizetype from) {
        const auto runs = m_backtickRuns.constFind(length);
        if (runs == m_backtickRuns.cend())
            return -1;
        // Openers come in text order, so each length's cursor only moves on.
        size_t& cursor = m_backtickCursor[length];
        while (cursor < runs->size() && (*runs)[cursor] < from)
            ++cursor;
        return cursor < runs->size() ? (*runs)[cursor] : -1;
    }

    void codeSpan() {
        qsizetype n = 0;
        while (at(m_i + n) == u'`')
            ++n;
        const qsizetype j = closingRun(n, m_i + n);
        if (j < 0) {
            appendText(QStringView(m_s).mid(m_i, n));
            m_i += n;
            return;
        }
        QString content = m_s.mid(m_i + n, j - m_i - n);
        if (content.size() >= 2 && content.front() == u' ' && content.back() == u' ' &&
            !content.trimmed().isEmpty())
            content = content.mid(1, content.size() - 2);
        m_nodes.push_back(Node{.type = Node::Type::code, .text = content});
        m_i = j + n;
    }

    void delimiterRun() {
        const QChar mark = m_s[m_i];
        qsizetype n = 0;
        while (at(m_i + n) == mark)
            ++n;
        const QChar before = at(m_i - 1);
        const QChar after = at(m_i + n);
        const bool leftFlanking =
            !isSpace(after) && (!isPunctuation(after) || isSpace(before) || isPunctuation(before));
        const bool rightFlanking =
            !isSpace(before) && (!isPunctuation(before) || isSpace(after) || isPunctuation(after));
        Node d{.type = Node::Type::delimiter, .mark = mark, .count = int(n)};
        if (mark == u'*') {
            d.canOpen = leftFlanking;
            d.canClose = rightFlanking;
        } else {
            // No emphasis inside words with underscores.
            d.canOpen = leftFlanking && (!rightFlanking || isPunctuation(before));
            d.canClose = rightFlanking && (!leftFlanking || isPunctuation(after));
        }
        m_nodes.push_back(std::move(d));
        push(int(m_nodes.size()) - 1);
        m_i += n;
    }

    bool autolink() {
        qsizetype j = m_i + 1;
        qsizetype schemeLength = 0;
        while (j < m_s.size() &&
               (m_s[j].isLetterOrNumber() || m_s[j] == u'+' || m_s[j] == u'.' || m_s[j] == u'-') &&
               m_s[j].unicode() < 128) {
            ++j;
            ++schemeLength;
        }
        if (schemeLength < 2 || schemeLength > 32 || !m_s[m_i + 1].isLetter() || at(j) != u':')
            return false;
        while (j < m_s.size() && m_s[j] != u'>' && m_s[j] != u'<' && !m_s[j].isSpace())
            ++j;
        if (at(j) != u'>')
            return false;
        const QString url = m_s.mid(m_i + 1, j - m_i - 1);
        m_nodes.push_back(Node{.type = Node::Type::linkStart, .url = url});
        m_nodes.push_back(Node{.text = url});
        m_nodes.push_back(Node{.type = Node::Type::linkEnd});
        m_i = j + 1;
        return true;
    }

    void openBracket() {
        m_nodes.push_back(Node{.type = Node::Type::bracket, .text = QStringLiteral("[")});
        m_brackets.push_back(m_nodes.size() - 1);
        ++m_i;
    }

    qsizetype skipLinkSpaces(qsizetype j) const {
        return j >= m_s.size() ? j : m_nextNonLinkSpace[size_t(j)];
    }

    // "(destination)" or "(destination "title")" right after the "]" at m_i:
    // the destination's bounds and the end of the whole, or false.
    bool destination(qsizetype* urlStart, qsizetype* urlEnd, qsizetype* end) const {
        qsizetype j = m_i + 1;
        if (at(j) != u'(')
            return false;
        j = skipLinkSpaces(j + 1);
        const qsizetype start = j;
        if (at(j) == u'<') {
            j = m_nextAngleEnd[size_t(j)];
            if (at(j) != u'>')
                return false;
            *urlStart = start + 1;
            *urlEnd = j;
            ++j;
        } else {
            j = m_nextSpace[size_t(j)];
            const qsizetype close = m_unbalancedClose[size_t(start)];
            if (close >= 0 && close < j)
                j = close;
            *urlStart = start;
            *urlEnd = j;
        }
        j = skipLinkSpaces(j);
        const QChar quote = at(j);
        if (quote == u'"' || quote == u'\'' || quote == u'(') {
            const auto& next = quote == u'"'    ? m_nextDoubleQuote
                               : quote == u'\'' ? m_nextSingleQuote
                                                : m_nextParen;
            j = next[size_t(j) + 1];
            if (j >= m_s.size())
                return false;
            j = skipLinkSpaces(j + 1);
        }
        if (at(j) != u')')
            return false;
        *end = j + 1;
        return true;
    }

    void closeBracket() {
        if (m_brackets.empty()) {
            appendText(u"]");
            ++m_i;
            return;
        }
        const size_t opener = m_brackets.back();
        m_brackets.pop_back();
        // Links do not nest: brackets opened before a link can no longer open one.
        const bool active = m_brackets.size() >= m_activeFrom;
        m_activeFrom = std::min(m_activeFrom, m_brackets.size());
        qsizetype urlStart = 0, urlEnd = 0, end = 0;
        if (!active || !destination(&urlStart, &urlEnd, &end)) {
            appendText(u"]");
            ++m_i;
            return;
        }
        processEmphasis(int(opener));
        Node& start = m_nodes[opener];
        start.type = Node::Type::linkStart;
        start.text.clear();
        start.url = m_s.mid(urlStart, urlEnd - urlStart).trimmed();
        m_nodes.push_back(Node{.type = Node::Type::linkEnd});
        m_activeFrom = m_brackets.size();
        m_i = end;
    }

    void push(int index) {
        Node& n = m_nodes[size_t(index)];
        n.prev = m_top;
        n.next = -1;
        n.stacked = true;
        if (m_top >= 0)
            m_nodes[size_t(m_top)].next = index;
        m_top = index;
    }
    void unlink(int index) {
        Node& n = m_nodes[size_t(index)];
        if (!n.stacked)
            return;
        if (n.prev >= 0)
            m_nodes[size_t(n.prev)].next = n.next;
        if (n.next >= 0)
            m_nodes[size_t(n.next)].prev = n.prev;
        if (m_top == index)
            m_top = n.prev;
        n.stacked = false;
    }

    // Pairs the delimiter runs after node `bottom` and takes them off the stack.
    void processEmphasis(int bottom) {
        int first = -1;
        for (int k = m_top; k > bottom; k = m_nodes[size_t(k)].prev)
            first = k;
        // Where the search for an opener stopped before, per mark, whether the
        // closer can open, and its length modulo 3: no opener lies above it.
        std::array<int, 12> openersBottom;
        openersBottom.fill(bottom);
        const auto slot = [](const Node& n) {
            return (n.mark == u'*' ? 0 : 6) + (n.canOpen ? 3 : 0) + n.count % 3;
        };
        int current = first;
        while (current >= 0) {
            Node& closer = m_nodes[size_t(current)];
            if (!closer.canClose) {
                current = closer.next;
                continue;
            }
            const int stop = std::max(bottom, openersBottom[size_t(slot(closer))]);
            int opener = -1;
            for (int j = closer.prev; j > stop; j = m_nodes[size_t(j)].prev) {
                const Node& n = m_nodes[size_t(j)];
                if (n.mark != closer.mark || !n.canOpen)
                    continue;
                // A run that could both open and close does not pair with one whose
                // length would make the sum a multiple of three.
                if ((n.canClose || closer.canOpen) && (n.count + closer.count) % 3 == 0 &&
                    !(n.count % 3 == 0 && closer.count % 3 == 0))
                    continue;
                opener = j;
                break;
            }
            if (opener < 0) {
                openersBottom[size_t(slot(closer))] = closer.prev;
                const int next = closer.next;
                if (!closer.canOpen)
                    unlink(current);
                current = next;
                continue;
            }
            Node& o = m_nodes[size_t(opener)];
            const bool strong = o.count >= 2 && closer.count >= 2;
            const int use = strong ? 2 : 1;
            o.opens.push_back(strong);
            closer.closes.push_back(strong);
            // Runs between the pair can pair with nothing outside it any more.
            for (int k = o.next; k != current;) {
                const int next = m_nodes[size_t(k)].next;
                unlink(k);
                k = next;
            }
            o.count -= use;
            closer.count -= use;
            // A shorter opener may now pair where its old length could not: search it
            // again (everything between it and this closer is gone already).
            for (int& stop : openersBottom)
                if (stop >= opener)
                    stop = o.prev;
            if (o.count == 0)
                unlink(opener);
            if (closer.count == 0) {
                const int next = closer.next;
                unlink(current);
                current = next;
            }
        }
        for (int k = first; k >= 0;) {
            const int next = m_nodes[size_t(k)].next;
            unlink(k);
            k = next;
        }
    }

    const QString& m_s;
    qsizetype m_i = 0;
    std::vector<Node> m_nodes;
    std::vector<size_t> m_brackets;
    // Brackets at this depth of `m_brackets` and above may still open a link.
    size_t m_activeFrom = 0;
    int m_top = -1;

    std::vector<qsizetype> m_nextSpace;
    std::vector<qsizetype> m_nextNonLinkSpace;
    std::vector<qsizetype> m_nextAngleEnd;
    std::vector<qsizetype> m_nextDoubleQuote;
    std::vector<qsizetype> m_nextSingleQuote;
    std::vector<qsizetype> m_nextParen;
    std::vector<qsizetype> m_unbalancedClose;
    QHash<qsizetype, std::vector<qsizetype>> m_backtickRuns;
    QHash<qsizetype, size_t> m_backtickCursor;
};

class Flattener {
public:
    QList<TextRun> run(const std::vector<Node>& nodes) {
        for (const Node& n : nodes) {
            switch (n.type) {
            case Node::Type::text:
            case Node::Type::bracket:
                add(n.text, false);
                break;
            case Node::Type::code:
                add(n.text, true);
                break;
            case Node::Type::delimiter:
                for (const bool strong : n.closes)
                    close(strong);
                add(QString(n.count, n.mark), false);
                for (auto it = n.opens.rbegin(); it != n.opens.rend(); ++it)
                    open(*it);
                break;
            case Node::Type::linkStart:
                m_link = n.url;
                deeper();
                break;
            case Node::Type::linkEnd:
                m_link.clear();
                --m_depth;
                break;
            }
        }
        return std::move(m_runs);
    }

private:
    void deeper() {
        if (++m_depth > InlineMarkdown::kMaxDepth)
            throw InlineMarkdown::ParseError();
    }
    void open(bool strong) {
        ++(strong ? m_strong : m_emphasis);
        deeper();
    }
    void close(bool strong) {
        --(strong ? m_strong : m_emphasis);
        --m_depth;
    }
    void add(const QString& text, bool code) {
        if (text.isEmpty())
            return;
        TextRun run{text, m_strong > 0, m_emphasis > 0, code, m_link};
        if (!m_runs.isEmpty()) {
            TextRun& last = m_runs.last();
            if (last.strong == run.strong && last.emphasis == run.emphasis &&
                last.code == run.code && last.link == run.link) {
                last.text += text;
                return;
            }
        }
        m_runs.append(std::move(run));
    }

    QList<TextRun> m_runs;
    int m_strong = 0;
    int m_emphasis = 0;
    int m_depth = 0;
    QString m_link;
};

} // namespace

QList<TextRun> InlineMarkdown::parse(const QString& text) {
    return Flattener().run(Parser(text).run());
}

} // namespace vundel
