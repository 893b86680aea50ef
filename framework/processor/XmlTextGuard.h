#pragma once

#include <cstddef>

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
*/
struct XmlTextGuard
{
    static constexpr int maximumTextBytes = 32 * 1024 * 1024;

    static bool isSafeToParse (const char* text, int numBytes) noexcept;
};

} // namespace amp_ui
