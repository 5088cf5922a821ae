#pragma once

// Inline Markdown (emphasis, strong emphasis, code, links) as styled runs of text.

#include <QList>
#include <QString>

#include <exception>

namespace vundel {

/// A stretch of text with one set of attributes.
struct TextRun {
    QString text;
    bool strong = false;
    bool emphasis = false;
    bool code = false;
    /// The link's destination as written; empty when the run is no link.
    QString link;

    friend bool operator==(const TextRun&, const TextRun&) = default;
};

/// Inline syntax only, with white space kept as written: line breaks stay
/// line breaks, and list, quote and heading markers stay plain text.
class InlineMarkdown {
public:
    /// Emphasis and links nested deeper than this are refused.
    static constexpr int kMaxDepth = 16;

    class ParseError : public std::exception {
    public:
        const char* what() const noexcept override { return "inline markdown refused"; }
    };

    /// Throws `ParseError` for text it refuses to format.
    static QList<TextRun> parse(const QString& text);
};

} // namespace vundel
