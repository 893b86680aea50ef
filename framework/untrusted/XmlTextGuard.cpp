/*
 * Walks the text once without building a tree, counting nesting, elements and attributes against
 * fixed limits. The check first settles length, encoding and control characters, then steps over
 * plain text and hands each '<' to skipMarkup, which passes start tags on to skipTagBody. One
 * scanner holds the position and one shape holds the counts, both passed by reference through
 * these functions. The first verdict other than safe ends the walk and is returned as it is.
 */
#include "framework/untrusted/XmlTextGuard.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace amp_ui
{

namespace
{
    /** A cursor over the text that never moves past its end. */
    class Scanner
    {
    public:
        Scanner (const char* textToScan, std::size_t numBytes) : position (textToScan), end (textToScan + numBytes) {}

        bool atEnd() const noexcept { return position >= end; }
        // The end reads as a zero byte. The check cuts the text at its first zero, so the two
        // cannot be confused, and callers comparing with '>' or '=' simply fail there.
        char peek (std::size_t ahead = 0) const noexcept { return position + ahead < end ? position[ahead] : '\0'; }
        // The step is cut to what is left, which keeps end - position from going negative in the
        // other methods.
        void advance (std::size_t count = 1) noexcept { position += juce::jmin (count, (std::size_t) (end - position)); }

        bool startsWith (const char* prefix) const noexcept
        {
            const auto length = std::strlen (prefix);
            // The length is compared first, so memcmp does not read past the end.
            return (std::size_t) (end - position) >= length && std::memcmp (position, prefix, length) == 0;
        }

        /** Moves just past the next occurrence of the marker; false when there is none. */
        bool skipPast (const char* marker) noexcept
        {
            // The search includes the current position, and without a match it leaves the scanner
            // at the end of the text.
            for (; ! atEnd(); advance())
                if (startsWith (marker))
                {
                    advance (std::strlen (marker));
                    return true;
                }

            return false;
        }

        void skipWhitespace() noexcept
        {
            while (! atEnd() && isWhitespace (peek()))
                advance();
        }

        /** A name of the characters the parser takes for identifiers; false when there is none. */
        bool skipName() noexcept
        {
            const auto* start = position;
            while (! atEnd() && isNameCharacter (peek()))
                advance();

            return position != start;
        }

        static bool isWhitespace (char c) noexcept { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

    private:
        static bool isNameCharacter (char c) noexcept
        {
            const auto byte = (unsigned char) c;
            // Bytes from 0x80 up belong to multi-byte UTF-8 characters and count as name
            // characters. The unsigned value matters for isalnum too, which is undefined for
            // negative arguments other than EOF.
            return byte >= 0x80 || std::isalnum (byte) || c == '_' || c == '-' || c == ':' || c == '.';
        }

        const char* position;
        const char* end;
    };

    bool hasOnlyXmlCharacters (const char* text, std::size_t numBytes) noexcept
    {
        for (std::size_t i = 0; i < numBytes; ++i)
        {
            // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and fall below
            // 0x20 without this cast.
            const auto byte = (unsigned char) text[i];
            if (byte < 0x20 && ! Scanner::isWhitespace ((char) byte))
                return false;
        }

        return true;
    }

    using Verdict = XmlTextGuard::Verdict;

    /** What the text holds so far, checked against the limits as it grows. */
    struct Shape
    {
        // The depth falls again when an element closes; the other two only grow.
        int depth = 0, elements = 0, attributes = 0;

        Verdict openElement() noexcept
        {
            // Counting comes before comparing, so exactly the maximum depth passes and one level
            // more is refused.
            if (++depth > XmlTextGuard::maximumDepth)
                return Verdict::tooDeep;

            return ++elements > XmlTextGuard::maximumElements ? Verdict::tooManyElements : Verdict::safe;
        }

        Verdict addAttribute() noexcept
        {
            return ++attributes > XmlTextGuard::maximumAttributes ? Verdict::tooManyAttributes : Verdict::safe;
        }
    };

    /** From just after '<' and the name: name="value" pairs, then '>' or "/>". */
    Verdict skipTagBody (Scanner& scanner, Shape& shape) noexcept
    {
        for (;;)
        {
            scanner.skipWhitespace();

            // This has to come before the name, since '/' is not a name character and would be
            // reported as malformed.
            if (scanner.startsWith ("/>"))
            {
                scanner.advance (2);
                // The element was counted as open before its body was scanned, so closing it here
                // takes that level back. A plain '>' leaves the level open for the end tag.
                --shape.depth;
                return Verdict::safe;
            }

            if (scanner.peek() == '>')
            {
                scanner.advance();
                return Verdict::safe;
            }

            // At the end of the text no name is found, so an unfinished tag ends the loop here.
            if (! scanner.skipName())
                return Verdict::malformed;

            scanner.skipWhitespace();
            if (scanner.peek() != '=')
                return Verdict::malformed;

            scanner.advance();
            scanner.skipWhitespace();

            const auto quote = scanner.peek();
            if (quote != '"' && quote != '\'')
                return Verdict::malformed;

            scanner.advance();
            // skipPast needs a zero-terminated marker. Searching for the same quote lets the value
            // hold '>' or the other kind of quote.
            const char closingQuote[] { quote, '\0' };
            if (! scanner.skipPast (closingQuote))
                return Verdict::malformed;

            if (const auto counted = shape.addAttribute(); counted != Verdict::safe)
                return counted;
        }
    }

    Verdict skipMarkup (Scanner& scanner, Shape& shape) noexcept
    {
        const auto wellFormedIf = [] (bool wellFormed) { return wellFormed ? Verdict::safe : Verdict::malformed; };

        if (scanner.startsWith ("<?"))
            return wellFormedIf (scanner.skipPast ("?>"));

        // Comments must be recognised before the broader "<!" test below, which would refuse them.
        if (scanner.startsWith ("<!--"))
            return wellFormedIf (scanner.skipPast ("-->"));

        if (scanner.startsWith ("<!"))
            return Verdict::malformed;  // document types and their entities, CDATA: nothing a state holds

        if (scanner.startsWith ("</"))
        {
            scanner.advance (2);
            if (! scanner.skipName())
                return Verdict::malformed;

            scanner.skipWhitespace();
            if (scanner.peek() != '>')
                return Verdict::malformed;

            scanner.advance();
            --shape.depth;
            return Verdict::safe;
        }

        scanner.advance();
        if (! scanner.skipName())
            return Verdict::malformed;

        // The element is counted before its body is scanned, because "/>" in the body lowers the
        // depth again.
        if (const auto opened = shape.openElement(); opened != Verdict::safe)
            return opened;

        return skipTagBody (scanner, shape);
    }
}

XmlTextGuard::Verdict XmlTextGuard::check (const char* text, int numBytes) noexcept
{
    if (text == nullptr || numBytes <= 0)
        return Verdict::malformed;

    // The parser stops at the first zero byte, and so does the check.
    const auto searched = juce::jmin (numBytes, maximumTextBytes + 1);
    const auto length = (std::size_t) (std::find (text, text + searched, '\0') - text);

    if (length > (std::size_t) maximumTextBytes)
        return Verdict::malformed;

    // The encoding is checked over the cut length only, so bytes after the first zero do not
    // matter.
    if (! juce::CharPointer_UTF8::isValidString (text, (int) length) || ! hasOnlyXmlCharacters (text, length))
        return Verdict::malformed;

    Shape shape;
    // Each turn either moves the scanner forward or returns, so the loop ends.
    for (Scanner scanner (text, length); ! scanner.atEnd();)
    {
        if (scanner.peek() != '<')
            scanner.advance();
        else if (const auto verdict = skipMarkup (scanner, shape); verdict != Verdict::safe)
            return verdict;
    }

    return Verdict::safe;
}

juce::String XmlTextGuard::describe (Verdict verdict)
{
    // The numbers come from the same constants the check compares with, so changing a limit
    // changes its message too.
    switch (verdict)
    {
        case Verdict::tooDeep:           return "nests deeper than " + juce::String (maximumDepth) + " levels";
        case Verdict::tooManyElements:   return "has more than " + juce::String (maximumElements) + " elements";
        case Verdict::tooManyAttributes: return "has more than " + juce::String (maximumAttributes) + " attributes";
        case Verdict::safe:
        case Verdict::malformed:         break;
    }

    return {};
}

} // namespace amp_ui
