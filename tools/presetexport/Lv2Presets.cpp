/*
 * Builds Turtle text that describes each preset as an LV2 resource with a URI, a label and its
 * encoded state. The text starts with its own prefixes, so it can be appended to a manifest.
 */
#include "tools/presetexport/Lv2Presets.h"

namespace preset_export
{

juce::String Lv2Presets::manifestEntries (const juce::String& pluginUri, const std::vector<FactoryPresetState>& presets)
{
    // The key and the encoding are those of JUCE's LV2 wrapper (store and retrieve in
    // juce_audio_plugin_client_LV2.cpp), so the wrapper's own restore reads them.
    const auto stateKey = pluginUri + ":StateString";

    juce::String text ("\n# The built-in presets, made from product/presets when the plug-in is built.\n"
                       "@prefix lv2:   <http://lv2plug.in/ns/lv2core#> .\n"
                       "@prefix pset:  <http://lv2plug.in/ns/ext/presets#> .\n"
                       "@prefix rdfs:  <http://www.w3.org/2000/01/rdf-schema#> .\n"
                       "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n");

    for (const auto& preset : presets)
        text << "\n<" << presetUri (pluginUri, preset.name) << ">\n"
             << "\ta pset:Preset ;\n"
             << "\tlv2:appliesTo <" << pluginUri << "> ;\n"
             << "\trdfs:label " << quoted (preset.name) << " ;\n"
             << "\tstate:state [\n"
             << "\t\t<" << stateKey << "> " << quoted (preset.state.toBase64Encoding()) << "\n"
             << "\t] .\n";

    return text;
}

juce::String Lv2Presets::presetUri (const juce::String& pluginUri, const juce::String& name)
{
    juce::String slug;
    // Each run of other characters becomes one '-', and none is put at the start: "Clean &
    // Bright!" gives "clean-bright-", trimmed below to "clean-bright". Names that differ only in
    // such characters get the same URI, which exportLv2 refuses.
    for (auto c : name.toLowerCase())
    {
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            slug += juce::String::charToString (c);
        else if (slug.isNotEmpty() && ! slug.endsWithChar ('-'))
            slug += "-";
    }

    return pluginUri + "/presets/" + slug.trimCharactersAtEnd ("-");
}

juce::String Lv2Presets::quoted (const juce::String& text)
{
    // Backslashes are doubled first; done later, this would also double the ones added for quotes
    // and line breaks, and a quote would end the literal early.
    return "\"" + text.replace ("\\", "\\\\").replace ("\"", "\\\"").replace ("\n", "\\n").replace ("\r", "\\r") + "\"";
}

} // namespace preset_export
