#pragma once

#include <juce_core/juce_core.h>

namespace amp_ui
{

/** Decides whether JUCE's XML parser may be trusted with a piece of text from outside.

    That parser reads past the end of text that is not valid UTF-8, and loops for ever (growing
    memory) on a child tag holding a character it does not expect. The check accepts what any
    XML writer produces for a state — a declaration, comments, tags whose attributes are
    name="value" pairs, text — and refuses control characters, document type declarations (so no
    home-made entities) and every malformed tag before the parser sees them. It also refuses text
    longer than any state is (two slots of embedded impulse-response audio at their largest come
    to about 23 MB), which the parser would otherwise copy several times over.

    The parser recurses once for each level of nesting (30,000 levels overflow the stack), and
    every distinct attribute name goes into JUCE's global pool of identifiers, a sorted array
    that grows by insertion: work that grows with the square of their number. So text that
    nests deeper, or holds more elements or attributes, than a state or a settings file ever
    does is refused too; a state nests three levels and holds a few dozen elements. The check's
    own work is linear in the length of the text.
*/
struct XmlTextGuard
{
    static constexpr int maximumTextBytes = 32 * 1024 * 1024;
    static constexpr int maximumDepth = 32;
    static constexpr int maximumElements = 500;
    static constexpr int maximumAttributes = 1000;

    enum class Verdict { safe, malformed, tooDeep, tooManyElements, tooManyAttributes };

    static Verdict check (const char* text, int numBytes) noexcept;

    /** The reason for a refusal past one of the limits ("nests deeper than 32 levels", ...);
        empty for safe and malformed text. */
    static juce::String describe (Verdict verdict);
};

} // namespace amp_ui
