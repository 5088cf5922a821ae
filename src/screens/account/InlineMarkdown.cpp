#include "screens/account/InlineMarkdown.h"

#include <optional>
#include <vector>

namespace vundel {

namespace {

struct Node {
    enum class Type { text, delimiter, bracket, code, link, emphasis, strong };
    Type type = Type::text;
    QString text;
    // A run of "*" or "_".
    QChar mark;
    int count = 0;
    bool canOpen = false;
    bool canClose = false;
    // A "[" that may still open a link.
    bool active = true;
    QString url;
    std::vector<Node> children;
};

Node textNode(QString text) {
    Node n;
    n.text = std::move(text);
    return n;
}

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

class Parser {
public:
    explicit Parser(const QString& text) : m_s(text) {}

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
        processEmphasis(m_nodes);
        return std::move(m_nodes);
    }

    static void processEmphasis(std::vector<Node>& list);

private:
    void plain() {
        appendText(QString(m_s[m_i]));
        ++m_i;
    }

    QChar at(qsizetype i) const { return i >= 0 && i < m_s.size() ? m_s[i] : QChar(); }

    void appendText(const QString& text) {
        if (!m_nodes.empty() && m_nodes.back().type == Node::Type::text)
            m_nodes.back().text += text;
        else
            m_nodes.push_back(textNode(text));
    }

    void escape() {
        const QChar next = at(m_i + 1);
        if (isAsciiPunctuation(next)) {
            appendText(QString(next));
            m_i += 2;
        } else if (next == u'\n') {
            appendText(QStringLiteral("\n"));
            m_i += 2;
        } else {
            appendText(QStringLiteral("\\"));
            ++m_i;
        }
    }

    void codeSpan() {
        qsizetype n = 0;
        while (at(m_i + n) == u'`')
            ++n;
        // The closing run has exactly as many backticks.
        for (qsizetype j = m_i + n; j < m_s.size();) {
            if (m_s[j] != u'`') {
                ++j;
                continue;
            }
            qsizetype k = 0;
            while (at(j + k) == u'`')
                ++k;
            if (k == n) {
                QString content = m_s.mid(m_i + n, j - m_i - n);
                if (content.size() >= 2 && content.front() == u' ' && content.back() == u' ' &&
                    !content.trimmed().isEmpty())
                    content = content.mid(1, content.size() - 2);
                Node code;
                code.type = Node::Type::code;
                code.text = content;
                m_nodes.push_back(std::move(code));
                m_i = j + k;
                return;
            }
            j += k;
        }
        appendText(m_s.mid(m_i, n));
        m_i += n;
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
        Node d;
        d.type = Node::Type::delimiter;
        d.mark = mark;
        d.count = int(n);
        d.text = QString(n, mark);
        if (mark == u'*') {
            d.canOpen = leftFlanking;
            d.canClose = rightFlanking;
        } else {
            // No emphasis inside words with underscores.
            d.canOpen = leftFlanking && (!rightFlanking || isPunctuation(before));
            d.canClose = rightFlanking && (!leftFlanking || isPunctuation(after));
        }
        m_nodes.push_back(std::move(d));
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
        Node link;
        link.type = Node::Type::link;
        link.url = m_s.mid(m_i + 1, j - m_i - 1);
        link.children.push_back(textNode(link.url));
        m_nodes.push_back(std::move(link));
        m_i = j + 1;
        return true;
    }

    void openBracket() {
        Node b;
        b.type = Node::Type::bracket;
        b.text = QStringLiteral("[");
        m_nodes.push_back(std::move(b));
        m_brackets.push_back(m_nodes.size() - 1);
        ++m_i;
    }

    // "(destination)" or "(destination "title")" right after the "]" at m_i.
    bool destination(QString* url, qsizetype* end) const {
        qsizetype j = m_i + 1;
        if (at(j) != u'(')
            return false;
        ++j;
        const auto skipSpaces = [&] {
            while (at(j) == u' ' || at(j) == u'\t' || at(j) == u'\n')
                ++j;
        };
        skipSpaces();
        const qsizetype start = j;
        if (at(j) == u'<') {
            while (j < m_s.size() && m_s[j] != u'>' && m_s[j] != u'\n')
                ++j;
            if (at(j) != u'>')
                return false;
            *url = m_s.mid(start + 1, j - start - 1);
            ++j;
        } else {
            int depth = 0;
            while (j < m_s.size() && !m_s[j].isSpace()) {
                if (m_s[j] == u'(')
                    ++depth;
                else if (m_s[j] == u')' && depth-- == 0)
                    break;
                ++j;
            }
            *url = m_s.mid(start, j - start);
        }
        skipSpaces();
        const QChar quote = at(j);
        if (quote == u'"' || quote == u'\'' || quote == u'(') {
            const QChar closing = quote == u'(' ? QChar(u')') : quote;
            ++j;
            while (j < m_s.size() && m_s[j] != closing)
                ++j;
            if (at(j) != closing)
                return false;
            ++j;
            skipSpaces();
        }
        if (at(j) != u')')
            return false;
        *end = j + 1;
        return true;
    }

    void closeBracket() {
        if (m_brackets.empty()) {
            appendText(QStringLiteral("]"));
            ++m_i;
            return;
        }
        const size_t opener = m_brackets.back();
        m_brackets.pop_back();
        QString url;
        qsizetype end = 0;
        if (!m_nodes[opener].active || !destination(&url, &end)) {
            appendText(QStringLiteral("]"));
            ++m_i;
            return;
        }
        Node link;
        link.type = Node::Type::link;
        link.url = url.trimmed();
        for (size_t k = opener + 1; k < m_nodes.size(); ++k)
            link.children.push_back(std::move(m_nodes[k]));
        processEmphasis(link.children);
        m_nodes.erase(m_nodes.begin() + qsizetype(opener), m_nodes.end());
        m_nodes.push_back(std::move(link));
        // Links do not nest.
        for (const size_t earlier : m_brackets)
            m_nodes[earlier].active = false;
        m_i = end;
    }

    const QString& m_s;
    qsizetype m_i = 0;
    std::vector<Node> m_nodes;
    std::vector<size_t> m_brackets;
};

void Parser::processEmphasis(std::vector<Node>& list) {
    size_t c = 0;
    while (c < list.size()) {
        if (list[c].type != Node::Type::delimiter || !list[c].canClose) {
            ++c;
            continue;
        }
        std::optional<size_t> opener;
        for (size_t j = c; j-- > 0;) {
            const Node& n = list[j];
            if (n.type != Node::Type::delimiter || n.mark != list[c].mark || !n.canOpen)
                continue;
            // A run that could both open and close does not pair with one whose
            // length would make the sum a multiple of three.
            if ((n.canClose || list[c].canOpen) && (n.count + list[c].count) % 3 == 0 &&
                !(n.count % 3 == 0 && list[c].count % 3 == 0))
                continue;
            opener = j;
            break;
        }
        if (!opener) {
            ++c;
            continue;
        }
        const size_t o = *opener;
        const int use = list[o].count >= 2 && list[c].count >= 2 ? 2 : 1;
        Node wrap;
        wrap.type = use == 2 ? Node::Type::strong : Node::Type::emphasis;
        for (size_t k = o + 1; k < c; ++k)
            wrap.children.push_back(std::move(list[k]));
        list.erase(list.begin() + qsizetype(o) + 1, list.begin() + qsizetype(c));
        list.insert(list.begin() + qsizetype(o) + 1, std::move(wrap));
        c = o + 2;
        for (const size_t k : {o, c}) {
            list[k].count -= use;
            list[k].text = QString(list[k].count, list[k].mark);
        }
        if (list[c].count == 0)
            list.erase(list.begin() + qsizetype(c));
        if (list[o].count == 0) {
            list.erase(list.begin() + qsizetype(o));
            --c;
        }
    }
}

struct Style {
    bool strong = false;
    bool emphasis = false;
    QString link;
};

void flatten(const std::vector<Node>& nodes, Style style, int depth, QList<TextRun>& runs) {
    if (depth > InlineMarkdown::kMaxDepth)
        throw InlineMarkdown::ParseError();
    const auto add = [&](const QString& text, bool code) {
        if (text.isEmpty())
            return;
        TextRun run{text, style.strong, style.emphasis, code, style.link};
        if (!runs.isEmpty()) {
            TextRun& last = runs.last();
            if (last.strong == run.strong && last.emphasis == run.emphasis &&
                last.code == run.code && last.link == run.link) {
                last.text += text;
                return;
            }
        }
        runs.append(std::move(run));
    };
    for (const Node& n : nodes) {
        switch (n.type) {
        case Node::Type::text:
        case Node::Type::delimiter:
        case Node::Type::bracket:
            add(n.text, false);
            break;
        case Node::Type::code:
            add(n.text, true);
            break;
        case Node::Type::link: {
            Style inner = style;
            inner.link = n.url;
            flatten(n.children, inner, depth + 1, runs);
            break;
        }
        case Node::Type::emphasis:
        case Node::Type::strong: {
            Style inner = style;
            (n.type == Node::Type::strong ? inner.strong : inner.emphasis) = true;
            flatten(n.children, inner, depth + 1, runs);
            break;
        }
        }
    }
}

} // namespace

QList<TextRun> InlineMarkdown::parse(const QString& text) {
    const std::vector<Node> nodes = Parser(text).run();
    QList<TextRun> runs;
    flatten(nodes, {}, 0, runs);
    return runs;
}

} // namespace vundel
