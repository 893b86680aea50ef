#pragma once

#include <clap/clap.h>
#include <juce_core/juce_core.h>

/** A .clap file, opened and its entry initialised for as long as this lives. */
class ClapLibrary
{
public:
    /** Fails (host_checks::Failure) on a file that is not a CLAP plug-in or whose entry refuses to start. */
    explicit ClapLibrary (const juce::File& file);
    ~ClapLibrary();

    const clap_plugin_factory& pluginFactory() const { return *factory; }

private:
    juce::DynamicLibrary library;
    const clap_plugin_entry* entry = nullptr;
    const clap_plugin_factory* factory = nullptr;

    JUCE_DECLARE_NON_COPYABLE (ClapLibrary)
};
